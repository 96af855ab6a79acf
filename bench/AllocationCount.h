#pragma once
// Counts every heap allocation of the benchmark program that includes it:
// the global allocator is replaced by one that counts, then allocates with
// malloc. Include it from exactly one source of a program.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_Allocations{0};  // allocations since the program started

// GCC cannot see that the replaced new and delete belong together and warns
// on the free below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
