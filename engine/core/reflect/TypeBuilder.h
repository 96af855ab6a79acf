#pragma once
// engine::TypeBuilder<T> and engine::EnumBuilder<E> — what a registration
// function uses to describe its type to the registry.
//
// A class describes itself once, in a static member function
//     static void Reflect(engine::TypeBuilder<T>& type);
// (declared by BD_REFLECT_OBJECT / BD_REFLECT_RECORD), or, for a type whose
// header we do not own, in a free function of the same name in the type's
// namespace. It lists, in declaration order, its base, its interfaces, its
// fields with their access and markers, and its callable methods. An
// enumeration describes itself in a free function
//     void Reflect(engine::EnumBuilder<E>& e);
// declared next to it. There is no limit on fields or values.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/errors/Exceptions.h"

namespace engine {

template <class T>
const Type* TypeOf();

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using element = U;
};

[[noreturn]] void ThrowArgumentMismatch(const char* expected, const MethodArg& arg);
[[noreturn]] void ThrowTargetMismatch(const Type* expected, Object* target);
[[noreturn]] void ThrowObjectArgumentMismatch(const Type* expected, Object* given);
[[noreturn]] void ThrowValueArgumentMismatch(const Type* expected, const MethodArg& arg);

template <class T, template <class...> class Template>
struct IsInstanceOf : std::false_type {};
template <template <class...> class Template, class... A>
struct IsInstanceOf<Template<A...>, Template> : std::true_type {};
template <class T>
struct IsFixedArray : std::false_type {};
template <class U, size_t N>
struct IsFixedArray<std::array<U, N>> : std::true_type {};

// A parameter passed as a ValueArg: a class that is neither an engine
// object, text, a reference nor a container (an engine value or a record;
// its registration decides which).
template <class D>
inline constexpr bool kIsValueParameter =
    std::is_class_v<D> && !std::is_base_of_v<Object, D> && !std::is_same_v<D, std::string> &&
    !std::is_same_v<D, std::string_view> && !IsRef<D>::value && !IsInstanceOf<D, std::vector>::value &&
    !IsInstanceOf<D, std::optional>::value && !IsInstanceOf<D, std::shared_ptr>::value && !IsFixedArray<D>::value;

// How a method parameter of type P is called with a MethodArg.
template <class P, class = void>
struct ArgTraits {
    static_assert(sizeof(P) == 0,
                  "a callable method takes no argument or one bool, integer, enum, float, "
                  "text, engine object or registered value (engine value or record) argument");
};

template <class P>
struct ArgTraits<P, std::enable_if_t<std::is_same_v<std::remove_cvref_t<P>, bool>>> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static const Type* ArgType() { return nullptr; }
    static bool Convert(const MethodArg& a) {
        if (const bool* v = std::get_if<bool>(&a)) return *v;
        ThrowArgumentMismatch("bool", a);
    }
};

template <class P>
struct ArgTraits<P, std::enable_if_t<(std::is_integral_v<std::remove_cvref_t<P>> &&
                                      !std::is_same_v<std::remove_cvref_t<P>, bool>) ||
                                     std::is_enum_v<std::remove_cvref_t<P>>>> {
    using D = std::remove_cvref_t<P>;
    static constexpr ArgKind kind = ArgKind::Int;
    static const Type* ArgType() { return nullptr; }
    static D Convert(const MethodArg& a) {
        if (const int32_t* v = std::get_if<int32_t>(&a)) return static_cast<D>(*v);
        ThrowArgumentMismatch("int", a);
    }
};

template <class P>
struct ArgTraits<P, std::enable_if_t<std::is_floating_point_v<std::remove_cvref_t<P>>>> {
    using D = std::remove_cvref_t<P>;
    static constexpr ArgKind kind = ArgKind::Float;
    static const Type* ArgType() { return nullptr; }
    static D Convert(const MethodArg& a) {
        if (const float* v = std::get_if<float>(&a)) return static_cast<D>(*v);
        ThrowArgumentMismatch("float", a);
    }
};

template <class P>
struct ArgTraits<P, std::enable_if_t<std::is_same_v<std::remove_cvref_t<P>, std::string> ||
                                     std::is_same_v<std::remove_cvref_t<P>, std::string_view> ||
                                     std::is_same_v<std::remove_cvref_t<P>, Text>>> {
    using D = std::remove_cvref_t<P>;
    static constexpr ArgKind kind = ArgKind::Text;
    static const Type* ArgType() { return nullptr; }
    static D Convert(const MethodArg& a) {
        if (const std::string* v = std::get_if<std::string>(&a)) return D(*v);
        ThrowArgumentMismatch("text", a);
    }
};

