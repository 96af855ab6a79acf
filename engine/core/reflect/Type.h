#pragma once
// engine::Type — one entry of the reflection registry.
//
// A Type describes a C++ type to the code that reads and writes objects by
// description: scene loading, JSON mapping, table serializers, packed rows
// and calls by name. It is built once, by TypeOf<T>() (engine/core/
// Reflection.h), from the type's registration function, and never changes
// afterwards. All operations take type-erased addresses (void*) of values
// of exactly this type; readers switch on Kind() and, for scalar kinds, may
// cast the address to the C++ type the kind names (engine/core/TypeKind.h).

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/reflect/TypeField.h"
#include "engine/core/reflect/TypeKind.h"
#include "engine/core/reflect/TypeMethod.h"

namespace engine {

class Object;
class BoundEventBase;
class Reflection;
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;
template <class T>
struct TypeDescriber;

// One named value of an enumeration, in declaration order.
struct EnumValue {
    std::string name;  // value name as declared
    int64_t value;     // the value (unsigned enumerations keep their bit pattern)
};

namespace detail {

// The type-erased operations of a type; each is null where it does not apply.
struct TypeOps {
    void* (*create)() = nullptr;                       // new T()
    void (*destroy)(void*) = nullptr;                  // delete (T*)
    std::shared_ptr<void> (*createShared)() = nullptr; // std::make_shared<T>()
    void (*copy)(void*, const void*) = nullptr;        // *dst = *src
    std::any (*toAny)(const void*) = nullptr;          // std::any(*src)
    bool (*fromAny)(void*, const std::any&) = nullptr; // *dst = any_cast<T>, false on mismatch
    Object* (*toObject)(void*) = nullptr;              // (Object*)(T*)
    void* (*fromObject)(Object*) = nullptr;            // dynamic_cast<T*>
    int64_t (*readInteger)(const void*) = nullptr;     // integers, bool, char16, enums
    void (*writeInteger)(void*, int64_t) = nullptr;
    // Array and List
    size_t (*count)(const void*) = nullptr;
    void* (*element)(void*, size_t) = nullptr;
    void* (*addDefault)(void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    // NullableList
    bool (*isNull)(const void*) = nullptr;
    void (*setNull)(void*) = nullptr;
    // SharedRecord
    void* (*pointee)(const void*) = nullptr;
    std::shared_ptr<void> (*getShared)(const void*) = nullptr;
    void (*setShared)(void*, std::shared_ptr<void>) = nullptr;
    const std::type_info* (*dynamicType)(const void*) = nullptr;  // run-time type of the pointee
    void* (*dynamicPointee)(const void*) = nullptr;               // most-derived address of the pointee
    // ObjectRef
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;
    // BoundEvent
    BoundEventBase* (*boundEvent)(void*) = nullptr;
};

// Up-cast from an instance of a type to one of its bases or interfaces.
struct Upcast {
    const Type* target;     // base or interface
    void* (*cast)(void*);   // instance of the derived type -> instance of target
};

}  // namespace detail

class Type {
public:
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    // --- identity -------------------------------------------------------
    // Qualified C++ name with "::" ("Zestrun::Unit", "engine::Transform",
    // "Inventory"); containers and scalars get descriptive names
    // ("int32", "List<int32>", "Ref<engine::Transform>").
    const std::string& FullName() const { return m_FullName; }
    // The further full names it is found by, as registered.
    const std::vector<std::string>& OtherNames() const { return m_OtherNames; }
    const std::string& ShortName() const { return m_ShortName; }  // without namespace
    const std::string& Namespace() const { return m_Namespace; }  // "" for the global namespace
    TypeKind Kind() const { return m_Kind; }
    // Registration order, unique per type: a stable order for unrelated types.
    int Id() const { return m_Id; }
    size_t Size() const { return m_Size; }
    const std::type_info& CppType() const { return *m_CppType; }

