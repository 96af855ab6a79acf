/*
 * Recycles memory through one linked list per size class, with the link stored inside the idle
 * block itself. Give works out the class from the size it is handed, so that size must be the one
 * Take was asked for.
 */
#include "engine/core/internal/FrameShelf.h"

#include <new>

namespace engine::detail {

void* FrameShelf::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kClasses) return ::operator new(size);
    if (Block* b = m_Closed ? nullptr : m_Head[c]) {
        m_Head[c] = b->next;
        --m_Count[c];
        return b;
    }
    // A 65-byte request falls in class 1 and gets 128 bytes, so the block can later serve 65 to
    // 128.
    return ::operator new(BlockBytes(c));
}

void FrameShelf::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c == kClasses || m_Closed || m_Count[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<Block*>(block);
    b->next = m_Head[c];
    m_Head[c] = b;
    ++m_Count[c];
}

void FrameShelf::Close() noexcept {
    m_Closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (Block* b = m_Head[c]) {
            m_Head[c] = b->next;
            ::operator delete(b);
        }
        m_Count[c] = 0;
    }
}

std::size_t FrameShelf::Shelved(std::size_t size) const {
    const std::size_t c = ClassOf(size);
    return c == kClasses ? 0 : m_Count[c];
}

}  // namespace engine::detail
