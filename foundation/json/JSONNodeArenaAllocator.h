#pragma once
// JSONNodeArenaAllocator — the allocator that std::allocate_shared uses to
// place a value and its reference count block into a JSONNodeArena. Every
// allocation holds a reference on the arena and its deallocation gives it back.

#include <cstddef>
#include <new>

#include "foundation/json/JSONNodeArena.h"

template <typename T>
class JSONNodeArenaAllocator {
public:
    using value_type = T;

    JSONNodeArena* m_arena;  // where the memory comes from; outlives every block it handed out

    explicit JSONNodeArenaAllocator(JSONNodeArena* arena) noexcept : m_arena(arena) {}
    template <typename U>
    JSONNodeArenaAllocator(const JSONNodeArenaAllocator<U>& other) noexcept : m_arena(other.m_arena) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(m_arena->Allocate(count * sizeof(T), alignof(T)));
    }

    void deallocate(T*, std::size_t) noexcept { m_arena->Release(); }

    template <typename U>
    bool operator==(const JSONNodeArenaAllocator<U>& other) const noexcept {
        return m_arena == other.m_arena;
    }
};