    // --- hierarchy ------------------------------------------------------
    const Type* Base() const { return m_Base; }
    // Interfaces listed by this type's own registration.
    const std::vector<const Type*>& Interfaces() const { return m_Interfaces; }
    // True for this type itself and for every base up the chain.
    bool DerivesFrom(const Type* other) const;
    // True when this type, a base, or an interface listed on either
    // implements `iface` (interfaces may list base interfaces).
    bool Implements(const Type* iface) const;
    // DerivesFrom or Implements.
    bool IsAssignableTo(const Type* other) const;
    // Address of the `target` part of an instance of this type (target is
    // this type, a base or an interface); null when unrelated.
    void* CastTo(void* instance, const Type* target) const;
    bool IsObjectType() const { return m_Kind == TypeKind::Class; }  // derives from engine::Object
    bool IsSerializable() const { return m_Serializable; }            // marked serializable
    bool IsAbstract() const { return m_Abstract; }

    // --- construction ---------------------------------------------------
    bool CanCreate() const { return m_Ops.create != nullptr; }
    // A new default-constructed instance; free it with Destroy. Throws
    // NotSupportedException for abstract types and types without a
    // parameterless constructor.
    void* Create() const;
    void Destroy(void* instance) const;
    std::shared_ptr<void> CreateShared() const;
    // Object types: a new default-constructed engine object.
    std::unique_ptr<Object> CreateObject() const;
    // Restores the value's own invariants after a reader set its fields one
    // by one (a curve sorts its keys); nothing for most types.
    void Settle(void* value) const {
        if (m_Settle) m_Settle(value);
    }
    bool CanCopy() const { return m_Ops.copy != nullptr; }
    void Copy(void* dst, const void* src) const;

    // --- values ---------------------------------------------------------
    std::any ToAny(const void* value) const;
    // False (value unchanged) when `any` does not hold exactly this type.
    bool FromAny(void* value, const std::any& any) const;
    // Integers, bool, char16 and enumerations as a 64-bit integer.
    bool IsIntegerLike() const { return m_Ops.readInteger != nullptr; }
    int64_t ReadInteger(const void* value) const;
    void WriteInteger(void* value, int64_t v) const;  // truncates to the width

    // --- engine objects -------------------------------------------------
    // This type's view of an engine object, or null when the object is not of it.
    void* FromObject(Object* object) const;
    Object* ToObject(void* instance) const;

    // --- fields ---------------------------------------------------------
    // Fields of this type's own registration, in declaration order.
    const std::vector<Field>& Fields() const { return m_Fields; }
    // Inherited then own fields: the base-most type's first, each type's in
    // declaration order; accessors take an instance of this type.
    const std::vector<Field>& AllFields() const { return m_AllFields; }
    // The field of that exact name (own fields hide inherited ones), or null.
    const Field* FindField(std::string_view name) const;

    // --- methods --------------------------------------------------------
    const std::vector<Method>& Methods() const { return m_Methods; }
    // The method of that name taking that argument kind, searched from
    // this type up through its bases; null when none.
    const Method* FindMethod(std::string_view name, ArgKind arg) const;
    // The same, and for a Value argument the form whose parameter is of
    // exactly `argType` (a null argType takes the first Value form).
    const Method* FindMethod(std::string_view name, ArgKind arg, const Type* argType) const;
    // Every form of that name (any argument), derived types first.
    std::vector<const Method*> FindMethods(std::string_view name) const;

    // --- element types --------------------------------------------------
    // Array, List, NullableList: the element type; SharedRecord: the record type;
    // ObjectRef: the referenced object type; Enum: the underlying integer type.
    const Type* ElementType() const { return m_Element; }
    // Array: its fixed length.
    size_t FixedLength() const { return m_FixedLength; }

    // --- containers (Array, List, NullableList) ----------------------------
    // A null NullableList counts no elements; AddDefault, Add and
    // CreateWithLength make it a list first.
    bool IsContainer() const { return m_Ops.count != nullptr; }
    // NullableList: whether it is null (absent); other kinds are never null.
    bool IsNull(const void* container) const;
    // NullableList only: makes it null.
    void SetNull(void* container) const;
    size_t Count(const void* container) const;
    void* Element(void* container, size_t index) const;  // out of range: ArgumentOutOfRangeException
    const void* Element(const void* container, size_t index) const;
    // Appends a default element and returns its address (lists only).
    void* AddDefault(void* container) const;
    // Appends a copy of `element` (of ElementType()).
    void Add(void* container, const void* element) const;
    // "Create with length": the container holds `length` default elements
    // afterwards. An Array accepts only its fixed length.
    void CreateWithLength(void* container, size_t length) const;
    void SetElement(void* container, size_t index, const void* element) const;
    template <class F>
    void ForEach(const void* container, F&& visit) const {
        const size_t n = Count(container);
        for (size_t i = 0; i < n; ++i) visit(Element(container, i));
    }

