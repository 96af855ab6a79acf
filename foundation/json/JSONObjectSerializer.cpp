/*
 * Converts C++ values to a JSONObject tree and back, guided by engine::Type and engine::Field
 * descriptors over untyped pointers. ToJSON enters Write, which switches on the kind and recurses,
 * with WriteObject walking a record's fields; createFromJSON enters Read, which uses ReadMembers
 * for records and ReadShared and ReadRecord for shared ones. Reading keeps the identity of shared
 * records through ids: internalIdToJSONTable leads to a definition, internalIdToObjectTable to the
 * object already made for it. traverseForInternalId has to go over the tree before the read if a
 * bare id is to find a definition that stands later in the text. Errors gain one path step per
 * level on their way out.
 */
#include "foundation/json/JSONObjectSerializer.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/time/DateTime.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/Utf16.h"

using engine::Field;
using engine::Type;
using engine::TypeKind;

// A serialization error made by OnException: its message already starts
// with a path step, so the next level joins its own step without a space.
class JSONObjectSerializer::PathError : public SerializationException {
public:
    using SerializationException::SerializationException;
};

namespace {

// Counts one level of the walk and refuses to go deeper than the bound.
class DepthGuard {
public:
    // The level is taken back before the throw because the destructor does not run for an object
    // whose constructor failed; otherwise the serializer's count would stay one too high for later
    // calls. A walk exactly MAX_DEPTH levels deep still passes.
    explicit DepthGuard(int& depth) : m_Depth(depth) {
        if (++m_Depth > JSONObjectSerializer::MAX_DEPTH) {
            --m_Depth;
            throw SerializationException("nested deeper than " + std::to_string(JSONObjectSerializer::MAX_DEPTH) +
                                         " levels");
        }
    }
    ~DepthGuard() { --m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_Depth;  // the serializer's current depth
};

// An absent pointer and an explicit JSON null count as the same thing for the readers.
bool IsNullJson(const JSONObjectPtr& json) { return !json || json->type == JSONObject::Type::NULL_; }

bool Is(const JSONObjectPtr& json, JSONObject::Type kind) { return json && json->type == kind; }

JSONObjectPtr NewNull() { return JSONObject::nullJO(); }

[[noreturn]] void NotA(const char* what) { throw InvalidCastException(std::string("value is not ") + what); }

// The text of a string field of an object, or absent.
std::optional<std::string> NameField(const JSONObjectPtr& json, const char* field) {
    // Anything but an object, and a field that is missing or not a string, gives an absent name,
    // so the creating-type callbacks fall back without an error.
    if (!Is(json, JSONObject::Type::OBJECT)) return std::nullopt;
    JSONObjectPtr value = json->GetField(field);
    if (!Is(value, JSONObject::Type::STRING)) return std::nullopt;
    return value->str();
}

// The number field "__serialRefID" of an object, or null.
JSONObjectPtr IdField(const JSONObjectPtr& json) {
    // An id held as a string is not an id here: only a NUMBER field counts, and only on an object.
    if (!Is(json, JSONObject::Type::OBJECT)) return nullptr;
    JSONObjectPtr value = json->GetField(JSONObjectSerializer::INTERNAL_ID_FIELD);
    return Is(value, JSONObject::Type::NUMBER) ? value : nullptr;
}

// Refuses values outside the 32-bit range instead of cutting them: an unsigned 3000000000 throws,
// while 2147483647 passes.
JSONObjectPtr IntegerNumber(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw OverflowException("Value was either too large or too small for an Int32.");
    return JSONObject::CreateJSONNumber(static_cast<int>(v));
}

// Picks the parser by T, so T has to be the exact C++ type that out points to; a wider one would
// write past the field.
template <class T>
void StoreInteger(const std::string& text, void* out) {
    *static_cast<T*>(out) = NumberText::ParseInteger<T>(text);
}

// Types are compared by descriptor address, not by name, so this relies on one Type object per C++
// type.
bool IsListedEngineValue(const Type& t) {
    static const Type* const kListed[] = {
        engine::TypeOf<engine::Vector2>(), engine::TypeOf<engine::Vector3>(), engine::TypeOf<engine::Vector4>(),
        engine::TypeOf<engine::Quaternion>(), engine::TypeOf<engine::Bounds>(), engine::TypeOf<engine::Color>(),
        engine::TypeOf<engine::Rect>()};
    for (const Type* l : kListed)
        if (l == &t) return true;
    return false;
}

}  // namespace

// By default a new object is what the type's own CreateShared makes, and names found in the JSON
// have no influence on the type.
JSONObjectSerializer::JSONObjectSerializer()
    : creatorCallback([](const Type& t) { return t.CreateShared(); }), creatingTypeCallback(&defaultCreatingType) {}

// --- callbacks and decisions ---------------------------------------------------------

const Type* JSONObjectSerializer::defaultCreatingType(const Type& declared, const std::optional<std::string>&) {
    return &declared;
}

// Lets the JSON pick a derived type, but only within the declared hierarchy: an absent name, an
// unknown one, or one of a type that does not derive from the declared type gives the declared
// type.
const Type* JSONObjectSerializer::originalCreatingType(const Type& declared, const std::optional<std::string>& name) {
    if (!name) return &declared;
    const Type* named = engine::Reflection::FindType(*name);
    return named && named->DerivesFrom(&declared) ? named : &declared;
}

// Builds the path from the inside out. An error "value is not a number" at element 2 first becomes
// "[2] value is not a number"; the next level sees a PathError and puts its step straight in
// front, giving ".items[2] value is not a number". The caught exception travels along as the
// cause.
void JSONObjectSerializer::OnExceptionRethrow(const std::string& sourceField, std::exception_ptr ex) {
    std::string message;
    bool isPath = false;
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        message = e.what();
        isPath = dynamic_cast<const PathError*>(&e) != nullptr;
    } catch (...) {
        message = "unknown error";
    }
    throw PathError(sourceField + (isPath ? "" : " ") + message, ex);
}

