/*
 * Merges registration options into a field's access, markers and column name, then reads and
 * writes its value without knowing the C++ type. Get and Set take the address from the accessor
 * and leave the conversion to the field's Type.
 */
#include "engine/core/reflect/TypeField.h"

#include "engine/core/reflect/Type.h"
#include "engine/core/errors/Exceptions.h"

namespace engine {

FieldOptions operator|(FieldOptions a, const FieldOptions& b) {
    // Public doubles as "not given", so Private | SerializeField stays Private and a later Public
    // cannot undo it. Between two non-public accesses the right one wins.
    if (b.access != FieldAccess::Public) a.access = b.access;
    a.markers |= b.markers;
    if (!b.column.empty()) a.column = b.column;
    return a;
}

FieldOptions Column(std::string name) { return FieldOptions{FieldAccess::Public, TableColumnMarker, std::move(name)}; }

FieldOptions KeyColumn(std::string name) {
    return FieldOptions{FieldAccess::Public, TableColumnMarker | KeyColumnMarker, std::move(name)};
}

Field::Field(std::string name, const Type* type, const Type* declaringType, bool isStatic, FieldOptions options,
             Accessor accessor)
    : m_Name(std::move(name)),
      m_Type(type),
      m_DeclaringType(declaringType),
      m_Access(options.access),
      m_Static(isStatic),
      m_Markers(options.markers),
      m_Column(std::move(options.column)),
      m_Accessor(std::move(accessor)) {}

std::any Field::Get(const void* instance) const { return m_Type->ToAny(Address(instance)); }

void Field::Set(void* instance, const std::any& value) const {
    if (!m_Type->FromAny(Address(instance), value))
        throw InvalidCastException("field " + m_Name + " of type " + m_Type->FullName() +
                                   " cannot take a value of another type");
}

Field Field::Rebased(const std::function<void*(void*)>& upcast) const {
    Field f = *this;
    if (!m_Static) {
        Accessor inner = m_Accessor;
        // The upcast must run first, because the inner accessor expects a base instance. Both
        // callables are captured by value, so the copy doesn't depend on this Field.
        f.m_Accessor = [inner, upcast](void* p) -> void* { return inner(upcast(p)); };
    }
    return f;
}

}  // namespace engine
