/*
 * Supplies the defaults a JSON value falls back on when its kind does not override an operation,
 * plus the helpers and factories the kinds share. The factories build values through New, which
 * hands back the first reference. The typed AddField and keyed Item helpers end in the virtual
 * AddField, GetField and SetField, so an object acts on them while other kinds get the defaults
 * here. When the last reference goes, ReleaseRef ends in Destroy.
 */
#include "foundation/json/JSONObject.h"

#include "foundation/json/JSONNodeArena.h"

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"
#include "foundation/json/JSONObjectParser.h"

namespace {
constexpr const char* kAddWarning =
    "tried to add an object to a non-array JSONObject.  We'll do it for you, but you might be doing something wrong.";
constexpr const char* kAddFieldWarning =
    "tried to add a field to a non-object JSONObject.  We'll do it for you, but you might be doing something wrong.";

// The bounds mirror the enum, from NULL_ at 0 to BOOL at 5, and must move with it: a new code 6
// would count as unknown, and ToString would answer just its name.
bool IsKnownKind(JSONObject::Type kind) {
    int code = static_cast<int>(kind);
    return code >= 0 && code <= 5;
}
}  // namespace

std::string JSONObject::ToString() const {
    // The printer writes an unknown kind code through ToString; answering its
    // name here keeps that from coming back to the printer forever.
    if (!IsKnownKind(type)) return TypeName(type);
    std::string out;
    JSONObjectParser::printJSONObject(this, out, JSONObjectParser::MAX_DEPTH);
    return out;
}

bool JSONObject::isNull() const { return type == Type::NULL_; }

// The null case is spelled out because the reflected name is upper case: TypeName would give
// "NULL", not "null".
std::optional<std::string> JSONObject::str() const {
    if (type == Type::NULL_) return std::string("null");
    return TypeName(type);
}

void JSONObject::str(std::optional<std::string>) {}

bool JSONObject::isIntegerFormat() const { return false; }

double JSONObject::n() const { throw InvalidOperationException(""); }

void JSONObject::n(double) { throw InvalidOperationException(""); }

std::int32_t JSONObject::ni() const { throw InvalidOperationException(""); }

void JSONObject::ni(std::int32_t) { throw InvalidOperationException(""); }

float JSONObject::nf() const { throw InvalidOperationException(""); }

void JSONObject::nf(float) { throw InvalidOperationException(""); }

bool JSONObject::b() const { throw InvalidOperationException(""); }

void JSONObject::b(bool) { throw InvalidOperationException(""); }

const JSONList* JSONObject::list() const { return nullptr; }

const JSONKeyList* JSONObject::keys() const { return nullptr; }

void JSONObject::Add(JSONObjectPtr) { engine::Log::Warning(kAddWarning); }

void JSONObject::RemoveAt(int) {}

void JSONObject::AddField(std::string, JSONObjectPtr) { engine::Log::Warning(kAddFieldWarning); }

void JSONObject::SetField(std::string, JSONObjectPtr) { engine::Log::Warning(kAddFieldWarning); }

JSONObjectPtr JSONObject::GetField(std::string_view) const { return nullptr; }

bool JSONObject::HasField(std::string_view) const { return false; }

void JSONObject::RemoveField(std::string_view) {}

void JSONObject::Clear() {}

// Reads through the virtual list(), so a kind that exposes a list gets indexed reading without
// overriding this. With three values, index 2 answers the last and 3 throws; an empty list throws
// for any index.
JSONObjectPtr JSONObject::Item(int index) const {
    const JSONList* values = list();
    if (!values) throw InvalidOperationException("");
    if (index < 0 || static_cast<std::size_t>(index) >= values->size()) throw ArgumentOutOfRangeException("index");
    return (*values)[static_cast<std::size_t>(index)];
}

void JSONObject::Item(int, JSONObjectPtr) { throw InvalidOperationException(""); }

JSONObjectPtr JSONObject::Item(std::string_view key) const { return GetField(key); }

void JSONObject::Item(std::string key, JSONObjectPtr value) { SetField(std::move(key), std::move(value)); }

void JSONObject::AddField(std::string name, bool val) { AddField(std::move(name), CreateJSONBool(val)); }

void JSONObject::AddField(std::string name, float val) { AddField(std::move(name), CreateJSONNumber(val)); }

void JSONObject::AddField(std::string name, int val) { AddField(std::move(name), CreateJSONNumber(val)); }

void JSONObject::AddField(std::string name, std::optional<std::string> val) {
    AddField(std::move(name), CreateJSONString(std::move(val)));
}