void JSONObjectSerializer::OnException(const std::string& sourceField, std::exception_ptr ex) {
    OnExceptionRethrow(sourceField, ex);
}

// Brings the number to 64 bits and keeps the low 32, so 4294967297 and 1 are the same id. Writing
// and looking up ids must both go through here, or the table keys would not match.
int32_t JSONObjectSerializer::ReferenceId(const JSONObject& number) {
    const double d = number.n();
    if (!std::isfinite(d)) return 0;
    int64_t v;
    // The limit is 2^63, one more than the largest int64_t, and casting a double outside the range
    // is undefined behavior, so both ends are clamped before the cast. NaN and the infinities have
    // already left with id 0.
    if (d >= 9.2233720368547758e18)
        v = std::numeric_limits<int64_t>::max();
    else if (d <= -9.2233720368547758e18)
        v = std::numeric_limits<int64_t>::min();
    else
        v = static_cast<int64_t>(d);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));  // the low 32 bits
}

// Looks for an existing object in a fixed order: a bare number in the id table, then the external
// resolver, then the id field of an object. isDefinition is changed to false only for a number, or
// by the resolver; an object found through its id field therefore still counts as a definition,
// and ReadRecord fills it from this JSON.
JSONObjectSerializer::Reference JSONObjectSerializer::resolveReference(const Type& fieldType,
                                                                       const JSONObjectPtr& json, bool& isDefinition) {
    if (Is(json, JSONObject::Type::NUMBER)) {
        isDefinition = false;
        auto it = internalIdToObjectTable.find(ReferenceId(*json));
        if (it != internalIdToObjectTable.end()) return it->second;
    }
    if (resolveExternalReference) {
        Reference r = resolveExternalReference(fieldType, json, isDefinition);
        if (r.object) return r;
    }
    if (JSONObjectPtr id = IdField(json)) {
        auto it = internalIdToObjectTable.find(ReferenceId(*id));
        if (it != internalIdToObjectTable.end()) return it->second;
    }
    return {};
}