template <class P>
struct ArgTraits<P, std::enable_if_t<std::is_pointer_v<std::remove_cvref_t<P>> &&
                                     std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<
                                                                   std::remove_cvref_t<P>>>>>> {
    using U = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
    static constexpr ArgKind kind = ArgKind::Object;
    static const Type* ArgType() { return TypeOf<U>(); }
    static U* Convert(const MethodArg& a) {
        const auto* v = std::get_if<Object*>(&a);
        if (!v) ThrowArgumentMismatch("object", a);
        if (*v == nullptr) return nullptr;
        if (U* u = dynamic_cast<U*>(*v)) return u;
        ThrowObjectArgumentMismatch(TypeOf<U>(), *v);
    }
};

template <class P>
struct ArgTraits<P, std::enable_if_t<IsRef<std::remove_cvref_t<P>>::value>> {
    using U = typename IsRef<std::remove_cvref_t<P>>::element;
    static constexpr ArgKind kind = ArgKind::Object;
    static const Type* ArgType() { return TypeOf<U>(); }
    static Ref<U> Convert(const MethodArg& a) { return Ref<U>(ArgTraits<U*>::Convert(a)); }
};

// The result of a method called by name. A Routine cannot be copied into a
// std::any, so it comes back shared (std::shared_ptr<Routine>) for the caller
// to start; other results that cannot be copied are dropped.
template <class P>
struct ArgTraits<P, std::enable_if_t<kIsValueParameter<std::remove_cvref_t<P>>>> {
    using D = std::remove_cvref_t<P>;
    static constexpr ArgKind kind = ArgKind::Value;
    static const Type* ArgType() { return TypeOf<D>(); }
    static D Convert(const MethodArg& a) {
        const auto* v = std::get_if<ValueArg>(&a);
        if (v && v->type == TypeOf<D>())
            if (const D* d = std::any_cast<D>(&v->value)) return *d;
        ThrowValueArgumentMismatch(TypeOf<D>(), a);
    }
};

