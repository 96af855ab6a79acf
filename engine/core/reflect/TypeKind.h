#pragma once
// engine::TypeKind — what a reflected type is, as readers and writers see it.
//
// Scalar kinds map one to one onto C++ types, so a reader that knows the
// kind may cast a field's address to that type:
//   Bool bool, Char16 char16_t, Int8 int8_t, UInt8 uint8_t, Int16 int16_t,
//   UInt16 uint16_t, Int32 int32_t, UInt32 uint32_t, Int64 int64_t,
//   UInt64 uint64_t, Float float, Double double, String std::string (never
//   null), Text engine::Text (may be null).
// An Enum is stored as its underlying integer kind (Type::ElementType()).

#include <cstdint>

namespace engine {

enum class TypeKind : uint8_t {
    Bool,
    Char16,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,        // std::string, never null
    Text,          // engine::Text, may be null
    DateTime,      // a date-time value type registered with TypeBuilder::AsDateTime()
    Enum,          // enum with an underlying integer type and named values
    Array,         // std::array<T, N>: fixed length
    List,          // std::vector<T>: created with a length, grows by Add
    NullableList,  // std::optional<std::vector<T>>: a list that may be null (absent), distinct from empty
    Record,        // plain struct or class registered field by field (a value)
    SharedRecord,  // std::shared_ptr<T> of a record shared by identity
    EngineValue,   // engine value type (vectors, quaternion, colour...) registered with AsEngineValue()
    Class,         // class derived from engine::Object (game object, component, asset)
    Interface,     // abstract interface class registered with AsInterface()
    ObjectRef,     // engine::Ref<T> to an engine object
    BoundEvent,    // engine::BoundEvent<Args...>
};

// Lower-case name of a kind, for messages ("int32", "list", "record").
const char* TypeKindName(TypeKind kind);

// Bool, Char16, the integers, Float and Double.
bool IsNumericKind(TypeKind kind);
// The signed and unsigned integers of every width.
bool IsIntegerKind(TypeKind kind);
bool IsSignedIntegerKind(TypeKind kind);

}  // namespace engine
