#pragma once
// JSONListAllocator — the allocator of the key and value lists of JSON
// containers (JSONList, JSONKeyList).
//
// A parsed reply holds thousands of containers, each with one or two lists;
// taking each list from the general heap and giving it back again was most
// of the cost of a parse plus free. While a parse runs on a thread (its
// arena is the thread's building arena, see JSONNodeArena::BuildScope),
// lists made on that thread take their memory from the parse's arena;
// every other list uses the heap. Each block starts with a small header
// naming its arena (null for the heap), so a block is given back to where
// it came from whatever happened to its list since: a parsed list that
// grows after parsing moves to the heap, and its arena block is released.
// An arena block holds a reference on its arena like a value does, so a
// list moved out of a parsed tree keeps its memory valid.
//
// The allocator has no state: every list of a kind has the same type, and
// moves, swaps and copies between parsed and built lists need no care.

#include <cstddef>
#include <new>

#include "foundation/json/JSONNodeArena.h"

template <typename T>
class JSONListAllocator {
public:
    using value_type = T;

    JSONListAllocator() noexcept = default;
    template <typename U>
    JSONListAllocator(const JSONListAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= kHeaderSize, "list elements must fit the header's alignment");
        const std::size_t bytes = kHeaderSize + count * sizeof(T);
        JSONNodeArena* arena = JSONNodeArena::Building();
        void* raw = arena ? arena->Allocate(bytes, kHeaderSize) : ::operator new(bytes);
        *static_cast<JSONNodeArena**>(raw) = arena;
        return reinterpret_cast<T*>(static_cast<char*>(raw) + kHeaderSize);
    }

    void deallocate(T* block, std::size_t) noexcept {
        void* raw = reinterpret_cast<char*>(block) - kHeaderSize;
        if (JSONNodeArena* arena = *static_cast<JSONNodeArena**>(raw)) {
            arena->Release();
        } else {
            ::operator delete(raw);
        }
    }

    template <typename U>
    bool operator==(const JSONListAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kHeaderSize = 16;  // the arena pointer, padded so the elements stay 16-byte aligned
};