void JSONObjectSerializer::registerReference(const JSONObjectPtr& json, const Reference& object) {
    auto record = [&](int32_t id) {
        // The first object recorded for an id stays: emplace does nothing for a known id, and the
        // reverse table is written only when the insertion happened, so registering the same pair
        // again is harmless.
        if (internalIdToObjectTable.emplace(id, object).second) objectToInternalIdTable[object.object.get()] = id;
    };
    if (Is(json, JSONObject::Type::NUMBER)) record(ReferenceId(*json));
    if (JSONObjectPtr id = IdField(json)) record(ReferenceId(*id));
    if (registerExternalReference) registerExternalReference(json, object);
}

// The non-serialized mark wins over everything else; a non-public field needs its explicit mark,
// and after that the field's type must take part as well.
bool JSONObjectSerializer::IsSerializeField(const Field& f) {
    if (f.IsNonSerialized()) return false;
    if (!f.IsPublic() && !f.IsSerializeField()) return false;
    return IsSerializeType(*f.FieldType());
}

bool JSONObjectSerializer::IsSerializeType(const Type& t) {
    switch (t.Kind()) {
    case TypeKind::Array: return IsSerializeType(*t.ElementType());
    case TypeKind::List:
    case TypeKind::NullableList: return IsSerializeCollectionAndElement(t);
    // Asks only whether the pointee type is serializable and does not go into its fields, so a
    // record type that links to itself cannot make this check recurse.
    case TypeKind::SharedRecord: return t.ElementType()->IsSerializable();
    case TypeKind::String:
    case TypeKind::Text:
    case TypeKind::Interface: return true;
    case TypeKind::Record: return t.IsSerializable();
    case TypeKind::EngineValue: return t.IsSerializable() || IsListedEngineValue(t);
    case TypeKind::Class:
    case TypeKind::ObjectRef:
    case TypeKind::BoundEvent: return false;
    default: return true;  // booleans, characters, numbers, enumerations, date-times
    }
}

bool JSONObjectSerializer::IsSerializeCollectionClass(const Type& t) {
    return t.Kind() == TypeKind::List || t.Kind() == TypeKind::NullableList;
}

bool JSONObjectSerializer::IsSerializeCollectionAndElement(const Type& t) {
    return IsSerializeCollectionClass(t) && IsSerializeType(*t.ElementType());
}

// --- ids ----------------------------------------------------------------------------------

void JSONObjectSerializer::traverseForInternalId(const JSONObjectPtr& sourceJSON) {
    std::vector<JSONObjectPtr> stack{sourceJSON};  // depth first, in document order
    while (!stack.empty()) {
        JSONObjectPtr json = std::move(stack.back());
        stack.pop_back();
        if (!json) continue;
        if (json->type != JSONObject::Type::OBJECT && json->type != JSONObject::Type::ARRAY) continue;
        // With duplicate ids the first definition in document order is kept, since emplace leaves
        // an existing entry alone.
        if (JSONObjectPtr id = IdField(json)) internalIdToJSONTable.emplace(ReferenceId(*id), json);
        // Children are pushed last to first so that the first one is popped next; this is what
        // makes "first definition" mean first in the document.
        if (const JSONList* children = json->list())
            for (auto it = children->rbegin(); it != children->rend(); ++it) stack.push_back(*it);
    }
}

// --- writing ----------------------------------------------------------------------------------

JSONObjectPtr JSONObjectSerializer::ToJSON(const Type& type, const void* sourceData) {
    // The path holds only the records open in this call, so writing the same record in a later
    // call is no cycle.
    m_WritePath.clear();
    return Write(type, sourceData);
}

