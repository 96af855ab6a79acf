#pragma once
// The reflection registry.
//
// API summary
// -----------
//   engine::TypeOf<T>()               the Type of T (registers T on first use)
//   engine::Reflection::FindType(n)   a type by full name ("Zestrun::Unit", also
//                                     "Zestrun.Unit") or short name ("Unit")
//   engine::Reflection::RuntimeType(o) the run-time type of an engine object
//   obj->GetType()                    the same, as a virtual of engine::Object
//   type->DerivesFrom(t) / Implements(i) / IsAssignableTo(t)
//   type->CreateObject() / Create() / CreateShared()   parameterless construction
//   type->AllFields(), FindField(name), field.Address(instance), Get/Set(std::any)
//   type->FindMethod(name, ArgKind), method.Invoke(object, MethodArg)
//   engine::ValueArgOf(Vector2(1, 2))  a value argument for a method taking a Vector2
//   container ops: Count, Element, Add, AddDefault, CreateWithLength, SetElement, ForEach
//   enums: EnumValues, EnumName(value) ("A, B" for flags), ParseEnum(text, v, ignoreCase)
//
// Registering a class (header):
//     class Mover : public engine::Component {
//         BD_REFLECT_OBJECT(Mover)          // declares Reflect and overrides GetType
//     public:
//         float m_Speed = 1.0f;             // units per second
//         void Jump(float height);
//     private:
//         int m_Hops = 0;                   // jumps so far
//     };
// and its source:
//     BD_REGISTER_TYPE(Mover)              // registers at start-up (lookup by name works)
//     void Mover::Reflect(engine::TypeBuilder<Mover>& type) {
//         type.Base<engine::Component>()
//             .Field("m_Speed", &Mover::m_Speed)
//             .Field("m_Hops", &Mover::m_Hops, engine::Private | engine::SerializeField)
//             .Method("Jump", &Mover::Jump);
//     }
// Plain records use BD_REFLECT_RECORD(Name); interfaces BD_REFLECT_INTERFACE(Name).
// Enumerations declare `void Reflect(engine::EnumBuilder<E>& e);` in their own
// namespace and list `.Value("A", E::A)` in declaration order (`.Flags()` for
// flag sets). Scalars, std::string, engine::Text, std::vector, std::array,
// std::optional<std::vector> (a list that may be null), std::shared_ptr,
// engine::Ref and engine::BoundEvent need no registration.
//
// Names. A type's full name is its qualified C++ name (taken from the
// compiler unless the registration gives Name()). A name without a
// namespace is searched in this order: `engine` (as the game's own type
// lookup does), the global namespace, `Zestrun`, then any other namespace
// when exactly one type there has that short name. A name with a namespace
// ("::" or ".") is looked up as it is.
// Only classes, records, interfaces, engine value types, date-times and
// enumerations are found by name.
//
// Linking. BD_REGISTER_TYPE registers when its object file is linked. A
// type that nothing but content names must have its source linked (for
// example through a library that is linked whole, or by calling TypeOf<T>()
// from start-up code); until then FindType does not know it.
//
// Threads. Registration and lookup are guarded by one lock; a Type is
// immutable once its registration has completed.

#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/events/BoundEventBase.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/reflect/ReflectEngineTypes.h"
#include "engine/core/reflect/TypeBuilder.h"

namespace engine {

class Reflection {
public:
    // A type by full or short name (see the search order above), or null.
    static const Type* FindType(std::string_view name);
    // A type by its exact full name ("::" or "." between namespaces), or null.
    static const Type* FindByFullName(std::string_view fullName);
    // The registered type of a C++ type, or null when not registered yet.
    static const Type* FindByCppType(const std::type_info& info);
    // The run-time type of an engine object: its GetType(), or the entry of
    // its C++ class when the class does not override GetType (null object:
    // null; an unregistered class: null).
    static const Type* RuntimeType(const Object* object);
    // Every type that is found by name, in registration order.
    static std::vector<const Type*> NamedTypes();

    // Used by TypeOf<T>(): the entry for a C++ type, described on first request.
    static const Type* Obtain(const std::type_info& info, void (*describe)(Type&));
    static bool IsComplete(const Type* type);

