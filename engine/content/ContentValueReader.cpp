/*
 * Fills reflected C++ fields from JSON and reports a mistake as a ContentError that names its
 * place. ParseText gives the JSON document; Read picks the conversion by the type's kind and calls
 * itself through ReadFields, arrays and records, while the pointer argument grows by one "/token"
 * per level. Object references and event listeners are checked for form here and queued in
 * m_References and m_Listeners with the address to fill, to be resolved later. Those addresses lie
 * inside the objects being read, so the objects must stay in place until then. A throw leaves
 * fields already written as they are, and the queues may then point into a record that has been
 * freed, so they must not be resolved after a failure.
 */
#include "engine/content/ContentValueReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ContentError.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

using json = nlohmann::json;

namespace {

// 1-based line and column of a byte offset (the reader reports the offset
// just past the failing character).
void LineColumn(const std::string& text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The library's message without its "[json.exception.parse_error.101] " tag
// and, for syntax errors, without its own "at line 1, column 2: " place.
std::string WithoutLibraryPrefix(std::string what) {
    // Calling rfind with position 0 tests for a prefix: it can match at the start and nowhere
    // else.
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

}  // namespace

// Both handlers turn the library's exceptions into ContentError, so a caller has one error type to
// catch for bad text. The parse_error handler must come first, because parse_error derives from
// json::exception and the general handler would take it and lose its byte offset.
json ContentValueReader::ParseText(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        int line = 0, column = 0;
        LineColumn(text, e.byte, line, column);
        throw ContentError(file, line, column, WithoutLibraryPrefix(e.what()));
    } catch (const json::exception& e) {
        // A number too large for a double: the library names the token but
        // not its place; its first occurrence in the text is the place.
        const std::string what = WithoutLibraryPrefix(e.what());
        int line = 1, column = 1;
        // The token lies between the first and the last quote of the message. With a single quote
        // open equals close, and with an empty pair close is open + 1; the test below skips both,
        // so an empty token is not searched for.
        const size_t open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            const size_t at = text.find(what.substr(open + 1, close - open - 1));
            // LineColumn expects an offset just past the character, hence at + 1: a token at index
            // 0 is passed as 1 and gives column 1.
            if (at != std::string::npos) LineColumn(text, at + 1, line, column);
        }
        throw ContentError(file, line, column, what);
    }
}

namespace {

// The one code point of a UTF-8 text, or -1 when it holds another number of
// code points or is not valid UTF-8.
long SingleCodePoint(const std::string& s) {
    if (s.empty()) return -1;
    const auto b0 = static_cast<unsigned char>(s[0]);
    // The high bits of the first byte give the length of the sequence. A continuation byte in
    // first place, or a byte of 0xF8 and up, gives 0 and is refused. The size test on the next
    // line also refuses a text with anything after its first character.
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || s.size() != len) return -1;
    // Keeps the payload bits of the first byte; the loop then appends six bits from each following
    // byte. For the bytes C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 233, which is
    // U+00E9.
    long cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b >> 6) != 0x2) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

// Whether a field takes part in authored content: instance fields that are
// public or marked serialize-field, and not marked non-serialized.
bool IsAuthored(const Field& f) {
    // The non-serialized mark wins: a public field that carries it is still refused.
    return !f.IsStatic() && !f.IsNonSerialized() && (f.IsPublic() || f.IsSerializeField());
}

}  // namespace

// Always throws. Callers depend on that and go straight on to use what they just checked, as
// ReadFields does with the field it looked up, so a version that returned would let them use null
// pointers.
void ContentValueReader::Fail(const std::string& pointer, const std::string& message) const {
    throw ContentError(m_File, pointer, message);
}