// Dispatches on the kind and reads value as that kind's C++ type, so type must describe exactly
// what value points to. A null pointer gives JSON null whatever the type.
JSONObjectPtr JSONObjectSerializer::Write(const Type& type, const void* value) {
    DepthGuard depth(m_Depth);
    if (!value) return NewNull();
    switch (type.Kind()) {
    case TypeKind::Enum: {
        const Type& u = *type.ElementType();
        // An unsigned 64-bit enumeration is read directly, because a value of 2^63 or more would
        // come out negative through the signed ReadInteger result.
        if (u.Kind() == TypeKind::UInt64) {
            const uint64_t v = *static_cast<const uint64_t*>(value);
            return JSONObject::CreateJSONNumber(static_cast<double>(v), NumberText::FormatUnsigned(v));
        }
        const int64_t v = type.ReadInteger(value);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return JSONObject::CreateJSONNumber(static_cast<int>(v));
        // The text goes along as the token since a double holds only 53 bits exactly:
        // 9007199254740993 would round to 9007199254740992, while the token keeps every digit.
        return JSONObject::CreateJSONNumber(static_cast<double>(v), NumberText::FormatInteger(v));
    }
    case TypeKind::Bool: return JSONObject::CreateJSONBool(*static_cast<const bool*>(value));
    case TypeKind::Char16:
        return JSONObject::CreateJSONString(Utf16::FromUtf16(std::u16string_view(static_cast<const char16_t*>(value), 1)));
    case TypeKind::Int8: case TypeKind::UInt8: case TypeKind::Int16: case TypeKind::UInt16:
    case TypeKind::Int32: case TypeKind::UInt32: case TypeKind::Int64:
        // Unlike enumerations, plain integers have no wide form: a value outside the 32-bit range
        // ends in an OverflowException.
        return IntegerNumber(type.ReadInteger(value));
    case TypeKind::UInt64: {
        const uint64_t v = *static_cast<const uint64_t*>(value);
        // The comparison is made unsigned, before any narrowing, so a huge value cannot turn
        // negative and slip under the limit.
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw OverflowException("Value was either too large or too small for an Int32.");
        return JSONObject::CreateJSONNumber(static_cast<int>(v));
    }
    case TypeKind::Float: {
        const float f = *static_cast<const float*>(value);
        // A non-finite value gets no token, so the printer writes it as null.
        return std::isfinite(f) ? JSONObject::CreateJSONNumber(f, NumberText::FormatFloat(f))
                                : JSONObject::CreateJSONNumber(f);
    }
    case TypeKind::Double: {
        const double d = *static_cast<const double*>(value);
        return std::isfinite(d) ? JSONObject::CreateJSONNumber(d, NumberText::FormatDouble(d))
                                : JSONObject::CreateJSONNumber(d);
    }
    case TypeKind::DateTime: return JSONObject::CreateJSONString(static_cast<const engine::DateTime*>(value)->ToString("o"));
    case TypeKind::String: return JSONObject::CreateJSONString(*static_cast<const std::string*>(value));
    case TypeKind::Text: {
        const auto& t = *static_cast<const engine::Text*>(value);
        // An absent text becomes null and an empty one stays an empty string, so Read can tell
        // them apart again.
        return t ? JSONObject::CreateJSONString(*t) : NewNull();
    }
    case TypeKind::Array:
    case TypeKind::List:
    case TypeKind::NullableList: {
        if (type.IsNull(value)) return NewNull();
        if (type.Kind() != TypeKind::Array && !IsSerializeCollectionAndElement(type))
            return JSONObject::CreateJSONObject();  // a collection of what does not take part: no fields
        JSONObjectPtr array = JSONObject::CreateJSONArray();
        const Type& element = *type.ElementType();
        const size_t n = type.Count(value);
        for (size_t i = 0; i < n; ++i) {
            try {
                array->Add(Write(element, type.Element(value, i)));
            } catch (...) {
                // Puts the element's index into the error path, for example "[3]"; the enclosing
                // field adds its own name in front.
                OnException("[" + std::to_string(i) + "]", std::current_exception());
            }
        }
        return array;
    }
    case TypeKind::Record:
    case TypeKind::EngineValue: return WriteObject(type, value);
    case TypeKind::SharedRecord: {
        // The record is written by the type PointeeType reports for the object itself, not by the
        // declared type of the link, so fields added by a derived type appear too.
        const void* record = type.DynamicPointee(value);
        const Type* recordType = type.PointeeType(value);
        if (!record || !recordType) return NewNull();
        // Only records still open above this one count as a cycle. A record linked from two
        // sibling fields is legal and is written out in full both times.
        for (const void* onPath : m_WritePath)
            if (onPath == record) throw SerializationException("the object is already on its own path (a cycle)");
        m_WritePath.push_back(record);
        try {
            JSONObjectPtr out = WriteObject(*recordType, record);
            m_WritePath.pop_back();
            return out;
        } catch (...) {
            // The path has to shrink on failure as well; a leftover entry would make a later
            // sibling link to this record look like a cycle.
            m_WritePath.pop_back();
            throw;
        }
    }
    default: throw InvalidCastException("Cannot deserialize from type " + type.FullName());
    }
}