    // Demangled name of a C++ type.
    static std::string CppName(const std::type_info& info);

private:
    static void Complete(Type* type);
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using element = U;
};
template <class T>
struct IsNullableVector : std::false_type {};
template <class U, class A>
struct IsNullableVector<std::optional<std::vector<U, A>>> : std::true_type {
    using element = U;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class U, size_t N>
struct IsStdArray<std::array<U, N>> : std::true_type {
    using element = U;
    static constexpr size_t length = N;
};
template <class T>
struct IsShared : std::false_type {};
template <class U>
struct IsShared<std::shared_ptr<U>> : std::true_type {
    using element = U;
};

template <class T>
concept HasMemberReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

// The adl lookup of free Reflect functions; the deleted template loses to
// any non-template function declared for the exact builder type.
template <class B>
void Reflect(B&) = delete;
template <class T>
concept HasFreeReflect = requires(TypeBuilder<T>& b) { Reflect(b); };
template <class E>
concept HasEnumReflect = requires(EnumBuilder<E>& b) { Reflect(b); };

template <class T>
void CallReflect(TypeBuilder<T>& b) {
    if constexpr (HasMemberReflect<T>)
        T::Reflect(b);
    else if constexpr (HasFreeReflect<T>)
        Reflect(b);
    else
        static_assert(sizeof(T) == 0, "this class has no Reflect registration function");
}
template <class E>
void CallEnumReflect(EnumBuilder<E>& b) {
    if constexpr (HasEnumReflect<E>)
        Reflect(b);
    else
        static_assert(sizeof(E) == 0, "this enumeration has no Reflect(engine::EnumBuilder<E>&) function");
}

template <class T>
TypeKind IntegerKind() {
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1) return TypeKind::Int8;
        else if constexpr (sizeof(T) == 2) return TypeKind::Int16;
        else if constexpr (sizeof(T) == 4) return TypeKind::Int32;
        else return TypeKind::Int64;
    } else {
        if constexpr (sizeof(T) == 1) return TypeKind::UInt8;
        else if constexpr (sizeof(T) == 2) return TypeKind::UInt16;
        else if constexpr (sizeof(T) == 4) return TypeKind::UInt32;
        else return TypeKind::UInt64;
    }
}

}  // namespace detail

