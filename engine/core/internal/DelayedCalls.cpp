/*
 * Holds requested calls until their due time, then runs them by method name. A call sits in
 * m_Calls, in m_Later when requested during Run, or in m_Due while Run works through it. The
 * component's m_PendingInvokes counts its live entries across these lists, which lets Cancel and
 * Has return early, so each path that adds, drops or runs a call must keep that count in step.
 */
#include "engine/core/internal/DelayedCalls.h"

#include <algorithm>

#include "engine/core/object/Component.h"
#include "engine/core/app/Log.h"
#include "engine/core/internal/MethodCalls.h"
#include "engine/core/internal/World.h"

namespace engine::detail {

void DelayedCalls::Add(Component* c, std::string name, double due) {
    Call call{c, c->GetHandle(), std::move(name), due, m_NextSeq++};
    ++c->m_PendingInvokes;
    (m_Running ? m_Later : m_Calls).push_back(std::move(call));
}

void DelayedCalls::Cancel(Component* c, const std::string* name) {
    if (c->m_PendingInvokes == 0) return;
    auto drop = [&](std::vector<Call>& v) {
        std::erase_if(v, [&](const Call& k) {
            if (k.target != c || !k.handle.IsLive() || (name && k.name != *name)) return false;
            --c->m_PendingInvokes;
            return true;
        });
    };
    drop(m_Calls);
    drop(m_Later);
    // Calls already taken for this phase are skipped when their turn comes.
    for (Call& k : m_Due)
        if (k.target == c && k.handle.IsLive() && (!name || k.name == *name)) {
            // An empty handle marks the entry as spent without resizing m_Due, which Run may be
            // stepping through.
            k.handle = ObjectHandle{};
            --c->m_PendingInvokes;
        }
}

bool DelayedCalls::Has(const Component* c, const std::string* name) const {
    if (c->m_PendingInvokes == 0) return false;
    for (const auto* v : {&m_Calls, &m_Later, &m_Due})
        for (const Call& k : *v)
            if (k.target == c && k.handle.IsLive() && (!name || k.name == *name)) return true;
    return false;
}

void DelayedCalls::Run(double now) {
    if (m_Calls.empty()) return;
    // Take the due calls out first: a call may invoke or cancel others.
    m_Running = true;
    // Entries whose component is gone land in the due part too, and so leave m_Calls here.
    auto split = std::partition(m_Calls.begin(), m_Calls.end(),
                                [now](const Call& k) { return k.handle.IsLive() && k.due > now + kTimeEpsilon; });
    m_Due.assign(std::make_move_iterator(split), std::make_move_iterator(m_Calls.end()));
    m_Calls.erase(split, m_Calls.end());
    // The partition does not keep request order, so seq settles equal due times.
    std::sort(m_Due.begin(), m_Due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (size_t i = 0; i < m_Due.size(); ++i) {
        Call& k = m_Due[i];
        if (!k.handle.IsLive()) continue;  // destroyed or cancelled meanwhile
        Component* c = k.target;
        // Spent before the call, so that a Cancel from inside the method does not lower the count
        // a second time.
        k.handle = ObjectHandle{};
        --c->m_PendingInvokes;
        // The copy stays valid even if the method leads to Clear, which empties m_Due.
        const std::string name = k.name;
        World::Guarded(c, "a delayed call", [&] {
            if (!CallMethod(c, name, MethodArg{}, false))
                Log::Error("Invoke: " + World::Describe(c) + " has no method '" + name + "' to call");
        });
    }
    m_Due.clear();
    m_Running = false;
    for (Call& k : m_Later) m_Calls.push_back(std::move(k));
    m_Later.clear();
}

void DelayedCalls::Clear() {
    for (const auto* v : {&m_Calls, &m_Later, &m_Due})
        for (const Call& k : *v)
            if (k.handle.IsLive()) --k.target->m_PendingInvokes;
    m_Calls.clear();
    m_Later.clear();
    m_Due.clear();
}

}  // namespace engine::detail
