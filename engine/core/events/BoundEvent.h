#pragma once
// engine::BoundEvent<Args...> — an event whose first listeners come from
// content.
//
// Listeners bound in content (a target object path, a component type, a
// method name and an optional fixed argument; see BoundEventBase) are
// resolved by the content loader into a target component and a Method.
// Run-time listeners are Delegates added by code. Invoke calls the bound
// listeners in their authored order, then the run-time ones in theirs.
// RemoveAllListeners removes run-time listeners only: what content bound
// stays bound.
//
// Invoke walks the lists in place; it copies no listener. It keeps what a
// snapshot would promise and no more:
//   - a listener added during an invoke is not called by it (each list is
//     walked up to the length it had when the invoke began);
//   - a run-time listener removed during an invoke is not called after its
//     removal (removal then only marks the entry; the list is compacted when
//     the outermost invoke returns);
//   - an exception from a listener is logged (with the target's path for a
//     bound one) and the next listener still runs;
//   - an event destroyed by one of its listeners stops at once.
// Listeners may invoke the same event again; the inner invoke follows the
// same rules.
//
// A bound listener whose target has been destroyed is skipped. Without a
// fixed argument, a method that takes one argument receives the event's own
// argument when the event has exactly one of a matching kind (bool, integer
// or enum, float, text, engine object, or a value of the method's own
// registered value type, such as a Vector2); otherwise it is called without
// one.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/events/BoundEventBase.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/TypeMethod.h"

namespace engine {

namespace detail {

// An event argument passed as a value: a registered engine value or record.
// (A concept, so that the registration test is only made for classes.)
template <class D>
concept ValueEventArgument = kIsValueParameter<D> && (HasMemberReflect<D> || HasFreeReflect<D>);

// The event's argument as a call argument, when it has one of the call kinds.
template <class A>
MethodArg ToMethodArg(const A& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return a;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<int32_t>(a);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<float>(a);
    else if constexpr (std::is_same_v<D, std::string>)
        return a;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(a));
    else if constexpr (ValueEventArgument<D>)
        return ValueArgOf<D>(a);
    else
        return {};
}

template <class A>
constexpr ArgKind ArgKindOfType() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::Text;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return ArgKind::Object;
    else if constexpr (ValueEventArgument<D>)
        return ArgKind::Value;
    else
        return ArgKind::None;
}

}  // namespace detail

template <class... Args>
class BoundEvent : public BoundEventBase {
public:
    using Handler = Delegate<void(Args...)>;

    BoundEvent() = default;
    BoundEvent(const BoundEvent& other) : BoundEventBase(other) { CopyRuntime(other); }
    BoundEvent& operator=(const BoundEvent& other) {
        if (this != &other) {
            BoundEventBase::operator=(other);
            RemoveAllListeners();
            CopyRuntime(other);
        }
        return *this;
    }

    // Run-time listeners. Adding appends (an empty delegate is ignored);
    // removing takes out the last entry equal to the handler and reports
    // whether there was one.
    void AddListener(const Handler& handler) {
        if (handler) m_Runtime.push_back({handler, false});
    }
    bool RemoveListener(const Handler& handler) {
        for (std::size_t i = m_Runtime.size(); i-- > 0;) {
            if (m_Runtime[i].removed || !(m_Runtime[i].handler == handler)) continue;
            if (Invoking()) {
                m_Runtime[i].removed = true;
                m_HasRemoved = true;
            } else {
                m_Runtime.erase(m_Runtime.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }
    // Removes every run-time listener; listeners bound in content stay.
    void RemoveAllListeners() {
        if (!Invoking()) {
            m_Runtime.clear();
            return;
        }
        for (Entry& e : m_Runtime) e.removed = true;
        m_HasRemoved = !m_Runtime.empty();
    }
    std::size_t RuntimeListenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(m_Runtime.begin(), m_Runtime.end(), [](const Entry& e) { return !e.removed; }));
    }
    std::size_t BoundListenerCount() const { return m_Bound.size(); }

    ArgKind EventArgumentKind() const override {
        if constexpr (sizeof...(Args) == 1)
            return detail::ArgKindOfType<Args...>();
        else
            return ArgKind::None;
    }

    const Type* EventArgumentType() const override {
        if constexpr (sizeof...(Args) == 1) return ValueTypeOf<Args...>();
        return nullptr;
    }

    void Invoke(Args... args) {
        if (m_Bound.empty() && m_Runtime.empty()) return;
        Invocation call(*this);
        const std::size_t bound = m_Bound.size();
        for (std::size_t i = 0; i < bound && i < m_Bound.size(); ++i) {
            CallBound(m_Bound[i], args...);
            if (call.gone) return;
        }
        const std::size_t runtime = m_Runtime.size();
        for (std::size_t i = 0; i < runtime && i < m_Runtime.size(); ++i) {
            if (m_Runtime[i].removed) continue;
            // One delegate copied: it keeps a lambda alive while it runs,
            // even if the call removes it or destroys this event.
            const Handler handler = m_Runtime[i].handler;
            try {
                handler(static_cast<Args&>(args)...);
            } catch (...) {
                ReportListenerException(nullptr, std::current_exception());
            }
            if (call.gone) return;
        }
        if (call.Outermost() && m_HasRemoved) {
            std::erase_if(m_Runtime, [](const Entry& e) { return e.removed; });
            m_HasRemoved = false;
        }
    }

private:
    struct Entry {
        Handler handler;  // the listener
        bool removed;     // removed during an invoke; dropped when it returns
    };

    template <class A>
    static const Type* ValueTypeOf() {
        if constexpr (detail::ValueEventArgument<std::remove_cvref_t<A>>)
            return TypeOf<std::remove_cvref_t<A>>();
        else
            return nullptr;
    }

    void CopyRuntime(const BoundEvent& other) {
        for (const Entry& e : other.m_Runtime)
            if (!e.removed) m_Runtime.push_back({e.handler, false});
    }

    // Reads what it needs of `l` before the call: the call may add bound
    // listeners and so move the list.
    static void CallBound(const BoundListener& l, const Args&... args) {
        Object* target = l.target.Get();
        if (!target || !l.method) return;
        const Method& method = *l.method;
        MethodArg arg;
        if (l.hasArgument) {
            arg = l.Argument();
        } else if (method.Argument() != ArgKind::None) {
            if constexpr (sizeof...(Args) == 1) arg = detail::ToMethodArg(args...);
            if (ArgKindOf(arg) != method.Argument()) arg = MethodArg{};
            // A value of another type than the method's parameter is not passed.
            if (const auto* v = std::get_if<ValueArg>(&arg); v && v->type != method.ArgumentType())
                arg = MethodArg{};
        }
        try {
            CallListener(method, target, arg);
        } catch (...) {
            ReportListenerException(target, std::current_exception());
        }
    }

    std::vector<Entry> m_Runtime;  // listeners added by code, called after the bound ones
    bool m_HasRemoved = false;     // some entries are marked removed
};

}  // namespace engine