// Fields come out in the order of AllFields, filtered by the same test as in ReadMembers, so both
// directions agree on which fields exist.
JSONObjectPtr JSONObjectSerializer::WriteObject(const Type& type, const void* record) {
    JSONObjectPtr object = JSONObject::CreateJSONObject();
    for (const Field& f : type.AllFields()) {
        if (f.IsStatic() || !IsSerializeField(f)) continue;
        try {
            object->AddField(f.Name(), Write(*f.FieldType(), f.Address(record)));
        } catch (...) {
            OnException("." + f.Name(), std::current_exception());
        }
    }
    return object;
}

// --- reading ----------------------------------------------------------------------------------

void JSONObjectSerializer::createFromJSON(const Type& targetType, const JSONObjectPtr& sourceJSON, void* out) {
    // m_Filled is non-null exactly while an outer call is reading, so it also serves as the
    // re-entry flag.
    if (m_Filled) {  // called again from inside a read: the outer read answers for the records
        Read(targetType, sourceJSON, out);
        return;
    }
    std::vector<Reference> filled;
    m_Filled = &filled;
    try {
        Read(targetType, sourceJSON, out);
    } catch (...) {
        // The pointer refers to a local vector, so it is cleared on this path too before the
        // exception leaves; otherwise the next call would take itself for a nested one and use a
        // dead vector.
        m_Filled = nullptr;
        // The records filled so far may refer to each other: their links go,
        // and so do the tables' entries for them, so nothing keeps them.
        std::unordered_set<const void*> gone;
        for (const Reference& ref : filled) {
            // The walk is shallow on purpose: every record filled by this read has its own entry
            // in the list, and records that were only referred to must keep their links.
            UnlinkWalk(*ref.type, ref.object.get(), false);
            gone.insert(ref.object.get());
        }
        // The entries are matched by address. That works because "filled" still owns the records
        // here, so none of these addresses can have been reused.
        std::erase_if(internalIdToObjectTable, [&](const auto& e) { return gone.count(e.second.object.get()) > 0; });
        std::erase_if(objectToInternalIdTable, [&](const auto& e) { return gone.count(e.first) > 0; });
        throw;
    }
    m_Filled = nullptr;
}

// Cuts the links in value and in everything reachable from it, so that records which own each
// other in a ring can be released.
void JSONObjectSerializer::Unlink(const Type& type, void* value) { UnlinkWalk(type, value, true); }

