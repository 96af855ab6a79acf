/*
 * Keeps components in run order while letting them join and leave during a scan. A component's
 * m_ListSlot entry for the list's kind tells where it stands: -1 for absent, 0 or more for an
 * index in m_Items, -2 or less for a place in m_Incoming. Add and Remove work from that number
 * without searching, and Prepare folds their changes into m_Items and renumbers the slots.
 */
#include "engine/core/internal/CallbackList.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/internal/SceneState.h"

namespace engine::detail {
namespace {

// Incoming components carry slot (-2 - position in m_Incoming).
constexpr int32_t kIncomingBase = -2;

}  // namespace

bool CallbackList::Before(const Component* a, const Component* b) {
    if (a->m_ClassOrder != b->m_ClassOrder) return a->m_ClassOrder < b->m_ClassOrder;
    // Scene order: the persistent objects (0) first, then load order.
    auto sceneRank = [](const Component* c) -> uint64_t {
        const SceneState* s = c->gameObject() ? c->gameObject()->m_Scene : nullptr;
        return s ? s->m_LoadSeq : 0;
    };
    const uint64_t ra = sceneRank(a), rb = sceneRank(b);
    if (ra != rb) return ra < rb;
    return a->m_CreationSeq < b->m_CreationSeq;
}

void CallbackList::Add(Component* c) {
    if (c->m_ListSlot[Kind()] != -1) return;
    c->m_ListSlot[Kind()] = kIncomingBase - static_cast<int32_t>(m_Incoming.size());
    m_Incoming.push_back(c);
}

void CallbackList::Remove(Component* c) {
    int32_t& slot = c->m_ListSlot[Kind()];
    if (slot >= 0) {
        // Nulled rather than erased, since erasing would shift the later components under a
        // running scan and leave their slots wrong.
        m_Items[static_cast<size_t>(slot)] = nullptr;
        ++m_Holes;
    } else if (slot <= kIncomingBase) {
        // Slot -4, for example, decodes to position 2 of m_Incoming.
        m_Incoming[static_cast<size_t>(kIncomingBase - slot)] = nullptr;
    }
    slot = -1;
}

void CallbackList::Prepare() {
    if (m_Holes == 0 && m_Incoming.empty() && !m_Unsorted) return;
    if (m_Holes != 0) {
        m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), nullptr), m_Items.end());
        m_Holes = 0;
    }
    if (!m_Incoming.empty()) {
        m_Incoming.erase(std::remove(m_Incoming.begin(), m_Incoming.end(), nullptr), m_Incoming.end());
        std::stable_sort(m_Incoming.begin(), m_Incoming.end(), Before);
        const size_t mid = m_Items.size();
        m_Items.insert(m_Items.end(), m_Incoming.begin(), m_Incoming.end());
        m_Incoming.clear();
        // Both runs are sorted, so a merge is needed only when the first newcomer belongs before
        // the last older item.
        if (mid != 0 && mid != m_Items.size() && Before(m_Items[mid], m_Items[mid - 1]))
            std::inplace_merge(m_Items.begin(), m_Items.begin() + static_cast<std::ptrdiff_t>(mid),
                               m_Items.end(), Before);
    }
    if (m_Unsorted) {
        std::stable_sort(m_Items.begin(), m_Items.end(), Before);
        m_Unsorted = false;
    }
    // Positions may have shifted; with a stale slot, Remove would null another component's entry.
    for (size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->m_ListSlot[Kind()] = static_cast<int32_t>(i);
}

void CallbackList::Clear() {
    for (Component* c : m_Items)
        if (c) c->m_ListSlot[Kind()] = -1;
    for (Component* c : m_Incoming)
        if (c) c->m_ListSlot[Kind()] = -1;
    m_Items.clear();
    m_Incoming.clear();
    m_Holes = 0;
    m_Unsorted = false;
}

}  // namespace engine::detail
