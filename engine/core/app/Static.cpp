#include "engine/core/app/Static.h"

#include <vector>

namespace engine {
namespace detail {
namespace {

// Head of the list of every Static<T>; constant-initialised, so statics
// registering during static initialisation always find it ready.
constinit StaticNode* g_Head = nullptr;

}  // namespace

StaticNode::StaticNode() {
    m_Next = g_Head;
    if (g_Head) g_Head->m_Prev = this;
    g_Head = this;
}

StaticNode::~StaticNode() {
    if (m_Prev) m_Prev->m_Next = m_Next;
    else g_Head = m_Next;
    if (m_Next) m_Next->m_Prev = m_Prev;
}

void StaticNode::ResetEvery() {
    for (StaticNode* n = g_Head; n; n = n->m_Next) n->Reset();
}

}  // namespace detail

namespace {

struct ResetTable {
    std::vector<std::pair<int, std::function<void()>>> resets;
    int nextId = 1;
};

ResetTable& Resets() {
    static ResetTable t;
    return t;
}

}  // namespace

int StaticResets::Register(std::function<void()> reset) {
    const int id = Resets().nextId++;
    Resets().resets.emplace_back(id, std::move(reset));
    return id;
}

void StaticResets::Unregister(int id) {
    auto& v = Resets().resets;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].first == id) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void StaticResets::ResetAll() {
    detail::StaticNode::ResetEvery();
    // Copy: a reset may register or unregister others.
    auto resets = Resets().resets;
    for (auto& r : resets) r.second();
}

}  // namespace engine