// Walks with its own stack instead of recursion, so a long chain of links does not use up the call
// stack. With deep set it follows each link before cutting it; without it only the links held
// directly in value, its nested records and its lists are cut.
void JSONObjectSerializer::UnlinkWalk(const Type& type, void* value, bool deep) {
    std::vector<std::pair<const Type*, void*>> pending{{&type, value}};
    // The pending list holds raw addresses into these records. Cutting a link may drop the last
    // owner, and without this vector a later step would touch freed memory.
    std::vector<std::shared_ptr<void>> held;  // reached records, alive until the walk ends
    std::unordered_set<const void*> seen;
    while (!pending.empty()) {
        auto [t, v] = pending.back();
        pending.pop_back();
        switch (t->Kind()) {
        case TypeKind::SharedRecord: {
            std::shared_ptr<void> record = t->GetShared(v);
            if (!record) break;
            if (deep) {
                const Type* pointee = t->PointeeType(v);
                void* whole = t->DynamicPointee(v);
                // This must come before SetShared below, which empties the link the two addresses
                // are taken from. The set keeps a record reached over two links from being walked
                // twice.
                if (pointee && whole && seen.insert(whole).second) pending.emplace_back(pointee, whole);
            }
            held.push_back(std::move(record));
            t->SetShared(v, nullptr);
            break;
        }
        case TypeKind::Record:
        case TypeKind::EngineValue:
            // Takes all non-static fields, including those the serializer skips, because a link in
            // a skipped field can close a ring just as well.
            for (const Field& f : t->AllFields())
                if (!f.IsStatic()) pending.emplace_back(f.FieldType(), f.Address(v));
            break;
        case TypeKind::Array:
        case TypeKind::List:
        case TypeKind::NullableList: {
            const size_t n = t->Count(v);
            for (size_t i = 0; i < n; ++i) pending.emplace_back(t->ElementType(), t->Element(v, i));
            break;
        }
        default: break;
        }
    }
}