// Fills a Type from the C++ type T: kind, names, operations and, for
// classes and enumerations, their registration function.
template <class T>
struct TypeDescriber {
    static void Describe(Type& t) {
        t.m_Size = sizeof(T);
        t.m_Polymorphic = std::is_polymorphic_v<T>;
        t.m_Abstract = std::is_abstract_v<T>;
        CommonOps(t.m_Ops);
        if constexpr (std::is_same_v<T, bool>) {
            Scalar(t, TypeKind::Bool, "bool");
        } else if constexpr (std::is_same_v<T, char16_t>) {
            Scalar(t, TypeKind::Char16, "char16");
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(!std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char32_t>,
                          "use int8_t/uint8_t or char16_t for reflected characters");
            const TypeKind k = detail::IntegerKind<T>();
            Scalar(t, k, TypeKindName(k));
        } else if constexpr (std::is_same_v<T, float>) {
            Scalar(t, TypeKind::Float, "float");
        } else if constexpr (std::is_same_v<T, double>) {
            Scalar(t, TypeKind::Double, "double");
        } else if constexpr (std::is_same_v<T, std::string>) {
            Scalar(t, TypeKind::String, "string");
        } else if constexpr (std::is_same_v<T, Text>) {
            Scalar(t, TypeKind::Text, "Text");
        } else if constexpr (std::is_enum_v<T>) {
            t.m_Kind = TypeKind::Enum;
            t.m_Element = TypeOf<std::underlying_type_t<T>>();
            t.m_FullName = Reflection::CppName(typeid(T));
            EnumBuilder<T> b(t);
            detail::CallEnumReflect(b);
        } else if constexpr (detail::IsVector<T>::value) {
            using U = typename detail::IsVector<T>::element;
            static_assert(!std::is_same_v<U, bool>, "std::vector<bool> has no element addresses; use uint8_t");
            t.m_Kind = TypeKind::List;
            t.m_Element = TypeOf<U>();
            t.m_FullName = "List<" + t.m_Element->FullName() + ">";
            t.m_Ops.count = [](const void* c) -> size_t { return static_cast<const T*>(c)->size(); };
            t.m_Ops.element = [](void* c, size_t i) -> void* { return &(*static_cast<T*>(c))[i]; };
            if constexpr (std::is_default_constructible_v<U>) {
                t.m_Ops.addDefault = [](void* c) -> void* { return &static_cast<T*>(c)->emplace_back(); };
                t.m_Ops.resize = [](void* c, size_t n) {
                    auto* v = static_cast<T*>(c);
                    v->clear();
                    v->resize(n);
                };
            }
        } else if constexpr (detail::IsNullableVector<T>::value) {
            using U = typename detail::IsNullableVector<T>::element;
            static_assert(!std::is_same_v<U, bool>, "std::vector<bool> has no element addresses; use uint8_t");
            t.m_Kind = TypeKind::NullableList;
            t.m_Element = TypeOf<U>();
            t.m_FullName = "NullableList<" + t.m_Element->FullName() + ">";
            t.m_Ops.count = [](const void* c) -> size_t {
                const T& v = *static_cast<const T*>(c);
                return v ? v->size() : 0;
            };
            t.m_Ops.element = [](void* c, size_t i) -> void* { return &(**static_cast<T*>(c))[i]; };
            t.m_Ops.isNull = [](const void* c) { return !static_cast<const T*>(c)->has_value(); };
            t.m_Ops.setNull = [](void* c) { static_cast<T*>(c)->reset(); };
            if constexpr (std::is_default_constructible_v<U>) {
                t.m_Ops.addDefault = [](void* c) -> void* {
                    T& v = *static_cast<T*>(c);
                    if (!v) v.emplace();
                    return &v->emplace_back();
                };
                t.m_Ops.resize = [](void* c, size_t n) {
                    T& v = *static_cast<T*>(c);
                    v.emplace();
                    v->resize(n);
                };
            }
        } else if constexpr (detail::IsStdArray<T>::value) {
            using U = typename detail::IsStdArray<T>::element;
            t.m_Kind = TypeKind::Array;
            t.m_Element = TypeOf<U>();
            t.m_FixedLength = detail::IsStdArray<T>::length;
            t.m_FullName = t.m_Element->FullName() + "[" + std::to_string(t.m_FixedLength) + "]";
            t.m_Ops.count = [](const void*) -> size_t { return detail::IsStdArray<T>::length; };
            t.m_Ops.element = [](void* c, size_t i) -> void* { return &(*static_cast<T*>(c))[i]; };
            if constexpr (std::is_default_constructible_v<U> && std::is_copy_assignable_v<U>)
                t.m_Ops.resize = [](void* c, size_t) { static_cast<T*>(c)->fill(U{}); };
        } else if constexpr (detail::IsShared<T>::value) {
            using U = typename detail::IsShared<T>::element;
            t.m_Kind = TypeKind::SharedRecord;
            t.m_Element = TypeOf<U>();
            t.m_FullName = "Shared<" + t.m_Element->FullName() + ">";
            t.m_Ops.pointee = [](const void* h) -> void* {
                auto* p = static_cast<const T*>(h)->get();
                return const_cast<std::remove_cv_t<U>*>(p);
            };
            t.m_Ops.getShared = [](const void* h) -> std::shared_ptr<void> {
                return std::const_pointer_cast<std::remove_cv_t<U>>(*static_cast<const T*>(h));
            };
            t.m_Ops.setShared = [](void* h, std::shared_ptr<void> p) {
                *static_cast<T*>(h) = std::static_pointer_cast<U>(std::move(p));
            };
            if constexpr (std::is_polymorphic_v<U>) {
                t.m_Ops.dynamicType = [](const void* h) -> const std::type_info* {
                    const auto& p = *static_cast<const T*>(h);
                    return p ? &typeid(*p) : nullptr;
                };
                t.m_Ops.dynamicPointee = [](const void* h) -> void* {
                    const auto& p = *static_cast<const T*>(h);
                    return const_cast<void*>(dynamic_cast<const void*>(p.get()));
                };
            }
        } else if constexpr (detail::IsRef<T>::value) {
            using U = typename detail::IsRef<T>::element;
            t.m_Kind = TypeKind::ObjectRef;
            t.m_Element = TypeOf<U>();
            t.m_FullName = "Ref<" + t.m_Element->FullName() + ">";
            t.m_Ops.getRef = [](const void* h) -> Object* { return static_cast<const T*>(h)->Get(); };
            t.m_Ops.setRef = [](void* h, Object* o) -> bool {
                if (!o) {
                    *static_cast<T*>(h) = T();
                    return true;
                }
                U* u = dynamic_cast<U*>(o);
                if (!u) return false;
                *static_cast<T*>(h) = T(u);
                return true;
            };
        } else if constexpr (std::is_base_of_v<BoundEventBase, T>) {
            t.m_Kind = TypeKind::BoundEvent;
            t.m_FullName = Reflection::CppName(typeid(T));
            t.m_Ops.boundEvent = [](void* h) -> BoundEventBase* { return static_cast<T*>(h); };
        } else if constexpr (std::is_class_v<T>) {
            t.m_Kind = std::is_base_of_v<Object, T> ? TypeKind::Class : TypeKind::Record;
            t.m_FullName = Reflection::CppName(typeid(T));
            TypeBuilder<T> b(t);
            detail::CallReflect(b);
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be reflected");
        }
    }

private:
    static void Scalar(Type& t, TypeKind kind, const char* name) {
        t.m_Kind = kind;
        t.m_FullName = name;
    }

