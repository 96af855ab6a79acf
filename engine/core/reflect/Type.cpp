/*
 * Works on values known only by address, using the description held in a Type. Most operations go
 * through m_Ops, a table of function pointers in which a null entry means the type lacks that
 * operation. The entry is tested before the call, and a missing one either throws
 * NotSupportedException or, for queries such as IsNull and FromObject, gives false or null.
 * Hierarchy and method lookups climb the m_Base chain, while containers and shared records hand
 * element work to m_Element, the Type of what they hold. The methods are const: they change the
 * instance or holder passed in, not the description.
 */
#include "engine/core/reflect/Type.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/errors/Exceptions.h"

namespace engine {
namespace {

// The early size test also keeps b[i] in range in the loop. The casts to unsigned char are needed
// because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns a narrower view of the same characters, so the result lives only as long as the caller's
// text. Text of nothing but spaces becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Guards the calls through m_Ops, since calling a null function pointer is undefined. `what`
// completes the message "does not support ...".
void Type::RequireOp(bool op, const char* what) const {
    if (!op) throw NotSupportedException(std::string("type ") + m_FullName + " does not support " + what);
}

// Types are compared by address, which relies on one Type per C++ type. A null `other` gives
// false, because the loop ends before comparing null.
bool Type::DerivesFrom(const Type* other) const {
    for (const Type* t = this; t; t = t->m_Base)
        if (t == other) return true;
    return false;
}

// Interfaces are searched depth first on each level of the base chain, and the recursion follows
// interfaces that list further interfaces.
bool Type::Implements(const Type* iface) const {
    if (!iface) return false;
    for (const Type* t = this; t; t = t->m_Base)
        for (const Type* i : t->m_Interfaces)
            if (i == iface || i->Implements(iface)) return true;
    return false;
}

bool Type::IsAssignableTo(const Type* other) const { return DerivesFrom(other) || Implements(other); }

// Each step applies a registered cast instead of reusing the address, because a base or interface
// part may lie at a different offset within the object. Listed interfaces and the interfaces
// behind them are tried first, then the base repeats the search on its own part.
void* Type::CastTo(void* instance, const Type* target) const {
    if (!instance || !target) return nullptr;
    if (target == this) return instance;
    for (const auto& c : m_InterfaceCasts) {
        if (c.target == target) return c.cast(instance);
        if (void* p = c.target->CastTo(c.cast(instance), target)) return p;
    }
    if (m_Base) return m_Base->CastTo(m_ToBase(instance), target);
    return nullptr;
}

void* Type::Create() const {
    if (!m_Ops.create)
        throw NotSupportedException("type " + m_FullName + " has no parameterless constructor");
    return m_Ops.create();
}

void Type::Destroy(void* instance) const {
    if (instance) m_Ops.destroy(instance);
}

std::shared_ptr<void> Type::CreateShared() const {
    if (!m_Ops.createShared)
        throw NotSupportedException("type " + m_FullName + " has no parameterless constructor");
    return m_Ops.createShared();
}

// Create returns the address of the concrete type, so toObject must convert it to the Object part
// before the unique_ptr takes ownership.
std::unique_ptr<Object> Type::CreateObject() const {
    if (m_Kind != TypeKind::Class) throw NotSupportedException("type " + m_FullName + " is not an engine object type");
    return std::unique_ptr<Object>(m_Ops.toObject(Create()));
}

void Type::Copy(void* dst, const void* src) const {
    RequireOp(m_Ops.copy != nullptr, "copying");
    m_Ops.copy(dst, src);
}

std::any Type::ToAny(const void* value) const {
    RequireOp(m_Ops.toAny != nullptr, "copying into a value");
    return m_Ops.toAny(value);
}

bool Type::FromAny(void* value, const std::any& any) const {
    RequireOp(m_Ops.fromAny != nullptr, "assignment from a value");
    return m_Ops.fromAny(value, any);
}

int64_t Type::ReadInteger(const void* value) const {
    RequireOp(m_Ops.readInteger != nullptr, "integer access");
    return m_Ops.readInteger(value);
}

void Type::WriteInteger(void* value, int64_t v) const {
    RequireOp(m_Ops.writeInteger != nullptr, "integer access");
    m_Ops.writeInteger(value, v);
}

void* Type::FromObject(Object* object) const {
    if (!object || !m_Ops.fromObject) return nullptr;
    return m_Ops.fromObject(object);
}

Object* Type::ToObject(void* instance) const {
    if (!instance || !m_Ops.toObject) return nullptr;
    return m_Ops.toObject(instance);
}

// Searches backwards because m_AllFields holds inherited fields first, so the most derived field
// of a repeated name is found. The pointer refers into m_AllFields and belongs to the Type.
const Field* Type::FindField(std::string_view name) const {
    for (auto it = m_AllFields.rbegin(); it != m_AllFields.rend(); ++it)
        if (it->Name() == name) return &*it;
    return nullptr;
}

const Method* Type::FindMethod(std::string_view name, ArgKind arg) const { return FindMethod(name, arg, nullptr); }

// The nearest type with a match wins, and within one type the form registered first. `argType`
// counts only for ArgKind::Value; for other kinds it is ignored.
const Method* Type::FindMethod(std::string_view name, ArgKind arg, const Type* argType) const {
    const bool byType = arg == ArgKind::Value && argType;
    for (const Type* t = this; t; t = t->m_Base)
        for (const Method& m : t->m_Methods)
            if (m.Argument() == arg && m.Name() == name && (!byType || m.ArgumentType() == argType)) return &m;
    return nullptr;
}

std::vector<const Method*> Type::FindMethods(std::string_view name) const {
    std::vector<const Method*> out;
    for (const Type* t = this; t; t = t->m_Base)
        for (const Method& m : t->m_Methods)
            if (m.Name() == name) out.push_back(&m);
    return out;
}

bool Type::IsNull(const void* container) const { return m_Ops.isNull && m_Ops.isNull(container); }

void Type::SetNull(void* container) const {
    RequireOp(m_Ops.setNull != nullptr, "a null value");
    m_Ops.setNull(container);
}

size_t Type::Count(const void* container) const {
    RequireOp(m_Ops.count != nullptr, "element access");
    return m_Ops.count(container);
}

// Count also rejects types without element access, so the element operation is reached only with a
// valid index.
void* Type::Element(void* container, size_t index) const {
    const size_t n = Count(container);
    if (index >= n)
        throw ArgumentOutOfRangeException("index " + std::to_string(index) + " is outside the " +
                                          std::to_string(n) + " elements of " + m_FullName);
    return m_Ops.element(container, index);
}

const void* Type::Element(const void* container, size_t index) const {
    return Element(const_cast<void*>(container), index);
}

void* Type::AddDefault(void* container) const {
    RequireOp(m_Ops.addDefault != nullptr, "adding elements");
    return m_Ops.addDefault(container);
}

// The slot is default-constructed first and then assigned, so the element type needs both an
// addDefault operation here and a copy operation of its own.
void Type::Add(void* container, const void* element) const {
    void* slot = AddDefault(container);
    m_Element->Copy(slot, element);
}

void Type::CreateWithLength(void* container, size_t length) const {
    RequireOp(m_Ops.resize != nullptr, "creation with a length");
    // An array cannot change its size, so a differing length is refused before the container is
    // touched.
    if (m_Kind == TypeKind::Array && length != m_FixedLength)
        throw ArgumentOutOfRangeException("array " + m_FullName + " has the fixed length " +
                                          std::to_string(m_FixedLength) + ", not " + std::to_string(length));
    m_Ops.resize(container, length);
}

void Type::SetElement(void* container, size_t index, const void* element) const {
    m_Element->Copy(Element(container, index), element);
}

void* Type::Pointee(const void* holder) const {
    RequireOp(m_Ops.pointee != nullptr, "shared records");
    return m_Ops.pointee(holder);
}

std::shared_ptr<void> Type::GetShared(const void* holder) const {
    RequireOp(m_Ops.getShared != nullptr, "shared records");
    return m_Ops.getShared(holder);
}

void Type::SetShared(void* holder, std::shared_ptr<void> record) const {
    RequireOp(m_Ops.setShared != nullptr, "shared records");
    m_Ops.setShared(holder, std::move(record));
}

// The new record is made before the holder is changed, so if CreateShared throws, the old record
// stays in place.
void* Type::ResetToNew(void* holder) const {
    SetShared(holder, m_Element->CreateShared());
    return Pointee(holder);
}

// Falls back to the declared record type when the run-time type is not registered, so a held
// record still gets a usable description.
const Type* Type::PointeeType(const void* holder) const {
    if (!Pointee(holder)) return nullptr;
    if (m_Ops.dynamicType) {
        if (const Type* t = Reflection::FindByCppType(*m_Ops.dynamicType(holder))) return t;
    }
    return m_Element;
}

void* Type::DynamicPointee(const void* holder) const {
    void* p = Pointee(holder);
    if (!p || !m_Ops.dynamicType) return p;
    // Must make the same choice as PointeeType: an unregistered run-time type is described as
    // m_Element, so the address has to stay that of the declared record, not the most-derived one.
    if (!Reflection::FindByCppType(*m_Ops.dynamicType(holder))) return p;
    return m_Ops.dynamicPointee(holder);
}

Object* Type::GetReference(const void* holder) const {
    RequireOp(m_Ops.getRef != nullptr, "object references");
    return m_Ops.getRef(holder);
}

bool Type::SetReference(void* holder, Object* object) const {
    RequireOp(m_Ops.setRef != nullptr, "object references");
    return m_Ops.setRef(holder, object);
}

BoundEventBase* Type::AsBoundEvent(void* holder) const {
    RequireOp(m_Ops.boundEvent != nullptr, "bound listeners");
    return m_Ops.boundEvent(holder);
}

// An exact match comes first, so a named combination or a named zero keeps its own name, and of
// several names for one value the first declared is used.
std::string Type::EnumName(int64_t value) const {
    for (const EnumValue& v : m_EnumValues)
        if (v.value == value) return v.name;
    // Values are stored as signed 64-bit patterns. For an unsigned underlying type, -1 must print
    // as 18446744073709551615.
    const bool isUnsigned = m_Element && !IsSignedIntegerKind(m_Element->Kind());
    auto number = [&] {
        return isUnsigned ? std::to_string(static_cast<uint64_t>(value)) : std::to_string(value);
    };
    if (!m_Flags || value == 0) return number();
    // Take the largest named values first so that a name that covers
    // several bits wins over its parts; print in ascending order.
    std::vector<const EnumValue*> byValue;
    // Zero is left out because (rest & 0) == 0 holds for every value, so its name would join every
    // combination.
    for (const EnumValue& v : m_EnumValues)
        if (v.value != 0) byValue.push_back(&v);
    // Comparing as unsigned puts a value with the top bit set first, not last as a negative
    // number. The stable sort keeps names of equal value in declared order, so the first one
    // claims the bits.
    std::stable_sort(byValue.begin(), byValue.end(), [](const EnumValue* a, const EnumValue* b) {
        return static_cast<uint64_t>(a->value) > static_cast<uint64_t>(b->value);
    });
    uint64_t rest = static_cast<uint64_t>(value);
    std::vector<const EnumValue*> taken;
    for (const EnumValue* v : byValue) {
        const uint64_t bits = static_cast<uint64_t>(v->value);
        // A name is taken only if all its bits are still unclaimed. With A=1, B=2, AB=3 and C=4,
        // the value 7 takes C (rest 3), then AB (rest 0), and B and A no longer match; the result
        // reads "AB, C".
        if ((rest & bits) == bits) {
            taken.push_back(v);
            rest &= ~bits;
        }
    }
    // Bits without a name make the whole value a number: with only A=1 and B=2 declared, 9 gives
    // "9", not "A" and a remainder.
    if (rest != 0) return number();
    std::string out;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (!out.empty()) out += ", ";
        out += (*it)->name;
    }
    return out;
}

// Exact spelling is tried over all values before case is ignored, so with "on" and "On" both
// declared, "On" finds its own value whatever the order. `value` is untouched on failure.
bool Type::FindEnumValue(std::string_view name, int64_t& value, bool ignoreCase) const {
    for (const EnumValue& v : m_EnumValues)
        if (SameName(v.name, name, false)) {
            value = v.value;
            return true;
        }
    if (ignoreCase)
        for (const EnumValue& v : m_EnumValues)
            if (SameName(v.name, name, true)) {
                value = v.value;
                return true;
            }
    return false;
}

// A leading digit or sign selects the number form, otherwise the text is a list of names. `value`
// is written only on success, and a number need not match a declared value.
bool Type::ParseEnum(std::string_view text, int64_t& value, bool ignoreCase) const {
    text = Trim(text);
    if (text.empty()) return false;
    const char c = text.front();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
        // std::from_chars does not accept a leading plus sign, so it is removed here.
        if (c == '+') {
            text.remove_prefix(1);
            // One sign only: "+-1" is not a number.
            if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
        }
        const bool isUnsigned = m_Element && !IsSignedIntegerKind(m_Element->Kind());
        std::from_chars_result r{};
        int64_t v = 0;
        // Unsigned types parse through uint64_t so that the upper half of the range fits:
        // 18446744073709551615 is stored as the pattern -1. Text with a minus sign takes the
        // signed path.
        if (isUnsigned && !text.empty() && text.front() != '-') {
            uint64_t u = 0;
            r = std::from_chars(text.data(), text.data() + text.size(), u);
            v = static_cast<int64_t>(u);
        } else {
            r = std::from_chars(text.data(), text.data() + text.size(), v);
        }
        // Rejects overflow as well as trailing characters, so "12x" and "1, A" both fail.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
        value = v;
        return true;
    }
    int64_t combined = 0;
    while (true) {
        const size_t comma = text.find(',');
        // Without a comma, substr(0, npos) takes all the remaining text. With A=1 and B=2, "A, B"
        // gives part "A" (combined 1), then " B" trimmed to "B" (combined 3). One unknown part
        // fails the whole text.
        const std::string_view part = Trim(text.substr(0, comma));
        int64_t v = 0;
        if (!FindEnumValue(part, v, ignoreCase)) return false;
        combined |= v;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    value = combined;
    return true;
}

}  // namespace engine
