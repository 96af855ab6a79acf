#pragma once
// The ordered list of components for one per-step callback kind.
//
// Order is (class order, scene order, creation order). Components join
// when they start and leave when destroyed; both may happen while the list
// is being run, so joins wait in `m_Incoming` and leaves only null their
// slot. Prepare(), called between phases, drops the holes and merges the
// newcomers in order, so the hot loop is a plain scan over a vector with no
// allocation and no lookups.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"

namespace engine::detail {

class CallbackList {
public:
    explicit CallbackList(UpdateKind kind) : m_Kind(kind) {}

    void Add(Component* c);
    void Remove(Component* c);
    // Scene order changed (an object became persistent): sort everything again.
    void MarkUnsorted() { m_Unsorted = true; }
    void Prepare();
    void Clear();

    size_t size() const { return m_Items.size(); }
    Component* at(size_t i) const { return m_Items[i]; }

    static bool Before(const Component* a, const Component* b);

private:
    int Kind() const { return static_cast<int>(m_Kind); }

    UpdateKind m_Kind;                  // which callback this list runs
    std::vector<Component*> m_Items;    // in order; null = left since the last Prepare
    std::vector<Component*> m_Incoming; // joined since the last Prepare
    size_t m_Holes = 0;                 // null slots in m_Items
    bool m_Unsorted = false;            // scene order changed
};

}  // namespace engine::detail
