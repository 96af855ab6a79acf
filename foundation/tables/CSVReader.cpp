/*
 * Cuts CSV text into lines and cells, cleans each cell and turns it into a value, chosen either by
 * how the cell looks or by the type of a reflected field. Text flows from LoadTextAsset through
 * SplitLines, SplitCells and CleanCell to ConvertUntyped or StoreField, with the ReadRows template
 * in the header driving the steps. No state is kept between calls. The line and cell views point
 * into the caller's text, which must outlive them.
 */
#include "foundation/tables/CSVReader.h"

#include "engine/core/time/DateTime.h"
#include "engine/core/app/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/ReadFile.h"
#include "foundation/text/CompositeFormat.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/Utf16.h"

#include <filesystem>

namespace {

// The cast is unchecked, so T must be the exact integer type stored at the address; parsing for
// the same T keeps the parsed and stored widths equal.
template <class T>
void StoreInteger(void* address, const std::string& cleaned)
{
    *static_cast<T*>(address) = NumberText::ParseInteger<T>(cleaned);
}

// Empty text counts as blank, because the loop then never runs. The walk goes by code point, so a
// white-space character of several UTF-8 bytes is judged whole.
bool IsBlank(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!Utf16::IsWhiteSpace(Utf16::NextCodePoint(text, pos))) return false;
    }
    return true;
}

