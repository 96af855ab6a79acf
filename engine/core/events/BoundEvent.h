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
// A bound listener whose target has been destroyed is skipped. Without a
// fixed argument, a method that takes one argument receives the event's own
// argument when the event has exactly one of a matching kind (bool, integer
// or enum, float, text, engine object, or a value of the method's own
// registered value type, such as a Vector2); otherwise it is called without
// one.
// Exceptions of listeners reach the caller of Invoke, like Event's.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/events/BoundEventBase.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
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

    // Run-time listeners.
    void AddListener(const Handler& handler) { m_Runtime.Add(handler); }
    bool RemoveListener(const Handler& handler) { return m_Runtime.Remove(handler); }
    // Removes every run-time listener; listeners bound in content stay.
    void RemoveAllListeners() { m_Runtime.Clear(); }
    std::size_t RuntimeListenerCount() const { return m_Runtime.Count(); }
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
        if (!m_Bound.empty()) {
            const std::vector<BoundListener> bound = m_Bound;  // listeners may change the list
            for (const BoundListener& l : bound) CallBound(l, args...);
        }
        m_Runtime.Invoke(static_cast<Args&>(args)...);
    }

private:
    template <class A>
    static const Type* ValueTypeOf() {
        if constexpr (detail::ValueEventArgument<std::remove_cvref_t<A>>)
            return TypeOf<std::remove_cvref_t<A>>();
        else
            return nullptr;
    }

    static void CallBound(const BoundListener& l, const Args&... args) {
        Object* target = l.target.Get();
        if (!target || !l.method) return;
        MethodArg arg;
        if (l.hasArgument) {
            arg = l.Argument();
        } else if (l.method->Argument() != ArgKind::None) {
            if constexpr (sizeof...(Args) == 1) arg = detail::ToMethodArg(args...);
            if (ArgKindOf(arg) != l.method->Argument()) arg = MethodArg{};
            // A value of another type than the method's parameter is not passed.
            if (const auto* v = std::get_if<ValueArg>(&arg); v && v->type != l.method->ArgumentType())
                arg = MethodArg{};
        }
        CallListener(*l.method, target, arg);
    }

    Event<Args...> m_Runtime;  // listeners added by code, called after the bound ones
};

}  // namespace engine
