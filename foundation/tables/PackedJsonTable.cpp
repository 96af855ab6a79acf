/*
 * Fills records from a JSON table whose first row names the columns and whose later rows hold the
 * cells. ReadRows matches each column name to a field once, then asks the caller for one record
 * per row and passes the matched cells, as text, to SetFieldFromText. That picks the conversion by
 * the field's kind, with ParseBool and StoreEnum handling two kinds that have rules of their own.
 * A conversion that throws ends the read, and the records made before it remain with the caller.
 */
#include "foundation/tables/PackedJsonTable.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/errors/FormatError.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/Utf16.h"

namespace {

// A cell's text; absent only for a text value built without one.
std::optional<std::string> CellText(const JSONObjectPtr& cell) {
    // An empty cell pointer reads as the word null, so a string field receives those four letters;
    // in the header row it looks for a field of that name.
    if (!cell) return std::string("null");
    return cell->str();
}

// The text of an enumeration cell when it is a whole number (white space,
// an optional sign, digits), without the white space; else empty.
std::string_view NumberForm(std::string_view text) {
    while (!text.empty() && NumberText::IsNumberWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && NumberText::IsNumberWhite(text.back())) text.remove_suffix(1);
    size_t digits = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    // Covers both blank text (0 of 0) and a lone sign (1 of 1), neither of which is a number.
    if (digits == text.size()) return {};
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return {};
    }
    return text;
}

// Stores an integer value into an integer of the given kind, range-checked.
template <class T>
void StoreChecked(void* address, int64_t value) {
    // The upper limit is compared as unsigned 64-bit so that one test serves signed and unsigned
    // kinds; value > 0 keeps a negative from turning into a huge number there. For uint8_t, 300
    // exceeds 255 and -1 is below 0, so both throw.
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (value > 0 && static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        throw OverflowException("Value was either too large or too small for the enumeration's type.");
    }
    *static_cast<T*>(address) = static_cast<T>(value);
}

void StoreEnum(const engine::Type& enumType, void* address, std::string_view text) {
    static const char kRange[] = "Value was either too large or too small for the enumeration's type.";
    const std::string_view number = NumberForm(text);
    // Member names never start with a sign, so a signed text must be one
    // whole number; the registry's number reading would take "+-1".
    std::string_view start = text;
    while (!start.empty() && NumberText::IsNumberWhite(start.front())) start.remove_prefix(1);
    const bool signedText = !start.empty() && (start.front() == '+' || start.front() == '-');
    int64_t value = 0;
    // For "+-1" NumberForm gives nothing while signedText is true, so the text is refused before
    // ParseEnum sees it.
    if ((signedText && number.empty()) || !enumType.ParseEnum(text, value, false)) {
        // A well-formed number that does not parse is beyond 64 bits.
        if (!number.empty()) throw OverflowException(kRange);
        throw FormatException("Requested value '" + std::string(text) + "' was not found in " + enumType.FullName());
    }
    // A 64-bit unsigned member is read back through a signed value, so only
    // the text tells a negative number from a member above 2^63.
    if (value < 0 && !number.empty() && number.front() == '-') {
        const engine::TypeKind kind = enumType.ElementType()->Kind();
        // Only this kind needs the check: StoreChecked turns negatives away from the narrower
        // unsigned kinds, while the UInt64 case below casts without a test.
        if (kind == engine::TypeKind::UInt64) throw OverflowException(kRange);
    }
    switch (enumType.ElementType()->Kind()) {
        case engine::TypeKind::Int8: StoreChecked<int8_t>(address, value); break;
        case engine::TypeKind::UInt8: StoreChecked<uint8_t>(address, value); break;
        case engine::TypeKind::Int16: StoreChecked<int16_t>(address, value); break;
        case engine::TypeKind::UInt16: StoreChecked<uint16_t>(address, value); break;
        case engine::TypeKind::Int32: StoreChecked<int32_t>(address, value); break;
        case engine::TypeKind::UInt32: StoreChecked<uint32_t>(address, value); break;
        case engine::TypeKind::Int64: *static_cast<int64_t*>(address) = value; break;
        // A member of 2^63 or more arrives as a negative value and the cast restores it: -1
        // becomes 18446744073709551615.
        case engine::TypeKind::UInt64: *static_cast<uint64_t*>(address) = static_cast<uint64_t>(value); break;
        default: throw InvalidCastException("Enumeration without an integer type: " + enumType.FullName());
    }
}

}  // namespace

// Does not fail on any text: blank text is false, an integer is true unless zero, the word false
// in any letter case is false, and everything else is true. So "2" and "no" give true, "0" and
// "False" give false.
bool PackedJsonTable::ParseBool(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && NumberText::IsNumberWhite(text[first])) ++first;
    if (first == text.size()) return false;  // empty or blank
    int64_t number = 0;
    if (NumberText::TryParseInteger(text, number)) return number != 0;
    // The word is compared without trimming, so it must be the whole text; only ASCII capitals are
    // folded.
    if (text.size() == 5) {
        static const char kFalse[] = "false";
        bool same = true;
        for (size_t i = 0; i < 5 && same; ++i) {
            const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            same = c == kFalse[i];
        }
        if (same) return false;
    }
    return true;
}