    static void CommonOps(detail::TypeOps& ops) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            ops.create = []() -> void* { return new T(); };
            ops.createShared = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        }
        if constexpr (std::is_destructible_v<T>) ops.destroy = [](void* p) { delete static_cast<T*>(p); };
        if constexpr (std::is_copy_assignable_v<T>)
            ops.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
        if constexpr (std::is_copy_constructible_v<T>) {
            ops.toAny = [](const void* s) -> std::any { return std::any(*static_cast<const T*>(s)); };
            if constexpr (std::is_copy_assignable_v<T>)
                ops.fromAny = [](void* d, const std::any& a) -> bool {
                    const T* v = std::any_cast<T>(&a);
                    if (!v) return false;
                    *static_cast<T*>(d) = *v;
                    return true;
                };
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            ops.toObject = [](void* p) -> Object* { return static_cast<T*>(p); };
            ops.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        }
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            ops.readInteger = [](const void* p) -> int64_t { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            ops.writeInteger = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        }
    }
};

// The registry entry of T, registering T (and what its registration names)
// on first use. Safe to call during static initialisation.
template <class T>
const Type* TypeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    static std::atomic<const Type*> cached{nullptr};
    const Type* t = cached.load(std::memory_order_acquire);
    if (t) return t;
    t = Reflection::Obtain(typeid(U), &TypeDescriber<U>::Describe);
    if (Reflection::IsComplete(t)) cached.store(t, std::memory_order_release);
    return t;
}

// A call argument holding a value of a registered value type (Vector2,
// Vector3, a record...), for calls by name and bound listeners.
template <class V>
ValueArg ValueArgOf(const V& value) {
    return ValueArg{TypeOf<V>(), std::any(value)};
}

}  // namespace engine

#define BD_REFLECT_CONCAT_INNER(a, b) a##b
#define BD_REFLECT_CONCAT(a, b) BD_REFLECT_CONCAT_INNER(a, b)

// Inside an engine object class: declares its registration function and
// overrides Object::GetType(). Leaves the access at public.
#define BD_REFLECT_OBJECT(Class)                                       \
public:                                                                \
    static void Reflect(::engine::TypeBuilder<Class>& type);           \
    const ::engine::Type* GetType() const override { return ::engine::TypeOf<Class>(); }

// Inside a plain record: declares its registration function. Leaves the
// access at public.
#define BD_REFLECT_RECORD(Class) \
public:                          \
    static void Reflect(::engine::TypeBuilder<Class>& type);

// Inside an interface class without base interfaces: registers it as an
// interface. Leaves the access at public.
#define BD_REFLECT_INTERFACE(Class) \
public:                             \
    static void Reflect(::engine::TypeBuilder<Class>& type) { type.AsInterface(); }

// At namespace scope in a source file: registers the type at start-up so
// that it is found by name before anyone asked for it.
#define BD_REGISTER_TYPE(...)                                                                \
    [[maybe_unused]] static const ::engine::Type* const BD_REFLECT_CONCAT(bd_registered_type_, \
                                                                          __COUNTER__) =       \
        ::engine::TypeOf<__VA_ARGS__>();
