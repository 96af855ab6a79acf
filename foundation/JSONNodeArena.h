#pragma once
// JSONNodeArena — the memory for the values of one parsed JSON text.
//
// A parsed reply has tens of thousands of small values; allocating each from
// the general heap and freeing it again costs more than reading the text. The
// reader therefore places every value it makes (the shared value together
// with its reference count block) into chunks of one arena, bump-allocated.
// Values stay ordinary shared references: each one holds the arena alive, and
// the arena frees its chunks when its last value is gone. Keeping one value
// of a reply alive keeps that reply's value memory alive (not its texts and
// lists, which use the general heap).
//
// Only the reader allocates, on its own thread. Values may be released on any
// thread; the count of live values is atomic. While the reader works, the
// count carries a large bias in place of the values made so far, so that
// making a value costs no atomic operation; Finish trades the bias for the
// real number once reading ends.

#include <atomic>
#include <cstddef>

class JSONNodeArena {
public:
    // A new arena, held by its creator until it calls Finish.
    static JSONNodeArena* Create();

    // Memory for one value, aligned to alignment (at most 16); the value
    // holds a reference that it gives back through Release. Creator only.
    void* Allocate(std::size_t size, std::size_t alignment);
    // A value gives back its reference; the last one frees the arena.
    void Release();
    // The creator is done allocating and gives up its hold; frees the arena
    // when no value is left.
    void Finish();

    JSONNodeArena(const JSONNodeArena&) = delete;
    JSONNodeArena& operator=(const JSONNodeArena&) = delete;

private:
    struct Chunk {
        Chunk* next;        // previously filled chunk
        std::size_t size;   // usable bytes after the header
    };

    JSONNodeArena() = default;
    ~JSONNodeArena();
    void NewChunk(std::size_t atLeast);

    static constexpr std::size_t kCreatorBias = std::size_t(1) << 62;  // stands for the creator's hold

    std::atomic<std::size_t> m_refs{kCreatorBias};  // bias minus values released, until Finish; then live values
    std::size_t m_allocated = 0;                    // values handed out so far (creator's thread only)
    Chunk* m_chunks = nullptr;           // chunk list, newest first
    char* m_next = nullptr;              // next free byte of the newest chunk
    char* m_end = nullptr;               // end of the newest chunk
    std::size_t m_nextChunkSize = 4096;  // chunks grow so small texts stay small
};
