/*
 * Turns the rows of a JSON table into records for InfoRes::LoadFromJson. ReadHeader runs first,
 * checks the table's shape and hands back the version and rows; FillRecord then runs once for each
 * later row and matches cells to reflected fields by column name. Each cell is reduced to text and
 * converted again to the kind of its field, so a quoted number and a bare one load alike. A bad
 * header stops the load before the table is touched, while a bad cell costs only that cell.
 */
#include "arena/data/InfoRes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/app/Log.h"
#include "foundation/util/Util.h"

namespace Zestrun::tablejson {

namespace {

// The whole text must be consumed: "12abc" stops at the "a" and gives none. from_chars skips no
// leading space and takes no plus sign, so " 7" and "+7" also give none, as does 2147483648, which
// overflows.
std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Exponents are accepted, so "1e3" gives 1000. from_chars also reads "inf" and "nan", which the
// finite check turns away.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The text of a cell: a string's text, a number as written, a bool as
// "true"/"false"; none for null, objects and arrays.
std::optional<std::string> CellText(const JSONObjectPtr& cell) {
    if (!cell) return std::nullopt;
    switch (cell->type) {
        case JSONObject::Type::STRING:
        case JSONObject::Type::NUMBER:
        case JSONObject::Type::BOOL: return cell->str();
        default: return std::nullopt;
    }
}

// Drops the fraction toward zero, then tests the range before casting, because converting an
// out-of-range double to an integer is undefined. For uint8_t, 2.9 stores 2, while 300 is refused
// and the field is not written.
template <class I>
bool StoreInteger(void* address, double value) {
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(std::numeric_limits<I>::min()) ||
        whole > static_cast<double>(std::numeric_limits<I>::max()))
        return false;
    *static_cast<I*>(address) = static_cast<I>(whole);
    return true;
}

// Stores a number into an integer field of the given kind; false when it is out of range.
bool StoreIntegerKind(engine::TypeKind kind, void* address, double value) {
    switch (kind) {
        case engine::TypeKind::Int8: return StoreInteger<int8_t>(address, value);
        case engine::TypeKind::UInt8: return StoreInteger<uint8_t>(address, value);
        case engine::TypeKind::Int16: return StoreInteger<int16_t>(address, value);
        case engine::TypeKind::UInt16: return StoreInteger<uint16_t>(address, value);
        case engine::TypeKind::Int32: return StoreInteger<int32_t>(address, value);
        case engine::TypeKind::UInt32: return StoreInteger<uint32_t>(address, value);
        case engine::TypeKind::Int64: return StoreInteger<int64_t>(address, value);
        case engine::TypeKind::UInt64: return StoreInteger<uint64_t>(address, value);
        default: return false;
    }
}

// Stores one cell's text into a field; false when the text does not convert.
bool StoreCell(const engine::Type& fieldType, void* address, const std::string& text) {
    // The integer reading goes first because a float cannot hold every int32: 16777217 would come
    // back as 16777216. The float reading is tried only when the integer one fails.
    const std::optional<int32_t> asInt = ParseInt32(text);
    const std::optional<float> asFloat = asInt ? std::nullopt : ParseFloat(text);
    const engine::TypeKind kind = fieldType.Kind();
    if (kind == engine::TypeKind::Bool) {
        // False only for a value that, written back, reads "0".
        const bool zero = asInt ? *asInt == 0 : asFloat ? *asFloat == 0.0f : text == "0";
        *static_cast<bool*>(address) = !zero;
        return true;
    }
    // Comes before the number check, so a numeric cell 12 is stored as the text "12". If decoding
    // gives nothing, the field becomes empty and the cell still counts as stored.
    if (kind == engine::TypeKind::String) {
        *static_cast<std::string*>(address) = Util::DecodeEncodedNonAsciiCharacters(text).value_or("");
        return true;
    }
    if (!asInt && !asFloat) return false;
    // A double holds every int32 and every float exactly, so one variable can serve all the
    // numeric kinds below.
    const double number = asInt ? static_cast<double>(*asInt) : static_cast<double>(*asFloat);
    if (kind == engine::TypeKind::Float) {
        *static_cast<float*>(address) = static_cast<float>(number);
        return true;
    }
    if (kind == engine::TypeKind::Double) {
        *static_cast<double*>(address) = number;
        return true;
    }
    // An enum is written through its underlying integer kind, so its cell must hold the number; a
    // value's name has already failed the number check.
    if (kind == engine::TypeKind::Enum) return StoreIntegerKind(fieldType.ElementType()->Kind(), address, number);
    return StoreIntegerKind(kind, address, number);
}

}  // namespace

// On success rows points into the parsed object, so the caller must keep json alive while reading
// them. Version is written only after all checks pass; rows may already be set when the result is
// false.
bool ReadHeader(const JSONObjectPtr& json, std::string_view table, int32_t& version, const JSONList*& rows) {
    const auto refuse = [&](const char* why) {
        engine::Log::Error("Arena table " + std::string(table) + " refused: " + why);
        return false;
    };
    if (!json || json->type != JSONObject::Type::OBJECT) return refuse("not a JSON object");
    const JSONObjectPtr list = json->GetField("infoList");
    if (!list || list->type != JSONObject::Type::ARRAY) return refuse("no \"infoList\" array");
    rows = list->list();
    // Only the header: nothing to build, the table stays as it was.
    if (rows == nullptr || rows->size() < 2) return false;
    const JSONObjectPtr& header = (*rows)[0];
    // FillRecord dereferences the header's list without a check of its own and relies on this one.
    if (!header || header->type != JSONObject::Type::ARRAY) return refuse("the first row of \"infoList\" is not an array of names");
    const std::optional<std::string> versionText = CellText(json->GetField("version"));
    // Version may be a number or a string, as both pass through cell text; 7 and "7" are taken,
    // 7.5 is refused.
    const std::optional<int32_t> parsed = versionText ? ParseInt32(*versionText) : std::nullopt;
    if (!parsed) return refuse("\"version\" is missing or not a 32-bit integer");
    version = *parsed;
    return true;
}

// A refused row leaves the record as constructed. Its id is then still the default 0, and
// LoadFromJson drops it.
void FillRecord(const engine::Type& type, void* record, const JSONObject& header, const JSONObjectPtr& row,
                std::string_view table, std::size_t rowIndex) {
    if (!row || row->type != JSONObject::Type::ARRAY) {
        engine::Log::Error("Arena table " + std::string(table) + " row " + std::to_string(rowIndex) +
                           ": not an array of cells");
        return;
    }
    const JSONList& names = *header.list();
    const JSONList& cells = *row->list();
    // A row shorter than the header has no cells for its last columns.
    const std::size_t columns = names.size() < cells.size() ? names.size() : cells.size();
    for (std::size_t column = 0; column < columns; ++column) {
        const std::optional<std::string> name = CellText(names[column]);
        if (!name) continue;
        const engine::Field* field = type.FindField(*name);
        if (field == nullptr || field->IsStatic() || !field->IsPublic()) continue;
        const std::optional<std::string> text = CellText(cells[column]);
        // A null or nested cell keeps the field's default without a log entry, unlike a cell that
        // has text but does not fit.
        if (!text) continue;
        void* address = field->Address(record);
        if (!StoreCell(*field->FieldType(), address, *text)) {
            engine::Log::Error("Arena table " + std::string(table) + " row " + std::to_string(rowIndex) +
                               " column " + *name + ": \"" + *text + "\" does not fit the field; left at its default");
        }
    }
}

}  // namespace Zestrun::tablejson
