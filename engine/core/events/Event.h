#pragma once
// engine::Event<Args...> — a multicast event: an ordered list of delegates.
//
// Guarantees:
//   - Add appends, AddFirst puts a handler in front; the same handler may be
//     added more than once and then runs once per entry.
//   - Remove takes out the LAST entry equal to the given delegate (see
//     Delegate for equality) and reports whether it found one, so an
//     unsubscribe undoes the most recent matching subscribe.
//   - Invoke calls the handlers present when it starts, in list order, over a
//     snapshot: a handler may add or remove handlers (itself included) or clear
//     the event while it runs; those changes apply to the next invoke. A
//     handler removed during an invoke that has not run yet still runs in
//     that invoke.
//   - TakeAndInvoke empties the event first and then runs what it held; used
//     for one-shot notifications ("call everyone waiting, once"). Handlers it
//     runs may subscribe again for the next time.
//   - An exception thrown by a handler propagates to the caller of Invoke and
//     the remaining handlers of that invoke do not run; the event's list is
//     not affected. Events the engine raises itself catch and log instead.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/events/Delegate.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    // Appends a handler; an empty delegate is ignored.
    void Add(const Handler& handler) {
        if (handler) m_Handlers.push_back(handler);
    }
    // Puts a handler in front of all others; an empty delegate is ignored.
    void AddFirst(const Handler& handler) {
        if (handler) m_Handlers.insert(m_Handlers.begin(), handler);
    }
    // Removes the last entry equal to the handler; false when there was none.
    bool Remove(const Handler& handler) {
        for (std::size_t i = m_Handlers.size(); i-- > 0;) {
            if (m_Handlers[i] == handler) {
                m_Handlers.erase(m_Handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    Event& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    bool Contains(const Handler& handler) const {
        for (const Handler& h : m_Handlers)
            if (h == handler) return true;
        return false;
    }
    void Clear() { m_Handlers.clear(); }
    std::size_t Count() const { return m_Handlers.size(); }
    bool Empty() const { return m_Handlers.empty(); }
    explicit operator bool() const { return !m_Handlers.empty(); }

    // Calls every handler present now, in order (see the guarantees above).
    // Arguments are passed as lvalues to each handler in turn, so a handler
    // cannot move an argument away from the ones after it.
    void Invoke(Args... args) const {
        if (m_Handlers.empty()) return;
        const std::vector<Handler> snapshot = m_Handlers;
        for (const Handler& h : snapshot) h(static_cast<Args&>(args)...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Empties the event, then calls what it held, in order.
    void TakeAndInvoke(Args... args) {
        if (m_Handlers.empty()) return;
        std::vector<Handler> taken;
        taken.swap(m_Handlers);
        for (const Handler& h : taken) h(static_cast<Args&>(args)...);
    }

private:
    std::vector<Handler> m_Handlers;  // handlers in call order
};

}  // namespace engine