// Adding 32 maps 'A' (65) to 'a' (97). Bytes outside A to Z are compared unchanged, so the result
// does not depend on a locale.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Text that ends in a line break yields a last empty line, and empty text yields one empty line,
// so the result is never empty.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text)
{
    // CR LF and LF CR are tried before a lone LF or CR at every position.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // The second character must differ from the first: CR LF is one line end, but two LF in a
        // row are two, with an empty line between them.
        const bool pair = i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// An empty line gives one empty cell. In a,"b,c",d the count starts at 2, so the first comma
// splits; the opening quote lowers it to 1, so the comma between b and c stays; the closing quote
// lowers it to 0 and the last comma splits.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line)
{
    // A comma splits when the quotes after it are even in number: count them
    // all once, then keep track of how many lie behind the cursor.
    std::size_t quotesAfter = 0;
    for (char c : line) quotesAfter += c == '"' ? 1 : 0;
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string CSVReader::CleanCell(std::string_view cell)
{
    while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    // Backslashes go only after the outer quotes are stripped, so a quote behind a leading
    // backslash survives: \"a becomes "a.
    std::string out;
    out.reserve(cell.size());
    for (char c : cell)
        if (c != '\\') out.push_back(c);
    return out;
}

// Integer is tried before float, since a whole number could be read as either: "7" becomes the
// integer 7, "2.5" a float and "abc" stays text. The choice is made per cell, so one column can
// hold different kinds in different rows.
CSVReader::Value CSVReader::ConvertUntyped(const std::string& cleaned)
{
    int32_t integer = 0;
    if (NumberText::TryParseInteger(cleaned, integer)) return integer;
    float single = 0;
    if (NumberText::TryParseFloat(cleaned, single, true)) return single;
    return cleaned;
}

std::vector<CSVReader::Row> CSVReader::ReadFromString(std::string_view text)
{
    // Text of fewer than two lines gives no rows, as ReadRows then returns before any callback.
    // Indexing `names` needs no check, because ReadRows passes only columns that both the header
    // and the line have.
    std::vector<Row> rows;
    std::vector<std::string_view> names;
    ReadRows(
        text, [&](const std::vector<std::string_view>& header) { names = header; }, [&] { rows.emplace_back(); },
        [&](std::size_t column, const std::string& cleaned) {
            // A later column of the same name overwrites the earlier value.
            rows.back().insert_or_assign(std::string(names[column]), ConvertUntyped(cleaned));
        });
    return rows;
}

bool CSVReader::LoadTextAsset(std::string_view resourcePath, std::string& text)
{
    const std::optional<std::filesystem::path> path = engine::ResolveResourcePath(resourcePath);
    if (!path) {
        engine::Log::Error("CSV text asset refused, not a resource path: " + std::string(resourcePath));
        return false;
    }
    std::string error;
    switch (engine::ReadFile(*path, text, &error)) {
    case engine::ReadStatus::Ok: break;
    case engine::ReadStatus::NotFound: return false;
    case engine::ReadStatus::Error: engine::Log::Error("CSV text asset not readable: " + error); return false;
    }
    // Left in place, the three mark bytes would become part of the first header name, which would
    // then match no field.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return true;
}

std::vector<CSVReader::Row> CSVReader::ReadFromFile(std::string_view resourcePath)
{
    std::string text;
    if (!LoadTextAsset(resourcePath, text)) return {};
    return ReadFromString(text);
}

// Any text that is not blank, an integer or "False" counts as true: "2" and "no" give true, "0"
// and "FALSE" give false.
bool CSVReader::ParseBoolCell(std::string_view cleaned)
{
    if (IsBlank(cleaned)) return false;
    int32_t integer = 0;
    if (NumberText::TryParseInteger(cleaned, integer)) return integer != 0;
    return !EqualsIgnoreAsciiCase(cleaned, "False");
}

// The address must point to a live object of the type the kind stands for, as the casts are
// unchecked. Conversion comes before the assignment, so a cell that fails to convert leaves the
// field as it was.
void CSVReader::StoreField(const engine::Type& fieldType, void* address, const std::string& cleaned)
{
    using engine::TypeKind;
    switch (fieldType.Kind()) {
    case TypeKind::String: *static_cast<std::string*>(address) = cleaned; return;
    case TypeKind::Text: *static_cast<engine::Text*>(address) = cleaned; return;
    case TypeKind::Bool: *static_cast<bool*>(address) = ParseBoolCell(cleaned); return;
    case TypeKind::Int8: StoreInteger<int8_t>(address, cleaned); return;
    case TypeKind::UInt8: StoreInteger<uint8_t>(address, cleaned); return;
    case TypeKind::Int16: StoreInteger<int16_t>(address, cleaned); return;
    case TypeKind::UInt16: StoreInteger<uint16_t>(address, cleaned); return;
    case TypeKind::Int32: StoreInteger<int32_t>(address, cleaned); return;
    case TypeKind::UInt32: StoreInteger<uint32_t>(address, cleaned); return;
    case TypeKind::Int64: StoreInteger<int64_t>(address, cleaned); return;
    case TypeKind::UInt64: StoreInteger<uint64_t>(address, cleaned); return;
    case TypeKind::Float: *static_cast<float*>(address) = NumberText::ParseFloat(cleaned, true); return;
    case TypeKind::Double: *static_cast<double*>(address) = NumberText::ParseDouble(cleaned, true); return;
    case TypeKind::Char16: {
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, so it is
        // refused just as empty or longer text is.
        const std::u16string units = Utf16::ToUtf16(cleaned);
        if (units.size() != 1) throw FormatException("String must be exactly one character long.");
        *static_cast<char16_t*>(address) = units[0];
        return;
    }
    case TypeKind::Enum: {
        int64_t value = 0;
        if (!fieldType.ParseEnum(cleaned, value, false))
            throw ArgumentException(CompositeFormat::Format("Requested value '{0}' was not found.", cleaned));
        fieldType.WriteInteger(address, value);
        return;
    }
    case TypeKind::DateTime: {
        // The C++ type is compared first, because the cast below is valid only for a field that
        // really is an engine::DateTime.
        engine::DateTime date;
        if (fieldType.CppType() != typeid(engine::DateTime) || !engine::DateTime::TryParse(cleaned, date))
            throw FormatException(CompositeFormat::Format("String '{0}' was not recognized as a valid DateTime.", cleaned));
        *static_cast<engine::DateTime*>(address) = date;
        return;
    }
    default:
        throw InvalidCastException(CompositeFormat::Format("Invalid cast from text to '{0}'.", fieldType.FullName()));
    }
}
