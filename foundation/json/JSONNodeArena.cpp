#include "foundation/json/JSONNodeArena.h"

#include <cstdint>
#include <new>

namespace {
constexpr std::size_t kMaxChunkSize = 64 * 1024;  // large texts use many chunks of this size
constexpr std::size_t kHeaderSize = 16;           // chunk header, keeps the payload 16-byte aligned
constexpr int kCachedChunks = 128;                // full-size chunks kept per thread (8 MB at most)

/*
 * ChunkCache — full-size chunks of released arenas, kept for the next parse.
 *
 * Replies are parsed again and again; handing a freed chunk straight back to
 * the heap lets the C library return the pages to the system, and the next
 * parse then pays a page fault for every 4 KB it touches. A few chunks per
 * thread are kept instead (bounded, so a one-off huge text does not pin its
 * memory). A chunk goes to the cache of the thread that releases the arena;
 * the cache frees what it holds when its thread ends.
 */
struct ChunkCache {
    void* chunks[kCachedChunks];  // cached chunks, each kHeaderSize + kMaxChunkSize bytes
    int count = 0;                // number of cached chunks

    ~ChunkCache();
};

thread_local bool t_cacheGone = false;  // set once this thread's cache is destroyed
thread_local ChunkCache t_cache;

ChunkCache::~ChunkCache() {
    for (int i = 0; i < count; ++i) ::operator delete(chunks[i]);
    count = 0;
    t_cacheGone = true;
}

void* TakeCachedChunk() {
    if (t_cacheGone || t_cache.count == 0) return nullptr;
    return t_cache.chunks[--t_cache.count];
}

void FreeChunk(void* chunk, std::size_t size) {
    if (size == kMaxChunkSize && !t_cacheGone && t_cache.count < kCachedChunks) {
        t_cache.chunks[t_cache.count++] = chunk;
        return;
    }
    ::operator delete(chunk);
}
}  // namespace

JSONNodeArena::ReleaseBatch::ReleaseBatch() noexcept { ++t_batch.depth; }

JSONNodeArena::ReleaseBatch::~ReleaseBatch() {
    BatchState& batch = t_batch;
    if (--batch.depth > 0 || !batch.arena) return;
    JSONNodeArena* arena = batch.arena;
    const std::size_t count = batch.count;
    batch.arena = nullptr;
    batch.count = 0;
    arena->ReleaseMany(count);
}

JSONNodeArena* JSONNodeArena::Create() { return new JSONNodeArena(); }

JSONNodeArena::~JSONNodeArena() {
    Chunk* chunk = m_chunks;
    while (chunk) {
        Chunk* next = chunk->next;
        FreeChunk(chunk, chunk->size);
        chunk = next;
    }
}

void JSONNodeArena::ReleaseMany(std::size_t count) {
    if (m_refs.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

void JSONNodeArena::Finish() {
    const std::size_t drop = kCreatorBias - m_allocated;
    if (m_refs.fetch_sub(drop, std::memory_order_acq_rel) == drop) delete this;
}

void JSONNodeArena::NewChunk(std::size_t atLeast) {
    void* raw = atLeast <= kMaxChunkSize ? TakeCachedChunk() : nullptr;
    std::size_t size = kMaxChunkSize;
    if (raw) {
        m_nextChunkSize = kMaxChunkSize;
    } else {
        size = m_nextChunkSize;
        while (size < atLeast) size *= 2;
        if (m_nextChunkSize < kMaxChunkSize) m_nextChunkSize *= 2;
        raw = ::operator new(kHeaderSize + size);
    }
    Chunk* chunk = static_cast<Chunk*>(raw);
    chunk->next = m_chunks;
    chunk->size = size;
    m_chunks = chunk;
    m_next = static_cast<char*>(raw) + kHeaderSize;
    m_end = m_next + size;
}

std::uintptr_t JSONNodeArena::AllocateInNewChunk(std::size_t size, std::size_t alignment) {
    static_assert(sizeof(Chunk) <= kHeaderSize, "chunk header must fit its reserved space");
    NewChunk(size + alignment);
    const std::uintptr_t mask = static_cast<std::uintptr_t>(alignment) - 1;
    return (reinterpret_cast<std::uintptr_t>(m_next) + mask) & ~mask;
}
