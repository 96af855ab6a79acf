/*
 * Turns type kinds into words for messages and sorts them into numeric, integer and signed groups.
 * Two of the group tests compare positions in the enum, so they depend on the order in which
 * TypeKind declares its values.
 */
#include "engine/core/reflect/TypeKind.h"

namespace engine {

const char* TypeKindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Bool: return "bool";
        case TypeKind::Char16: return "char16";
        case TypeKind::Int8: return "int8";
        case TypeKind::UInt8: return "uint8";
        case TypeKind::Int16: return "int16";
        case TypeKind::UInt16: return "uint16";
        case TypeKind::Int32: return "int32";
        case TypeKind::UInt32: return "uint32";
        case TypeKind::Int64: return "int64";
        case TypeKind::UInt64: return "uint64";
        case TypeKind::Float: return "float";
        case TypeKind::Double: return "double";
        case TypeKind::String: return "string";
        case TypeKind::Text: return "text";
        case TypeKind::DateTime: return "date-time";
        case TypeKind::Enum: return "enum";
        case TypeKind::Array: return "array";
        case TypeKind::List: return "list";
        case TypeKind::NullableList: return "nullable list";
        case TypeKind::Record: return "record";
        case TypeKind::SharedRecord: return "shared record";
        case TypeKind::EngineValue: return "engine value";
        case TypeKind::Class: return "class";
        case TypeKind::Interface: return "interface";
        case TypeKind::ObjectRef: return "object reference";
        case TypeKind::BoundEvent: return "bound event";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "?";
}

// Int8 to UInt64 must stay contiguous in TypeKind; a kind inserted between them would count as an
// integer. Bool and Char16 come before Int8 and so fail.
bool IsIntegerKind(TypeKind kind) { return kind >= TypeKind::Int8 && kind <= TypeKind::UInt64; }

// Signed and unsigned kinds alternate in the enum, so no range test would work here.
bool IsSignedIntegerKind(TypeKind kind) {
    return kind == TypeKind::Int8 || kind == TypeKind::Int16 || kind == TypeKind::Int32 || kind == TypeKind::Int64;
}

bool IsNumericKind(TypeKind kind) { return kind >= TypeKind::Bool && kind <= TypeKind::Double; }

}  // namespace engine
