#pragma once
// engine::Field — one reflected field of a type.
//
// A field knows its name, declared type, the type that declares it, its
// access, whether it is static, and the markers readers and writers test
// (not serialized, serialize-field, table column name, key column). Its
// address is computed from an instance of the type whose field list it was
// taken from: Type::AllFields() of a derived type hands out inherited fields
// whose accessors already walk up to the declaring base, so callers never
// cast instances themselves.

#include <any>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Type;

enum class FieldAccess : uint8_t { Public, Protected, Private };

// Marker bits of a field.
enum FieldMarker : uint32_t {
    NoMarkers = 0,
    NonSerializedMarker = 1u << 0,   // never written or read by serializers
    SerializeFieldMarker = 1u << 1,  // a non-public field that serializers still handle
    TableColumnMarker = 1u << 2,     // carries a table column attribute (name in Field::ColumnName())
    KeyColumnMarker = 1u << 3,       // a key column of its table (implies TableColumnMarker)
};

// Options given when a field is registered; combine with '|':
//   .Field("m_Count", &T::m_Count, engine::Private | engine::SerializeField)
//   .Field("stageId", &T::stageId, engine::KeyColumn())
struct FieldOptions {
    FieldAccess access = FieldAccess::Public;  // declared access of the member
    uint32_t markers = NoMarkers;              // FieldMarker bits
    std::string column;                        // table column name ("" = the field's own name)
};

FieldOptions operator|(FieldOptions a, const FieldOptions& b);

inline const FieldOptions Public{FieldAccess::Public, NoMarkers, {}};
inline const FieldOptions Protected{FieldAccess::Protected, NoMarkers, {}};
inline const FieldOptions Private{FieldAccess::Private, NoMarkers, {}};
inline const FieldOptions NonSerialized{FieldAccess::Public, NonSerializedMarker, {}};
inline const FieldOptions SerializeField{FieldAccess::Public, SerializeFieldMarker, {}};
// A table column attribute; a non-empty name replaces the field's name as column name.
FieldOptions Column(std::string name = {});
// A key column attribute (a column attribute too), with an optional column name.
FieldOptions KeyColumn(std::string name = {});

class Field {
public:
    using Accessor = std::function<void*(void*)>;  // instance -> field address

    Field(std::string name, const Type* type, const Type* declaringType, bool isStatic,
          FieldOptions options, Accessor accessor);

    const std::string& Name() const { return m_Name; }
    const Type* FieldType() const { return m_Type; }
    const Type* DeclaringType() const { return m_DeclaringType; }
    FieldAccess Access() const { return m_Access; }
    bool IsPublic() const { return m_Access == FieldAccess::Public; }
    bool IsPrivate() const { return m_Access == FieldAccess::Private; }
    bool IsStatic() const { return m_Static; }
    uint32_t Markers() const { return m_Markers; }
    bool Has(FieldMarker marker) const { return (m_Markers & marker) != 0; }
    bool IsNonSerialized() const { return Has(NonSerializedMarker); }
    bool IsSerializeField() const { return Has(SerializeFieldMarker); }
    bool HasColumn() const { return Has(TableColumnMarker); }
    bool IsKeyColumn() const { return Has(KeyColumnMarker); }
    // The column attribute's name; empty when none was given.
    const std::string& ColumnName() const { return m_Column; }

    // Address of the field inside an instance of the type this field list
    // came from (ignored for static fields).
    void* Address(void* instance) const { return m_Accessor(instance); }
    const void* Address(const void* instance) const { return m_Accessor(const_cast<void*>(instance)); }

    // Type-erased copy of the value (std::any holding the field's C++ type).
    std::any Get(const void* instance) const;
    // Stores a value held as the field's exact C++ type; anything else is an
    // InvalidCastException and leaves the field unchanged.
    void Set(void* instance, const std::any& value) const;

    // This field as seen from a derived type: `upcast` turns a derived
    // instance into an instance of the type this field was listed for.
    Field Rebased(const std::function<void*(void*)>& upcast) const;

private:
    std::string m_Name;              // member name as written in code
    const Type* m_Type;              // declared type
    const Type* m_DeclaringType;     // type whose registration listed it
    FieldAccess m_Access;            // public, protected or private
    bool m_Static;                   // a class-wide field; the instance is ignored
    uint32_t m_Markers;              // FieldMarker bits
    std::string m_Column;            // table column name from the column attribute
    Accessor m_Accessor;             // instance -> address
};

}  // namespace engine
