#pragma once
// JSONNodeArena — the memory for the values of one parsed JSON text.
//
// A parsed reply has tens of thousands of small values; allocating each from
// the general heap and freeing it again costs more than reading the text. The
// reader therefore places every value it makes (the shared value together
// with its reference count block) into chunks of one arena, bump-allocated.
// Values stay ordinary shared references: each one holds the arena alive, and
// the arena frees its chunks when its last value is gone. Keeping one value
// of a reply alive keeps that reply's value memory alive, with the
// containers' lists (see JSONListAllocator) and the texts of its strings and
// number tokens (see JSONText).
//
// Only the reader allocates, on its own thread. Values may be released on any
// thread; the count of live values is atomic. While the reader works, the
// count carries a large bias in place of the values made so far, so that
// making a value costs no atomic operation; Finish trades the bias for the
// real number once reading ends.
//
// Releasing a tree gives back one reference per value, and an atomic
// operation per value costs more than the rest of the release (each one also
// stalls the memory reads of the walk). A container therefore releases its
// values inside a ReleaseBatch: while one is open on a thread, that thread's
// releases of one arena are only counted, and the outermost batch hands the
// count to the arena in one atomic step when it closes. A batch only delays
// the decrements, so an arena never goes away while a value in it is alive,
// and it goes away at the latest when the batch that took its last values
// closes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

class JSONNodeArena {
public:
    // A new arena, held by its creator until it calls Finish.
    static JSONNodeArena* Create();

    // Memory for one value, aligned to alignment (a power of two, at most
    // 16); the value holds a reference that it gives back through Release.
    // Creator only. Inline: the reader calls it for every value.
    void* Allocate(std::size_t size, std::size_t alignment) {
        ++m_allocated;
        return AllocateBytes(size, alignment);
    }
    // A copy of text in the arena, holding no reference: it lives as long as
    // the value it belongs to, which holds one. Creator only.
    const char* CopyText(const char* text, std::size_t size) {
        char* copy = static_cast<char*>(AllocateBytes(size, 1));
        if (size) std::memcpy(copy, text, size);
        return copy;
    }
    // A value gives back its reference; the last one frees the arena.
    // Inline: a released tree calls it for every value.
    void Release() {
        BatchState& batch = t_batch;
        if (batch.depth > 0 && (batch.arena == this || !batch.arena)) {
            batch.arena = this;
            ++batch.count;
            return;
        }
        ReleaseMany(1);
    }
    // The creator is done allocating and gives up its hold; frees the arena
    // when no value is left.
    void Finish();

    // The arena of the parse running on this thread, or null. Lists made
    // while one runs take their memory from it (JSONListAllocator).
    static JSONNodeArena* Building() noexcept { return t_building; }

    // Makes the arena this thread's building arena for the scope's life (the
    // one before comes back at its end).
    class BuildScope {
    public:
        explicit BuildScope(JSONNodeArena* arena) noexcept : m_previous(t_building) { t_building = arena; }
        ~BuildScope() { t_building = m_previous; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        JSONNodeArena* m_previous;  // the building arena before this scope
    };

    // Counts this thread's releases locally from construction to destruction
    // (nested batches join the outermost one). Values of one arena are batched
    // at a time; releases of any other arena meanwhile go through directly.
    class ReleaseBatch {
    public:
        ReleaseBatch() noexcept;
        ~ReleaseBatch();
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;
    };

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
    // Bump allocation without a reference.
    void* AllocateBytes(std::size_t size, std::size_t alignment) {
        const std::uintptr_t mask = static_cast<std::uintptr_t>(alignment) - 1;
        std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(m_next) + mask) & ~mask;
        if (at + size > reinterpret_cast<std::uintptr_t>(m_end)) at = AllocateInNewChunk(size, alignment);
        m_next = reinterpret_cast<char*>(at + size);
        return reinterpret_cast<void*>(at);
    }
    // Starts a chunk with room for size bytes at alignment; answers their address.
    std::uintptr_t AllocateInNewChunk(std::size_t size, std::size_t alignment);
    // Gives back count references at once; the last one frees the arena.
    void ReleaseMany(std::size_t count);

    // The open release batch of a thread.
    struct BatchState {
        int depth;              // nesting of open ReleaseBatch scopes
        JSONNodeArena* arena;   // arena whose releases are being counted, or null
        std::size_t count;      // releases counted for arena
    };
    static inline thread_local BatchState t_batch{0, nullptr, 0};
    static inline thread_local JSONNodeArena* t_building = nullptr;  // arena of the parse running on this thread

    static constexpr std::size_t kCreatorBias = std::size_t(1) << 62;  // stands for the creator's hold

    std::atomic<std::size_t> m_refs{kCreatorBias};  // bias minus values released, until Finish; then live values
    std::size_t m_allocated = 0;                    // values handed out so far (creator's thread only)
    Chunk* m_chunks = nullptr;           // chunk list, newest first
    char* m_next = nullptr;              // next free byte of the newest chunk
    char* m_end = nullptr;               // end of the newest chunk
    std::size_t m_nextChunkSize = 4096;  // chunks grow so small texts stay small
};
