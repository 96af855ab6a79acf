#pragma once
// A shelf of recycled memory blocks, filed by size in 64-byte classes up to
// 2 KiB, at most 64 blocks per class. Routine frames use one per thread:
// a routine started for every shot or effect would otherwise cost a heap
// allocation and a free each time.
//
// A block of a class is always allocated at the class's full size, so any
// request of the class may reuse it. Requests above 2 KiB (or of 0 bytes)
// go to the heap. Once closed (its thread is ending) the shelf holds
// nothing: given blocks are freed at once and every take allocates.
// Trivially destructible and constant-initialised, so a thread-local shelf
// stays usable while its thread's other objects are destroyed.
#include <cstddef>
#include <cstdint>

namespace engine::detail {

class FrameShelf {
public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 32;
    static constexpr uint16_t kKeptPerClass = 64;

    // The class of a request, or kClasses when it is not shelved.
    static constexpr std::size_t ClassOf(std::size_t size) {
        if (size == 0) return kClasses;
        const std::size_t c = (size - 1) / kClassBytes;
        return c < kClasses ? c : kClasses;
    }
    // The bytes a block of class `c` holds.
    static constexpr std::size_t BlockBytes(std::size_t c) { return (c + 1) * kClassBytes; }

    // A block of at least `size` bytes: a shelved one of its class, else a new one.
    void* Take(std::size_t size);
    // Shelves a block taken for `size` bytes, or frees it (class full,
    // unclassed size, shelf closed).
    void Give(void* block, std::size_t size) noexcept;
    // Frees every shelved block; from now on nothing is kept.
    void Close() noexcept;

    bool closed() const { return m_Closed; }
    // Blocks waiting in the class of `size`.
    std::size_t Shelved(std::size_t size) const;

private:
    struct Block {
        Block* next;
    };
    Block* m_Head[kClasses]{};
    uint16_t m_Count[kClasses]{};
    bool m_Closed = false;
};

}  // namespace engine::detail