void PackedJsonTable::SetFieldFromText(const engine::Field& field, void* record, std::string_view text) {
    void* address = field.Address(record);
    const engine::Type& type = *field.FieldType();
    using K = engine::TypeKind;
    switch (type.Kind()) {
        case K::String: *static_cast<std::string*>(address) = std::string(text); break;
        case K::Text: *static_cast<engine::Text*>(address) = std::string(text); break;
        case K::Bool: *static_cast<bool*>(address) = ParseBool(text); break;
        case K::Char16: {
            // Counted in UTF-16 units, not bytes: a letter of two UTF-8 bytes can pass as one
            // unit, while empty text and a character above U+FFFF, which takes two units, are
            // refused.
            const std::u16string units = Utf16::ToUtf16(text);
            if (units.size() != 1) throw FormatException("String must be exactly one character long.");
            *static_cast<char16_t*>(address) = units[0];
            break;
        }
        case K::Int8: *static_cast<int8_t*>(address) = NumberText::ParseInteger<int8_t>(text); break;
        case K::UInt8: *static_cast<uint8_t*>(address) = NumberText::ParseInteger<uint8_t>(text); break;
        case K::Int16: *static_cast<int16_t*>(address) = NumberText::ParseInteger<int16_t>(text); break;
        case K::UInt16: *static_cast<uint16_t*>(address) = NumberText::ParseInteger<uint16_t>(text); break;
        case K::Int32: *static_cast<int32_t*>(address) = NumberText::ParseInteger<int32_t>(text); break;
        case K::UInt32: *static_cast<uint32_t*>(address) = NumberText::ParseInteger<uint32_t>(text); break;
        case K::Int64: *static_cast<int64_t*>(address) = NumberText::ParseInteger<int64_t>(text); break;
        case K::UInt64: *static_cast<uint64_t*>(address) = NumberText::ParseInteger<uint64_t>(text); break;
        case K::Float: *static_cast<float*>(address) = NumberText::ParseFloat(text, true); break;
        case K::Double: *static_cast<double*>(address) = NumberText::ParseDouble(text, true); break;
        case K::Enum: StoreEnum(type, address, text); break;
        case K::DateTime:
            try {
                *static_cast<engine::DateTime*>(address) = engine::DateTime::Parse(text);
            } catch (const engine::FormatError& e) {
                // Rethrown so that a bad date gives callers the same exception type as a bad
                // character or enumeration text.
                throw FormatException(e.what());
            }
            break;
        // Kinds without a case, such as lists and records, cannot be filled from a single cell.
        default:
            throw InvalidCastException("Invalid cast from 'String' to '" + type.FullName() + "' for field " +
                                       field.Name());
    }
}

void PackedJsonTable::ReadRows(const engine::Type& type, const JSONObjectPtr& table,
                               const std::function<void*()>& newRecord) {
    // A table with a header row alone makes no records, and its header is not checked.
    if (!table || table->list() == nullptr || table->list()->size() < 2) return;
    const JSONList& rows = *table->list();
    const JSONObjectPtr& header = rows[0];
    const JSONList* names = header ? header->list() : nullptr;
    if (names == nullptr) throw InvalidOperationException("The header row of a packed table is not an array.");

    // The field of each column, found once: public instance fields only.
    std::vector<const engine::Field*> columns;
    columns.reserve(names->size());
    for (const JSONObjectPtr& name : *names) {
        // Two header cells with the same name find the same field; cells are applied from left to
        // right, so the later column wins.
        const engine::Field* field = type.FindField(CellText(name).value_or(""));
        if (field != nullptr && (!field->IsPublic() || field->IsStatic())) field = nullptr;
        // A name without a usable field still gets an entry, a null one, so that columns[c] stays
        // in step with cell c of each row.
        columns.push_back(field);
    }

    for (size_t r = 1; r < rows.size(); ++r) {
        const JSONObjectPtr& row = rows[r];
        // Called once per data row, before its cells are read. The result must point to an object
        // of the given type, because field addresses are taken inside it.
        void* record = newRecord();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] == nullptr) continue;
            // Checked only when a cell is needed, so an absent row still yields a record if no
            // column matched a field.
            if (!row) throw InvalidOperationException("A row of a packed table is absent.");
            const std::optional<std::string> text = CellText(row->Item(static_cast<int>(c)));
            // Only a Text field keeps an absent value as absent; other kinds are given empty text,
            // which empties a string and reads as false for a bool.
            if (!text && columns[c]->FieldType()->Kind() == engine::TypeKind::Text) {
                *static_cast<engine::Text*>(columns[c]->Address(record)) = std::nullopt;
                continue;
            }
            SetFieldFromText(*columns[c], record, text.value_or(""));
        }
    }
}
