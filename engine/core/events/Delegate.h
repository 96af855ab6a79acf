#pragma once
// engine::Delegate<R(Args...)> — a callable reference that knows what it calls.
//
// Game code subscribes a handler to an event and later unsubscribes "the same
// handler" by naming the method and the object again, so a delegate must be
// comparable by what it calls, which std::function is not. A delegate holds
// one of:
//
//   - a method bound to an object:  Delegate<void(int)>(&unit, &Unit::OnHit)
//     Two such delegates are equal when they name the same method (the same
//     member pointer, virtual or not) on the same object address. (The
//     language leaves equality of pointers to virtual methods to the ABI; the
//     Itanium ABI that GCC and Clang use on Linux compares them by vtable
//     slot, which is what is wanted here, and the tests check it.)
//   - a free or static function:    Delegate<void(int)>(&OnHitAnywhere)
//     Equal when the function pointers are equal.
//   - any other callable (a lambda, a functor, a std::function): it is copied
//     once into shared storage. Such a delegate is equal only to itself and to
//     its copies, never to a delegate made from another lambda expression or
//     another copy of the same closure object. Code that must unsubscribe a
//     lambda keeps the delegate it subscribed and removes that.
//   - nothing (default constructed): tests false; all empty delegates are
//     equal; calling one throws std::bad_function_call.
//
// Delegates are small values (copying shares a lambda's storage, never copies
// the object a method is bound to). The delegate does not keep its object
// alive: whoever subscribes a method must unsubscribe it before the object
// goes away, exactly as with a raw pointer.

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free or static function. A null pointer gives an empty delegate.
    Delegate(R (*function)(Args...)) {
        if (!function) return;
        m_Kind = Kind::Function;
        m_Function = function;
        m_Call = &CallFunction;
    }

    // A method bound to an object (non-const or const method). A null object
    // or method gives an empty delegate.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M> &&
                 std::is_invocable_r_v<R, M, T*, Args...>
    Delegate(T* object, M method) {
        if (!object || !method) return;
        static_assert(sizeof(M) <= sizeof(m_Method), "member pointer too large");
        // The object is stored as the method's own class, so a delegate made
        // through a derived-class pointer equals one made through the base.
        using C = typename MemberClass<M>::type;
        m_Kind = Kind::Method;
        m_Object = const_cast<void*>(static_cast<const void*>(static_cast<const C*>(object)));
        std::memcpy(m_Method, &method, sizeof(M));
        m_Call = &CallMethod<C, M>;
        m_SameMethod = &SameMethod<M>;
        m_MethodType = &MethodTag<C, M>;
    }

    // Any other callable: a lambda, a functor or a std::function. An empty
    // std::function or null function pointer gives an empty delegate.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_convertible_v<F, R (*)(Args...)> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) return;
        }
        m_Kind = Kind::Callable;
        m_Callable = std::make_shared<Stored>(std::forward<F>(callable));
        m_Call = &CallCallable<Stored>;
    }

    // Stateless lambdas convert to function pointers; they are still callables
    // (equal only to their copies), not functions.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_pointer_v<std::decay_t<F>> &&
                 std::is_convertible_v<F, R (*)(Args...)> &&
                 std::is_class_v<std::decay_t<F>>)
    Delegate(F&& callable) {
        using Stored = std::decay_t<F>;
        m_Kind = Kind::Callable;
        m_Callable = std::make_shared<Stored>(std::forward<F>(callable));
        m_Call = &CallCallable<Stored>;
    }

    explicit operator bool() const { return m_Kind != Kind::Empty; }

    R operator()(Args... args) const {
        if (!m_Call) throw std::bad_function_call();
        return m_Call(*this, std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    // The object a method delegate is bound to (null for other kinds).
    const void* Target() const { return m_Kind == Kind::Method ? m_Object : nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.m_Kind != b.m_Kind) return false;
        switch (a.m_Kind) {
            case Kind::Empty: return true;
            case Kind::Function: return a.m_Function == b.m_Function;
            case Kind::Method:
                return a.m_Object == b.m_Object && a.m_MethodType == b.m_MethodType &&
                       a.m_SameMethod(a, b);
            case Kind::Callable: return a.m_Callable == b.m_Callable;
        }
        return false;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

private:
    enum class Kind : unsigned char { Empty, Function, Method, Callable };

    template <class P>
    struct MemberClass;
    template <class Member, class C>
    struct MemberClass<Member C::*> {
        using type = C;
    };

    using Caller = R (*)(const Delegate&, Args&&...);
    using MethodComparer = bool (*)(const Delegate&, const Delegate&);

    // One distinct address per (class, member pointer type): two method
    // delegates may only compare their member pointers when these match.
    template <class T, class M>
    static inline const char MethodTag = 0;

    static R CallFunction(const Delegate& d, Args&&... args) {
        return d.m_Function(std::forward<Args>(args)...);
    }
    template <class T, class M>
    static R CallMethod(const Delegate& d, Args&&... args) {
        M method;
        std::memcpy(&method, d.m_Method, sizeof(M));
        T* object = static_cast<T*>(d.m_Object);
        if constexpr (std::is_void_v<R>)
            std::invoke(method, object, std::forward<Args>(args)...);
        else
            return std::invoke(method, object, std::forward<Args>(args)...);
    }
    template <class F>
    static R CallCallable(const Delegate& d, Args&&... args) {
        F& callable = *static_cast<F*>(d.m_Callable.get());
        if constexpr (std::is_void_v<R>)
            std::invoke(callable, std::forward<Args>(args)...);
        else
            return std::invoke(callable, std::forward<Args>(args)...);
    }
    template <class M>
    static bool SameMethod(const Delegate& a, const Delegate& b) {
        M ma, mb;
        std::memcpy(&ma, a.m_Method, sizeof(M));
        std::memcpy(&mb, b.m_Method, sizeof(M));
        return ma == mb;
    }

    struct Probe {};  // sizes the member pointer storage

    Kind m_Kind = Kind::Empty;                        // what this delegate holds
    Caller m_Call = nullptr;                          // calls it with the arguments
    R (*m_Function)(Args...) = nullptr;               // Function: the function
    void* m_Object = nullptr;                         // Method: the bound object
    alignas(void (Probe::*)()) unsigned char m_Method[2 * sizeof(void (Probe::*)())] = {};  // Method: member pointer bytes
    MethodComparer m_SameMethod = nullptr;            // Method: compares member pointers of its type
    const char* m_MethodType = nullptr;               // Method: tag of (class, member pointer type)
    std::shared_ptr<void> m_Callable;                 // Callable: the shared callable
};

}  // namespace engine