// Needed beside the std::optional overload: a string literal would otherwise convert to bool, a
// built-in conversion that wins over building a string. A null pointer adds a string value without
// text, not an absent value.
void JSONObject::AddField(std::string name, const char* val) {
    AddField(std::move(name), CreateJSONString(val ? std::optional<std::string>(val) : std::nullopt));
}

// Without this overload a literal nullptr would pick const char* and add a string value.
void JSONObject::AddField(std::string name, std::nullptr_t) { AddField(std::move(name), JSONObjectPtr()); }

std::optional<std::map<std::string, std::string>> JSONObject::ToDictionary() const {
    if (type != Type::OBJECT) {
        engine::Log::Warning("Tried to turn non-Object JSONObject into a dictionary");
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    const JSONKeyList* names = keys();
    const JSONList* values = list();
    // A plain JSONObject constructed with kind OBJECT passes the type check yet has no lists, and
    // gives an empty table.
    if (!names || !values) return table;
    // Stops at the shorter list, so 3 keys with 2 values give at most 2 entries and neither index
    // runs past its end.
    std::size_t count = names->size() < values->size() ? names->size() : values->size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& key = (*names)[i];
        const JSONObjectPtr& value = (*values)[i];
        std::string text;
        Type kind = value ? value->type : Type::NULL_;
        if (kind == Type::BOOL) {
            text = value->b() ? "True" : "False";
        } else if (kind == Type::NUMBER) {
            text = NumberText::FormatDouble(value->n());
        } else if (kind == Type::STRING) {
            text = value->str().value_or(std::string());
        } else {
            engine::Log::Warning("Omitting object: " + key + " in dictionary conversion");
            continue;
        }
        // Only converted values claim a key: an array under "a" followed by the number 1 under "a"
        // gives one entry, while two numbers under "a" throw.
        if (!table.emplace(key, std::move(text)).second) {
            throw ArgumentException("An item with the same key has already been added. Key: " + key);
        }
    }
    return table;
}

void JSONObject::Destroy() const noexcept {
    // Read before the destructor runs, since the member is gone afterwards.
    JSONNodeArena* arena = m_arena;
    if (!arena) {
        delete this;
        return;
    }
    // Runs the destructor alone, and the virtual call reaches the actual kind; the memory belongs
    // to an arena chunk, so delete must not see it.
    this->~JSONObject();
    // Comes last because it may free the chunk the value stood in; nothing of the value may be
    // used after it.
    arena->Release();
}

bool JSONObject::IsNullOrNullJson(const JSONObjectPtr& json) { return !json || json->isNull(); }

JSONObjectPtr JSONObject::nullJO() { return New<JSONObject>(Type::NULL_); }

JSONObjectPtr JSONObject::CreateJSONObject() { return New<JSONStruct>(); }

JSONObjectPtr JSONObject::CreateJSONArray() { return New<JSONArray>(); }

JSONObjectPtr JSONObject::CreateJSONString(std::optional<std::string> str) {
    return New<JSONString>(std::move(str));
}

JSONObjectPtr JSONObject::CreateJSONNumber(double value) {
    auto number = New<JSONNumber>();
    number->n(value);
    return number;
}

JSONObjectPtr JSONObject::CreateJSONNumber(double value, std::optional<std::string> token) {
    auto number = New<JSONNumber>();
    number->n(value);
    number->m_token = JSONText(token);
    return number;
}

JSONObjectPtr JSONObject::CreateJSONNumber(int value) {
    auto number = New<JSONNumber>();
    number->ni(value);
    return number;
}

JSONObjectPtr JSONObject::CreateJSONNumber(int value, std::optional<std::string>) { return CreateJSONNumber(value); }

JSONObjectPtr JSONObject::CreateJSONNumber(float value) {
    auto number = New<JSONNumber>();
    number->nf(value);
    return number;
}

JSONObjectPtr JSONObject::CreateJSONNumber(float value, std::optional<std::string> token) {
    auto number = New<JSONNumber>();
    number->nf(value);
    number->m_token = JSONText(token);
    return number;
}

JSONObjectPtr JSONObject::CreateJSONBool(bool value) { return New<JSONBool>(value); }

std::string JSONObject::TypeName(Type kind) {
    return engine::TypeOf<Type>()->EnumName(static_cast<std::int64_t>(kind));
}

// These names are what TypeName looks up, so changing one also changes the text str() gives by
// default.
void Reflect(engine::EnumBuilder<JSONObject::Type>& e) {
    using Type = JSONObject::Type;
    e.Value("NULL", Type::NULL_)
        .Value("STRING", Type::STRING)
        .Value("NUMBER", Type::NUMBER)
        .Value("OBJECT", Type::OBJECT)
        .Value("ARRAY", Type::ARRAY)
        .Value("BOOL", Type::BOOL);
}

BD_REGISTER_TYPE(JSONObject::Type)