    // --- shared records ---------------------------------------------------
    // The record a shared pointer holds, or null.
    void* Pointee(const void* holder) const;
    std::shared_ptr<void> GetShared(const void* holder) const;
    // Stores a pointer to an ElementType() record (or null); the caller vouches for its type.
    void SetShared(void* holder, std::shared_ptr<void> record) const;
    // Replaces the held record with a new default one and returns it.
    void* ResetToNew(void* holder) const;
    // The registered run-time type of the held record (its dynamic type when
    // the record class is polymorphic), or null when empty.
    const Type* PointeeType(const void* holder) const;
    // The address of the held record as a PointeeType() instance (for a
    // derived record held through its base, the whole derived object).
    void* DynamicPointee(const void* holder) const;

    // --- object references ------------------------------------------------
    Object* GetReference(const void* holder) const;
    // False (holder unchanged) when the object is not of ElementType().
    bool SetReference(void* holder, Object* object) const;

    // --- bound events -----------------------------------------------------
    BoundEventBase* AsBoundEvent(void* holder) const;

    // --- enumerations -----------------------------------------------------
    const std::vector<EnumValue>& EnumValues() const { return m_EnumValues; }
    bool IsFlags() const { return m_Flags; }
    // The name of a value; for flag enumerations a combination reads
    // "A, B" (ascending values). A value without a name is its number.
    std::string EnumName(int64_t value) const;
    // A name, a comma-separated combination of names, or an integer text.
    // Case is compared exactly unless `ignoreCase` (ASCII letters).
    bool ParseEnum(std::string_view text, int64_t& value, bool ignoreCase = false) const;
    // The value of exactly one declared name, or false.
    bool FindEnumValue(std::string_view name, int64_t& value, bool ignoreCase = false) const;

private:
    friend class Reflection;
    template <class T>
    friend class TypeBuilder;
    template <class E>
    friend class EnumBuilder;
    template <class T>
    friend struct TypeDescriber;

    Type() = default;
    void RequireOp(bool op, const char* what) const;

    std::string m_FullName;                 // qualified name
    std::vector<std::string> m_OtherNames;  // further full names it is found by (TypeBuilder::AlsoNamed)
    std::string m_ShortName;                // name without namespace
    std::string m_Namespace;                // namespace ("" = global)
    TypeKind m_Kind = TypeKind::Record;     // what it is
    int m_Id = 0;                           // registration order
    size_t m_Size = 0;                      // sizeof
    const std::type_info* m_CppType = nullptr;
    const Type* m_Base = nullptr;           // base class, null at the root
    void* (*m_ToBase)(void*) = nullptr;     // derived instance -> base instance
    std::vector<const Type*> m_Interfaces;  // listed interfaces
    std::vector<detail::Upcast> m_InterfaceCasts;  // same order as m_Interfaces
    bool m_Serializable = false;            // marked serializable
    bool m_Abstract = false;                // cannot be constructed
    bool m_Polymorphic = false;             // has virtual functions (typeid gives the dynamic type)
    std::vector<Field> m_Fields;            // own fields
    std::vector<Field> m_AllFields;         // inherited and own, filled when the registration completes
    std::vector<Method> m_Methods;          // own methods
    const Type* m_Element = nullptr;        // element / pointee / referenced / underlying type
    size_t m_FixedLength = 0;               // Array length
    std::vector<EnumValue> m_EnumValues;    // declared values in order
    bool m_Flags = false;                   // flag enumeration
    bool m_Complete = false;                // registration finished
    detail::TypeOps m_Ops;                  // type-erased operations
    std::function<void(void*)> m_Settle;    // restores invariants after field-wise reading, or empty
};

}  // namespace engine