template <class R, class Call>
std::any ResultOf(Call&& call) {
    if constexpr (std::is_same_v<std::decay_t<R>, Routine>) {
        return std::any(std::make_shared<Routine>(call()));
    } else if constexpr (std::is_void_v<R> || !std::is_copy_constructible_v<std::decay_t<R>>) {
        call();
        return {};
    } else {
        return std::any(call());
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type) : m_Type(type) {}

    // Replaces the qualified name taken from the C++ type ("ns::Name").
    TypeBuilder& Name(std::string fullName) {
        m_Type.m_FullName = std::move(fullName);
        return *this;
    }
    // A second full name the type is also found by ("ns::Name" or "ns.Name"),
    // for content that names it so; FullName() stays the first.
    TypeBuilder& AlsoNamed(std::string fullName) {
        m_Type.m_OtherNames.push_back(std::move(fullName));
        return *this;
    }
    // Marks the type serializable (records that serializers take part by part).
    TypeBuilder& Serializable(bool on = true) {
        m_Type.m_Serializable = on;
        return *this;
    }
    // An abstract interface class.
    TypeBuilder& AsInterface() {
        m_Type.m_Kind = TypeKind::Interface;
        return *this;
    }
    // An engine value type (vectors, quaternion, colour, rectangle, bounds...).
    TypeBuilder& AsEngineValue() {
        m_Type.m_Kind = TypeKind::EngineValue;
        return *this;
    }
    // The engine's date-time value type.
    TypeBuilder& AsDateTime() {
        m_Type.m_Kind = TypeKind::DateTime;
        return *this;
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of T");
        m_Type.m_Base = TypeOf<B>();
        m_Type.m_ToBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    template <class I>
    TypeBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>, "Implements<I>: T must derive from I");
        const Type* iface = TypeOf<I>();
        m_Type.m_Interfaces.push_back(iface);
        m_Type.m_InterfaceCasts.push_back(
            {iface, [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
        return *this;
    }

    // An instance field.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, FieldOptions options = {}) {
        static_assert(!std::is_const_v<M>, "a reflected field must be assignable");
        m_Type.m_Fields.emplace_back(std::move(name), TypeOf<M>(), &m_Type, false, std::move(options),
                                     [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); });
        return *this;
    }
    // A class-wide (static) field.
    template <class M>
    TypeBuilder& Field(std::string name, M* variable, FieldOptions options = {}) {
        static_assert(!std::is_const_v<M> && !std::is_function_v<M>, "a reflected field must be assignable");
        m_Type.m_Fields.emplace_back(std::move(name), TypeOf<M>(), &m_Type, true, std::move(options),
                                     [variable](void*) -> void* { return variable; });
        return *this;
    }

    // An instance field reached through a function of the instance: for a
    // type that keeps the member private but hands out its address through
    // its public interface.
    template <class M>
    TypeBuilder& FieldAt(std::string name, M* (*address)(T&), FieldOptions options = {}) {
        static_assert(!std::is_const_v<M>, "a reflected field must be assignable");
        m_Type.m_Fields.emplace_back(std::move(name), TypeOf<M>(), &m_Type, false, std::move(options),
                                     [address](void* p) -> void* { return address(*static_cast<T*>(p)); });
        return *this;
    }
    // What readers call after setting the fields of a value one by one, so
    // that a type with an invariant over its fields restores it.
    TypeBuilder& Settle(void (*settle)(T&)) {
        m_Type.m_Settle = [settle](void* p) { settle(*static_cast<T*>(p)); };
        return *this;
    }

    // A method callable by name; it takes no argument or one argument of
    // kind bool, int (integers and enums), float, text, object or value (a
    // registered engine value or record, such as Vector2).
    template <class R, class... P>
    TypeBuilder& Method(std::string name, R (T::*fn)(P...)) {
        return AddMethod<R, P...>(std::move(name), [fn](T* self, auto&&... args) -> decltype(auto) {
            return (self->*fn)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class R, class... P>
    TypeBuilder& Method(std::string name, R (T::*fn)(P...) const) {
        return AddMethod<R, P...>(std::move(name), [fn](T* self, auto&&... args) -> decltype(auto) {
            return (self->*fn)(std::forward<decltype(args)>(args)...);
        });
    }

private:
    template <class R, class... P, class Fn>
    TypeBuilder& AddMethod(std::string name, Fn fn) {
        static_assert(std::is_base_of_v<Object, T>, "callable methods belong to engine objects");
        static_assert(sizeof...(P) <= 1, "a callable method takes at most one argument");
        const Type* self = &m_Type;
        auto target = [self](Object* o) -> T* {
            // An object whose registered type lies at or below this one is a T:
            // every registered base is a C++ base (Base<B> checks it), so the
            // plain cast is exact and spares the dynamic cast a message to
            // many objects would pay each time.
            if constexpr (requires(Object* p) { static_cast<T*>(p); }) {
                if (o)
                    if (const Type* type = o->GetType(); type && type->DerivesFrom(self)) return static_cast<T*>(o);
            }
            T* t = dynamic_cast<T*>(o);
            if (!t) detail::ThrowTargetMismatch(self, o);
            return t;
        };
        if constexpr (sizeof...(P) == 0) {
            m_Type.m_Methods.emplace_back(std::move(name), ArgKind::None, nullptr, &m_Type,
                                          [fn, target](Object* o, const MethodArg& a) -> std::any {
                                              T* t = target(o);
                                              if (a.index() != 0) detail::ThrowArgumentMismatch("none", a);
                                              return detail::ResultOf<R>([&]() -> decltype(auto) { return fn(t); });
                                          });
        } else {
            using Traits = detail::ArgTraits<P...>;
            m_Type.m_Methods.emplace_back(
                std::move(name), Traits::kind, Traits::ArgType(), &m_Type,
                [fn, target](Object* o, const MethodArg& a) -> std::any {
                    T* t = target(o);
                    auto value = Traits::Convert(a);
                    return detail::ResultOf<R>([&]() -> decltype(auto) { return fn(t, value); });
                });
        }
        return *this;
    }

    Type& m_Type;  // the entry being described
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(Type& type) : m_Type(type) {}

    EnumBuilder& Name(std::string fullName) {
        m_Type.m_FullName = std::move(fullName);
        return *this;
    }
    // A flag enumeration: values combine, names read "A, B".
    EnumBuilder& Flags(bool on = true) {
        m_Type.m_Flags = on;
        return *this;
    }
    EnumBuilder& Value(std::string name, E value) {
        using U = std::underlying_type_t<E>;
        m_Type.m_EnumValues.push_back({std::move(name), static_cast<int64_t>(static_cast<U>(value))});
        return *this;
    }

private:
    Type& m_Type;  // the entry being described
};

}  // namespace engine