// Escapes a key as JSON Pointer does, so that a '/' in the result is always a level separator: key
// "a/b" under "/x" gives "/x/a~1b". CheckDepth counts these separators and would take an unescaped
// slash for another level.
std::string ContentValueReader::Child(const std::string& pointer, const std::string& token) {
    std::string out = pointer + "/";
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// An index is written in digits, so it needs no escaping.
std::string ContentValueReader::Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Gives the wording that follows "found" in the error messages. A number written as 1.0 is stored
// as a float and is called "a number", which explains why it is refused where an integer is
// expected.
std::string ContentValueReader::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "a value";
    }
}

// Writes the fields the object names and leaves the others at the value they had, which is how
// construction defaults survive. The library's default object type sorts its keys, so fields are
// written in key order and not in the order of the file; reading one field must not depend on
// another having been read first. An unknown key is an error, so a misspelt name does not pass
// unnoticed.
void ContentValueReader::ReadFields(const json& fields, const Type* type, void* instance, const std::string& pointer) {
    if (!fields.is_object()) Fail(pointer, "expected an object of fields, found " + Describe(fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string at = Child(pointer, it.key());
        const Field* f = type->FindField(it.key());
        if (!f) Fail(at, "unknown field \"" + it.key() + "\" of " + type->FullName());
        // Told apart from an unknown field, so the author learns that the name is right but the
        // field is closed to content.
        if (!IsAuthored(*f)) Fail(at, "field \"" + it.key() + "\" of " + type->FullName() + " is not serialized");
        Read(it.value(), f->FieldType(), f->Address(instance), at);
    }
}

void ContentValueReader::ReadInteger(const json& value, const Type* type, void* address, const std::string& pointer) {
    // An enumeration takes its range from its underlying integer type, while the write below still
    // goes through the enumeration type itself.
    const TypeKind k = type->Kind() == TypeKind::Enum ? type->ElementType()->Kind() : type->Kind();
    // True for signed and unsigned integers alike; 1.0 fails here although its value is whole.
    if (!value.is_number_integer()) Fail(pointer, "expected an integer, found " + Describe(value));
    // Ranges of each width; unsigned 64-bit values come as number_unsigned.
    struct Range {
        long double lo, hi;
    };
    // The bounds are long double so that negative and unsigned values can be compared with them
    // without a sign conversion. For UInt8 the range is 0 to 255: 300 is above hi and -1 is below
    // lo, so both are refused before anything is written.
    Range r{};
    switch (k) {
        case TypeKind::Int8: r = {-128.0L, 127.0L}; break;
        case TypeKind::UInt8: r = {0.0L, 255.0L}; break;
        case TypeKind::Int16: r = {-32768.0L, 32767.0L}; break;
        case TypeKind::UInt16: r = {0.0L, 65535.0L}; break;
        case TypeKind::Int32: r = {-2147483648.0L, 2147483647.0L}; break;
        case TypeKind::UInt32: r = {0.0L, 4294967295.0L}; break;
        case TypeKind::Int64: r = {-9223372036854775808.0L, 9223372036854775807.0L}; break;
        case TypeKind::UInt64: r = {0.0L, 18446744073709551615.0L}; break;
        default: Fail(pointer, "internal: not an integer kind");
    }
    // An unsigned value must be fetched as uint64_t: read as int64_t, one above
    // 9223372036854775807 would turn negative and be judged as such.
    const long double v = value.is_number_unsigned() ? static_cast<long double>(value.get<uint64_t>())
                                                     : static_cast<long double>(value.get<int64_t>());
    if (v < r.lo || v > r.hi)
        Fail(pointer, "integer " + value.dump() + " is outside the range of " + std::string(TypeKindName(k)));
    // WriteInteger takes int64_t, so a large UInt64 value travels as the same bit pattern:
    // 18446744073709551615 is passed as -1.
    if (value.is_number_unsigned())
        type->WriteInteger(address, static_cast<int64_t>(value.get<uint64_t>()));
    else
        type->WriteInteger(address, value.get<int64_t>());
}

// Read calls this first, which bounds its recursion and so the stack used for deeply nested
// content. The count covers the whole pointer, including the part the first caller passed in, so a
// value that starts deep in the document has fewer levels left.
void ContentValueReader::CheckDepth(const std::string& pointer) const {
    if (std::count(pointer.begin(), pointer.end(), '/') > kMaxDepth)
        Fail(pointer, "nested more than " + std::to_string(kMaxDepth) + " levels deep");
}

// The address must hold a constructed object of the C++ type that belongs to the kind, because the
// casts below are not checked. Plain values are tested before they are assigned, so a refused one
// leaves its field alone; arrays and records are filled step by step and can be left partly
// written.
void ContentValueReader::Read(const json& value, const Type* type, void* address, const std::string& pointer) {
    CheckDepth(pointer);
    switch (type->Kind()) {
        case TypeKind::Bool:
            if (!value.is_boolean()) Fail(pointer, "expected a boolean, found " + Describe(value));
            *static_cast<bool*>(address) = value.get<bool>();
            return;
        case TypeKind::Char16: {
            const long cp = value.is_string() ? SingleCodePoint(value.get<std::string>()) : -1;
            // The field holds one 16-bit unit, so a code point above 0xFFFF, such as U+1F600, is
            // refused, as are the surrogate halves, which are no characters by themselves. A value
            // that is not a string arrives here as -1 and fails the same way.
            if (cp < 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                Fail(pointer, "expected a string of one 16-bit character, found " + Describe(value));
            *static_cast<char16_t*>(address) = static_cast<char16_t>(cp);
            return;
        }
        case TypeKind::Int8:
        case TypeKind::UInt8:
        case TypeKind::Int16:
        case TypeKind::UInt16:
        case TypeKind::Int32:
        case TypeKind::UInt32:
        case TypeKind::Int64:
        case TypeKind::UInt64: ReadInteger(value, type, address, pointer); return;
        case TypeKind::Float: {
            if (!value.is_number()) Fail(pointer, "expected a number, found " + Describe(value));
            const double d = value.get<double>();
            // Tested before the cast, because converting a double beyond float's range is
            // undefined in C++: 1e39 is refused, since the largest float is about 3.4e38. Integers
            // are accepted too, and digits a float cannot hold are rounded off.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                Fail(pointer, "number " + value.dump() + " is outside the range of float");
            *static_cast<float*>(address) = static_cast<float>(d);
            return;
        }
        case TypeKind::Double:
            if (!value.is_number()) Fail(pointer, "expected a number, found " + Describe(value));
            *static_cast<double*>(address) = value.get<double>();
            return;
        case TypeKind::String:
            if (!value.is_string()) Fail(pointer, "expected a string, found " + Describe(value));
            *static_cast<std::string*>(address) = value.get<std::string>();
            return;
        case TypeKind::Text:
            // Null stores "no value", which stays distinct from the empty string "".
            if (value.is_null()) {
                *static_cast<Text*>(address) = std::nullopt;
                return;
            }
            if (!value.is_string()) Fail(pointer, "expected a string or null, found " + Describe(value));
            *static_cast<Text*>(address) = value.get<std::string>();
            return;
        case TypeKind::DateTime: {
            if (!value.is_string()) Fail(pointer, "expected a date-time string, found " + Describe(value));
            // The cast below writes an engine DateTime, so a field of another C++ type with this
            // kind must be stopped here.
            if (type->CppType() != typeid(DateTime)) Fail(pointer, "unsupported date-time type " + type->FullName());
            // Parsed into a local, so a text that fails to parse does not touch the field.
            DateTime dt;
            if (!DateTime::TryParse(value.get<std::string>(), dt, DateTimeStyles::RoundtripKind))
                Fail(pointer, "\"" + value.get<std::string>() + "\" is not a date-time");
            *static_cast<DateTime*>(address) = dt;
            return;
        }
        case TypeKind::Enum: {
            if (value.is_string()) {
                int64_t v = 0;
                if (!type->ParseEnum(value.get<std::string>(), v, false))
                    Fail(pointer, "\"" + value.get<std::string>() + "\" is not a value of " + type->FullName());
                type->WriteInteger(address, v);
                return;
            }
            if (!value.is_number_integer())
                Fail(pointer, "expected a value name or an integer, found " + Describe(value));
            // The number is written first and then read back through the type, to be compared with
            // the declared values as int64_t. With values 0, 1 and 2, a 7 fits the underlying type
            // and is written, then fails the search and throws. A flag enumeration skips the
            // search, so 3 is accepted as 1 and 2 combined.
            ReadInteger(value, type, address, pointer);
            // A number for a plain enumeration must be one of its values (a
            // flag enumeration's numbers combine them).
            if (!type->IsFlags()) {
                const int64_t v = type->ReadInteger(address);
                const auto& values = type->EnumValues();
                if (std::none_of(values.begin(), values.end(), [v](const EnumValue& e) { return e.value == v; }))
                    Fail(pointer, value.dump() + " is not a value of " + type->FullName());
            }
            return;
        }
        case TypeKind::Array:
        case TypeKind::List:
        case TypeKind::NullableList: {
            // Null is accepted for the nullable list alone; for the other two kinds it falls
            // through to the array test and fails there.
            if (type->Kind() == TypeKind::NullableList && value.is_null()) {
                type->SetNull(address);
                return;
            }
            if (!value.is_array())
                Fail(pointer, std::string(type->Kind() == TypeKind::NullableList ? "expected an array or null"
                                                                                : "expected an array") +
                                  ", found " + Describe(value));
            if (type->Kind() == TypeKind::Array && value.size() != type->FixedLength())
                Fail(pointer, "expected an array of " + std::to_string(type->FixedLength()) + " elements, found " +
                                  std::to_string(value.size()));
            // The full length is made before the first element address is taken. Elements that
            // hold references or events queue their addresses, so growing the list while reading,
            // or resizing it before the queues are resolved, would leave those entries pointing at
            // old storage.
            type->CreateWithLength(address, value.size());
            for (size_t i = 0; i < value.size(); ++i)
                Read(value[i], type->ElementType(), type->Element(address, i), Child(pointer, i));
            return;
        }
        case TypeKind::EngineValue:
            // An engine value has two forms. An array gives its components in field order and must
            // give them all, so a type with three float fields takes [1, 2, 3] but not [1, 2]. An
            // object names its fields and may leave some out, which then keep their value.
            if (value.is_array()) {
                const auto& fields = type->AllFields();
                if (value.size() != fields.size())
                    Fail(pointer, "expected " + std::to_string(fields.size()) + " components for " +
                                      type->FullName() + ", found " + std::to_string(value.size()));
                for (size_t i = 0; i < fields.size(); ++i)
                    Read(value[i], fields[i].FieldType(), fields[i].Address(address), Child(pointer, i));
            } else {
                ReadFields(value, type, address, pointer);
            }
            // Runs after the last field is in, for both forms; called earlier, it would work on a
            // value still being filled.
            type->Settle(address);
            return;
        case TypeKind::Record:
            ReadFields(value, type, address, pointer);
            type->Settle(address);
            return;
        case TypeKind::SharedRecord: {
            if (value.is_null()) {
                type->SetShared(address, nullptr);
                return;
            }
            if (!value.is_object()) Fail(pointer, "expected an object or null, found " + Describe(value));
            const Type* record = type->ElementType();
            // A copy, because "$type" has to be removed before ReadFields, which takes each key
            // for a field and would report it as unknown.
            json fields = value;
            if (auto it = value.find("$type"); it != value.end()) {
                const std::string at = Child(pointer, "$type");
                if (!it->is_string()) Fail(at, "expected a type name, found " + Describe(*it));
                const Type* named = Reflection::FindType(it->get<std::string>());
                if (!named) Fail(at, "unknown type \"" + it->get<std::string>() + "\"");
                // The field will point to the object as its declared type, so a type named in the
                // file has to derive from that one.
                if (!named->DerivesFrom(record))
                    Fail(at, "type " + named->FullName() + " is not a " + record->FullName());
                record = named;
                fields.erase("$type");
            }
            // Checked after "$type" has been applied, so a field whose declared type cannot be
            // created still works when the file names a derived type that can.
            if (!record->CanCreate()) Fail(pointer, "type " + record->FullName() + " cannot be created");
            // Null aside, the field gets a new object rather than changes to the one it held:
            // fields the file omits have the new object's defaults. The field is set last, so it
            // keeps its old object if reading fails.
            std::shared_ptr<void> made = record->CreateShared();
            ReadFields(fields, record, made.get(), pointer);
            record->Settle(made.get());
            // The declared type's part may lie at another address than the start of the created
            // object. The shared_ptr built from made and part points to that part while owning the
            // whole object, so the right destructor runs when the last owner goes.
            void* part = record->CastTo(made.get(), type->ElementType());
            type->SetShared(address, std::shared_ptr<void>(made, part));
            return;
        }
        case TypeKind::ObjectRef: ReadReference(value, type, address, pointer); return;
        case TypeKind::BoundEvent: ReadListeners(value, type, address, pointer); return;
        case TypeKind::Class:
        case TypeKind::Interface: Fail(pointer, "a field of type " + type->FullName() + " cannot be set from content");
    }
}

void ContentValueReader::ReadReference(const json& value, const Type* type, void* address,
                                       const std::string& pointer) {
    // Null needs no lookup, so it is written at once and nothing is queued.
    if (value.is_null()) {
        type->SetReference(address, nullptr);
        return;
    }
    if (!value.is_object())
        Fail(pointer, "expected a reference {\"ref\": path} or {\"resource\": path}, found " + Describe(value));
    PendingReference p;
    p.holder = address;
    p.refType = type;
    p.pointer = pointer;
    // Checking that each value is a string here lets the get calls below run without a library
    // type error, which would not carry the place in the file.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string at = Child(pointer, it.key());
        if (it.key() != "ref" && it.key() != "resource" && it.key() != "asset" && it.key() != "component" &&
            it.key() != "name")
            Fail(at, "unknown key \"" + it.key() + "\" in a reference");
        if (!it->is_string()) Fail(at, "expected a string, found " + Describe(*it));
    }
    // "ref" alone is a path inside this file; "resource" alone a template or
    // asset file; both together a path inside that template, below its root.
    const bool hasRef = value.contains("ref"), hasResource = value.contains("resource"), hasAsset = value.contains("asset");
    // "asset" stands alone, and without it at least one of "ref" and "resource" is needed. So
    // {"ref", "resource"} passes, while {"asset", "ref"} and a lone {"component"} fail.
    if (hasAsset ? (hasRef || hasResource) : !(hasRef || hasResource))
        Fail(pointer, "a reference names \"ref\", \"resource\" (optionally with a \"ref\" into it) or \"asset\"");
    if (hasRef) p.path = value["ref"].get<std::string>();
    if (hasResource) p.resource = value["resource"].get<std::string>();
    if (hasAsset) p.assetPath = value["asset"].get<std::string>();
    if (hasRef && p.path.empty()) Fail(Child(pointer, "ref"), "empty object path");
    if (hasResource && p.resource.empty()) Fail(Child(pointer, "resource"), "empty resource path");
    if (hasAsset && p.assetPath.empty()) Fail(Child(pointer, "asset"), "empty asset path");
    if (auto it = value.find("name"); it != value.end()) {
        // Refused with a "ref" even when "resource" is there too, since the path already picks an
        // object inside the template.
        if (hasRef) Fail(Child(pointer, "name"), "\"name\" picks a sub-asset of a \"resource\" or \"asset\"");
        p.subName = it->get<std::string>();
        if (p.subName.empty()) Fail(Child(pointer, "name"), "empty sub-asset name");
    }
    if (auto it = value.find("component"); it != value.end()) {
        // Looked up now, so a misspelt type is reported at its own place; whether the object has
        // such a component is left to the resolving step.
        p.component = Reflection::FindType(it->get<std::string>());
        if (!p.component || !p.component->IsObjectType())
            Fail(Child(pointer, "component"), "unknown component type \"" + it->get<std::string>() + "\"");
    }
    // The holder keeps its present value until the queue is resolved. Neither the existence of the
    // target nor its fit with refType has been checked at this point.
    m_References.push_back(std::move(p));
}

void ContentValueReader::ReadListeners(const json& value, const Type* type, void* address,
                                       const std::string& pointer) {
    if (!value.is_array()) Fail(pointer, "expected an array of listeners, found " + Describe(value));
    BoundEventBase* ev = type->AsBoundEvent(address);
    // The file's list replaces any listeners already there, and an empty array leaves none.
    // Starting from empty also keeps i equal to the listener's place in the list, which
    // PendingListener::index relies on.
    ev->BoundListeners().clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const json& spec = value[i];
        const std::string at = Child(pointer, i);
        if (!spec.is_object()) Fail(at, "expected a listener object, found " + Describe(spec));
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
                Fail(Child(at, it.key()), "unknown key \"" + it.key() + "\" in a listener");
        // Fetches a required key; a missing one is reported at the listener, an empty or wrongly
        // typed one at the key itself.
        auto text = [&](const char* key) {
            auto it = spec.find(key);
            if (it == spec.end()) Fail(at, std::string("a listener needs \"") + key + "\"");
            if (!it->is_string() || it->get<std::string>().empty())
                Fail(Child(at, key), "expected a non-empty string, found " + Describe(*it));
            return it->get<std::string>();
        };
        BoundListener l;
        l.targetPath = text("target");
        l.componentType = text("component");
        l.methodName = text("method");
        PendingListener p;
        p.event = ev;
        // An index into the event's list rather than a pointer to the listener, so it stays right
        // while later listeners are added.
        p.index = i;
        p.pointer = at;
        p.component = Reflection::FindType(l.componentType);
        if (!p.component || !p.component->IsObjectType())
            Fail(Child(at, "component"), "unknown component type \"" + l.componentType + "\"");
        const Type* target = p.component;
        auto find = [&](ArgKind k) { return target->FindMethod(l.methodName, k); };
        if (auto arg = spec.find("argument"); arg != spec.end()) {
            const std::string argAt = Child(at, "argument");
            l.hasArgument = true;
            // The JSON form of the argument selects the kind of method searched for. Each branch
            // may leave l.method null, and the shared test after the branches reports that.
            if (arg->is_boolean()) {
                l.method = find(ArgKind::Bool);
                l.boolArgument = arg->get<bool>();
            } else if (arg->is_number_integer() && find(ArgKind::Int)) {
                // An integer prefers the int form of the method and falls to the float branch when
                // there is none, so 5 can call a method that takes a float. Once an int form
                // exists, a number too large for it is an error and the float form is not tried.
                l.method = find(ArgKind::Int);
                // Compared in the signedness it is stored in, as a huge unsigned value would look
                // negative as int64_t. 2147483648 is one above the limit and is refused; what
                // passes fits the int32_t cast below unchanged.
                const bool fits = arg->is_number_unsigned()
                                      ? arg->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                      : arg->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                            arg->get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (!fits) Fail(argAt, "integer " + arg->dump() + " is outside the range of int32");
                const int64_t v = arg->get<int64_t>();
                l.intArgument = static_cast<int32_t>(v);
            } else if (arg->is_number()) {
                l.method = find(ArgKind::Float);
                const double d = arg->get<double>();
                if (l.method && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                    Fail(argAt, "number " + arg->dump() + " is outside the range of float");
                l.floatArgument = static_cast<float>(d);
            } else if (arg->is_string()) {
                l.method = find(ArgKind::Text);
                l.textArgument = arg->get<std::string>();
            } else if (arg->is_object()) {
                l.method = find(ArgKind::Object);
                for (auto it = arg->begin(); it != arg->end(); ++it)
                    if (it.key() != "ref" && it.key() != "component")
                        Fail(Child(argAt, it.key()), "unknown key \"" + it.key() + "\" in an object argument");
                auto ref = arg->find("ref");
                if (ref == arg->end() || !ref->is_string() || ref->get<std::string>().empty())
                    Fail(argAt, "an object argument is {\"ref\": path [, \"component\": type]}");
                // The path is stored as text; no object is looked up here.
                l.objectArgumentPath = ref->get<std::string>();
                if (auto c = arg->find("component"); c != arg->end()) {
                    p.argComponent = c->is_string() ? Reflection::FindType(c->get<std::string>()) : nullptr;
                    if (!p.argComponent || !p.argComponent->IsObjectType())
                        Fail(Child(argAt, "component"), "unknown component type " + c->dump());
                }
            } else if (arg->is_array()) {
                // The components of an engine value, for the form of the
                // method whose value type has that many of them.
                for (const Method* m : target->FindMethods(l.methodName)) {
                    const Type* vt = m->Argument() == ArgKind::Value ? m->ArgumentType() : nullptr;
                    if (vt && vt->Kind() == TypeKind::EngineValue && vt->AllFields().size() == arg->size() &&
                        vt->CanCreate()) {
                        // The first form that fits wins: [1, 2, 3] takes the first method whose
                        // value type has three fields. Two such types with equal field counts are
                        // told apart by the order of FindMethods alone.
                        l.method = m;
                        break;
                    }
                }
                if (l.method) {
                    const Type* vt = l.method->ArgumentType();
                    // Read fills a temporary of the method's value type, so the components pass
                    // the same checks as those of a field. This local hides the JSON parameter of
                    // the same name.
                    std::shared_ptr<void> value = vt->CreateShared();
                    Read(*arg, vt, value.get(), argAt);
                    l.valueArgument = ValueArg{vt, vt->ToAny(value.get())};
                }
            } else {
                // Null ends up here as well: to pass no argument, the key is left out.
                Fail(argAt, "an argument is a boolean, number, string, array of components or object reference, not " +
                                Describe(*arg));
            }
            if (!l.method)
                Fail(Child(at, "method"), "no method \"" + l.methodName + "\" of " + target->FullName() +
                                              " takes " + Describe(*arg) + " argument");
            // Taken from the chosen method and not from the JSON form, so an integer 5 bound to a
            // float method is recorded as a float argument.
            l.argumentKind = l.method->Argument();
        } else {
            // Without an "argument", a method that takes none is preferred. Failing that, one that
            // accepts the event's own argument kind and type is bound, so an event carrying a
            // float can be tied to a method taking a float. hasArgument is not set in either case.
            l.method = find(ArgKind::None);
            const ArgKind dynamic = ev->EventArgumentKind();
            if (!l.method && dynamic != ArgKind::None)
                l.method = target->FindMethod(l.methodName, dynamic, ev->EventArgumentType());
            if (!l.method)
                Fail(Child(at, "method"), "no method \"" + l.methodName + "\" of " + target->FullName() +
                                              " can be called without an argument");
        }
        // Both lists grow together once the listener has passed its checks, so a pending entry
        // always has its listener at p.index. The target path is still plain text here.
        ev->BoundListeners().push_back(std::move(l));
        m_Listeners.push_back(p);
    }
}

}  // namespace engine