// Writes the value into out, which must already hold a live object of the type. Scalars and texts
// are stored directly; lists and plain records are built aside and copied at the end, so a failure
// inside one leaves its old value in place. A mismatch in JSON type throws and is never converted.
void JSONObjectSerializer::Read(const Type& type, const JSONObjectPtr& json, void* out) {
    DepthGuard depth(m_Depth);
    const TypeKind k = type.Kind();
    const bool isNull = IsNullJson(json);
    // Parses from the number's source text rather than its double, so a 64-bit integer such as
    // 9007199254740993 arrives with all its digits.
    auto numberText = [&]() -> std::string {
        if (!Is(json, JSONObject::Type::NUMBER)) NotA("a number");
        return json->str().value_or(std::string());
    };
    switch (k) {
    case TypeKind::Enum:
        if (!Is(json, JSONObject::Type::NUMBER)) NotA("a number");
        type.WriteInteger(out, json->ni());
        return;
    case TypeKind::Bool:
        if (!Is(json, JSONObject::Type::BOOL)) NotA("a boolean");
        *static_cast<bool*>(out) = json->b();
        return;
    case TypeKind::Char16: {
        if (!Is(json, JSONObject::Type::STRING)) NotA("a string");
        // Only the first UTF-16 unit is kept: "abc" gives "a", and a character above U+FFFF gives
        // just its high surrogate.
        const std::u16string units = Utf16::ToUtf16(json->str().value_or(std::string()));
        if (units.empty()) throw FormatException("value is an empty string, not a character");
        *static_cast<char16_t*>(out) = units[0];
        return;
    }
    case TypeKind::Int8: StoreInteger<int8_t>(numberText(), out); return;
    case TypeKind::UInt8: StoreInteger<uint8_t>(numberText(), out); return;
    case TypeKind::Int16: StoreInteger<int16_t>(numberText(), out); return;
    case TypeKind::UInt16: StoreInteger<uint16_t>(numberText(), out); return;
    case TypeKind::Int32: StoreInteger<int32_t>(numberText(), out); return;
    case TypeKind::UInt32: StoreInteger<uint32_t>(numberText(), out); return;
    case TypeKind::Int64: StoreInteger<int64_t>(numberText(), out); return;
    case TypeKind::UInt64: StoreInteger<uint64_t>(numberText(), out); return;
    case TypeKind::Float: *static_cast<float*>(out) = NumberText::ParseFloat(numberText()); return;
    case TypeKind::Double: *static_cast<double*>(out) = NumberText::ParseDouble(numberText()); return;
    case TypeKind::DateTime: {
        if (!Is(json, JSONObject::Type::STRING)) NotA("a string");
        const std::string text = json->str().value_or(std::string());
        engine::DateTime date;
        // The C++ type is checked first because the store below casts out to engine::DateTime;
        // another type of the same kind is refused with the same message as unreadable text.
        if (type.CppType() != typeid(engine::DateTime) || !engine::DateTime::TryParse(text, date))
            throw FormatException("String '" + text + "' was not recognized as a valid DateTime.");
        *static_cast<engine::DateTime*>(out) = date;
        return;
    }
    case TypeKind::String:
        // A plain string has no absent state, so null becomes an empty string; the Text case below
        // keeps the difference by resetting.
        if (isNull) {
            static_cast<std::string*>(out)->clear();
            return;
        }
        if (!Is(json, JSONObject::Type::STRING)) NotA("a string");
        *static_cast<std::string*>(out) = json->str().value_or(std::string());
        return;
    case TypeKind::Text:
        if (isNull) {
            static_cast<engine::Text*>(out)->reset();
            return;
        }
        if (!Is(json, JSONObject::Type::STRING)) NotA("a string");
        *static_cast<engine::Text*>(out) = json->str();
        return;
    default: break;
    }
    if (k == TypeKind::SharedRecord) {
        if (isNull) {
            type.SetShared(out, nullptr);
            return;
        }
        ReadShared(type, json, out);
        return;
    }
    if (k == TypeKind::Array || k == TypeKind::List || k == TypeKind::NullableList) {
        if (isNull) {
            // Only a NullableList can hold null. An Array or List gets the contents of a fresh
            // object from CreateShared, without asking creatorCallback.
            if (k == TypeKind::NullableList) {
                type.SetNull(out);
            } else {
                std::shared_ptr<void> empty = type.CreateShared();  // a list read from null is empty
                type.Copy(out, empty.get());
            }
            return;
        }
        // For a list whose elements do not take part the JSON is not looked at, and out receives
        // what creatorCallback made. This fits Write, which produces an object without fields for
        // such a list, not an array.
        const bool taking = k == TypeKind::Array || IsSerializeCollectionAndElement(type);
        std::shared_ptr<void> fresh = k == TypeKind::Array ? type.CreateShared() : creatorCallback(type);
        if (taking) {
            const JSONList* items = Is(json, JSONObject::Type::ARRAY) ? json->list() : nullptr;
            if (!items) NotA("an array");
            // The full length is set before the loop, so the element addresses handed to Read stay
            // valid while the elements are filled.
            type.CreateWithLength(fresh.get(), items->size());
            const Type& element = *type.ElementType();
            for (size_t i = 0; i < items->size(); ++i) {
                try {
                    Read(element, (*items)[i], type.Element(fresh.get(), i));
                } catch (...) {
                    OnException("[" + std::to_string(i) + "]", std::current_exception());
                }
            }
        }
        type.Copy(out, fresh.get());
        return;
    }
    if (k == TypeKind::Record || k == TypeKind::EngineValue) {
        // A null gives a default record straight from the type; creatorCallback and Settle take
        // part only when there are members to read. Settle comes after ReadMembers so that it sees
        // all fields in place.
        std::shared_ptr<void> fresh = isNull ? type.CreateShared() : creatorCallback(type);
        if (!isNull) {
            ReadMembers(type, json, fresh.get());
            type.Settle(fresh.get());
        }
        type.Copy(out, fresh.get());
        return;
    }
    throw InvalidCastException("Cannot deserialize from type " + type.FullName());
}

// Turns a recorded object into a pointer of the declared type. The declared part may lie at
// another address than the whole object, hence CastTo; the returned pointer shares ownership with
// the whole object, so the record lives as long as either does.
std::shared_ptr<void> JSONObjectSerializer::AsDeclared(const Reference& ref, const Type& declared) const {
    if (!ref.type || !ref.type->DerivesFrom(&declared))
        throw InvalidCastException("the object recorded as " + (ref.type ? ref.type->FullName() : std::string("?")) +
                                   " is not a " + declared.FullName());
    void* part = ref.type->CastTo(ref.object.get(), &declared);
    return std::shared_ptr<void>(ref.object, part);
}

void JSONObjectSerializer::ReadShared(const Type& holderType, const JSONObjectPtr& json, void* out) {
    const Type& declared = *holderType.ElementType();
    const Reference ref = ReadRecord(declared, json);
    holderType.SetShared(out, AsDeclared(ref, declared));
}

// Reads an object of `type` from `source`: a reference, a definition found
// by id, or an object in place.
JSONObjectSerializer::Reference JSONObjectSerializer::ReadRecord(const Type& type, const JSONObjectPtr& source) {
    DepthGuard depth(m_Depth);  // a chain of ids recurses once per id
    // Starts as true because resolveReference touches it only in some cases; an object in place
    // that nobody resolves is a definition.
    bool isDefinition = true;
    Reference ref = resolveReference(type, source, isDefinition);
    if (ref.object) AsDeclared(ref, type);  // an object of an unrelated type is refused before it is filled
    if (!ref.object) {
        // Handles an id that stands before its definition. With field a holding 7 and field b
        // holding the object with "__serialRefID" 7, reading a finds that object in the index,
        // creates and fills the record and registers it under 7; reading b then finds the same
        // record, so both fields share it.
        auto indexed = Is(source, JSONObject::Type::NUMBER) ? internalIdToJSONTable.find(ReferenceId(*source))
                                                             : internalIdToJSONTable.end();
        if (indexed != internalIdToJSONTable.end()) {
            const Type* chosen = creatingTypeCallback(type, NameField(indexed->second, TYPE_NAME_FIELD));
            // The chosen type becomes the declared type of the inner call. That call does the
            // filling, so this one, entered with a bare number, has isDefinition false and does
            // not read members.
            ref = ReadRecord(chosen ? *chosen : type, indexed->second);
        } else {
            // Also reached by a number without an indexed definition: the name is then absent, and
            // a new object is registered but left unfilled. If an object with that id is read
            // later, it fills this same record.
            const Type* chosen = creatingTypeCallback(type, NameField(source, REF_TYPE_NAME_FIELD));
            if (!chosen) chosen = &type;
            ref = Reference{creatorCallback(*chosen), chosen};
        }
    }
    // Registration comes before the members are read, so a field inside the record that refers to
    // its own id gets this object, still partly filled, instead of starting another one.
    registerReference(source, ref);
    if (isDefinition) {
        // Noted before the members are read, so that a record failing halfway is also unlinked by
        // createFromJSON.
        if (m_Filled) m_Filled->push_back(ref);
        // Uses the type recorded with the object, so the fields of a derived type are read even
        // when the link declares its base.
        ReadMembers(*ref.type, source, ref.object.get());
    }
    return ref;
}

void JSONObjectSerializer::ReadMembers(const Type& type, const JSONObjectPtr& json, void* record) {
    const bool isObject = Is(json, JSONObject::Type::OBJECT);
    for (const Field& f : type.AllFields()) {
        if (f.IsStatic() || !IsSerializeField(f)) continue;
        try {
            JSONObjectPtr value = isObject ? json->GetField(f.Name()) : nullptr;
            // A field that is present but has no value reads as null, while a missing one is an
            // error, so the JSON must name every field that takes part; extra names are ignored.
            // JSON that is not an object fails at the first such field, and a type without such
            // fields accepts anything.
            if (!value && (!isObject || !json->HasField(f.Name()))) throw ArgumentException("Field not found");
            Read(*f.FieldType(), value, f.Address(record));
        } catch (...) {
            OnException("." + f.Name(), std::current_exception());
        }
    }
}
