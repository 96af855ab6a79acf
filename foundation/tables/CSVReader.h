#pragma once
// CSVReader — comma-separated text with a header row, turned into rows.
//
// One physical line is one row (CR LF, LF CR, LF or CR end a line). A comma
// ends a cell only when the rest of the line after it holds an even number
// of double quotes, so quoting protects commas; there is no escape for a
// quote or a line break. Header cells are the column names exactly as they
// stand. Lines whose first cell is empty (blank lines included) are
// skipped. Each cell loses its leading and trailing double quotes and every
// backslash before it is converted.
//
// The untyped form gives one dictionary per row whose values are a 32-bit
// integer, a float or the text, by what the cell looks like. The typed form
// fills the public fields of a reflected record type named by the header
// (exact, case-sensitive names); a header naming no field is skipped. A cell
// that does not convert to its field's type throws (FormatException,
// OverflowException, ArgumentException for an unknown enumeration name,
// InvalidCastException for a field type a cell cannot hold) and no partial
// list is returned. Numbers are read in the invariant culture.
//
// The file forms read a text asset of the resources folder by path, in the
// way every text asset of the game is found: relative to the resources
// folder, with ".txt" added when the path names no extension. A UTF-8
// byte-order mark at its start is dropped. A missing asset gives an empty
// list (untyped) or no list at all (typed); an asset that exists but cannot
// be read counts as missing, with the cause logged. A path that would leave
// the resources folder (".." or absolute) is refused: it reads as missing and
// is logged as an error.

#include "engine/core/reflect/Reflection.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CSVReader {
public:
    // One untyped cell value.
    using Value = std::variant<int32_t, float, std::string>;
    // One untyped row: column name to value.
    using Row = std::map<std::string, Value, std::less<>>;

    static std::vector<Row> ReadFromString(std::string_view text);

    template <class T>
    static std::vector<T> ReadFromString(std::string_view text);

    static std::vector<Row> ReadFromFile(std::string_view resourcePath);

    template <class T>
    static std::optional<std::vector<T>> ReadFromFile(std::string_view resourcePath);

    // The steps of reading, also usable on their own.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitCells(std::string_view line);
    static std::string CleanCell(std::string_view cell);
    static Value ConvertUntyped(const std::string& cleaned);

    // Stores a cleaned cell into a field of the given type at `address`.
    static void StoreField(const engine::Type& fieldType, void* address, const std::string& cleaned);
    // The bool rule of typed cells: false for blank text, integer 0 or "False" in any case.
    static bool ParseBoolCell(std::string_view cleaned);

private:
    // The text of the asset at `resourcePath`; false when there is none.
    static bool LoadTextAsset(std::string_view resourcePath, std::string& text);

    // Runs the shared reading steps: `onHeader(cells)` once, then per kept
    // line `makeRow()` and `store(column, cleaned)` for each cell.
    template <class OnHeader, class MakeRow, class Store>
    static void ReadRows(std::string_view text, OnHeader&& onHeader, MakeRow&& makeRow, Store&& store);
};

template <class OnHeader, class MakeRow, class Store>
void CSVReader::ReadRows(std::string_view text, OnHeader&& onHeader, MakeRow&& makeRow, Store&& store)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return;
    const std::vector<std::string_view> header = SplitCells(lines[0]);
    onHeader(header);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = SplitCells(lines[i]);
        if (cells.empty() || cells[0].empty()) continue;
        makeRow();
        const std::size_t columns = header.size() < cells.size() ? header.size() : cells.size();
        for (std::size_t j = 0; j < columns; ++j) store(j, CleanCell(cells[j]));
    }
}

template <class T>
std::vector<T> CSVReader::ReadFromString(std::string_view text)
{
    const engine::Type* type = engine::TypeOf<T>();
    std::vector<T> rows;
    std::vector<const engine::Field*> fields;  // by column; null where the header names no field
    ReadRows(
        text,
        [&](const std::vector<std::string_view>& header) {
            for (std::string_view name : header) {
                const engine::Field* field = type->FindField(name);
                fields.push_back(field != nullptr && field->IsPublic() && !field->IsStatic() ? field : nullptr);
            }
        },
        [&] { rows.emplace_back(); },
        [&](std::size_t column, const std::string& cleaned) {
            const engine::Field* field = fields[column];
            if (field == nullptr) return;
            StoreField(*field->FieldType(), field->Address(static_cast<void*>(&rows.back())), cleaned);
        });
    return rows;
}

template <class T>
std::optional<std::vector<T>> CSVReader::ReadFromFile(std::string_view resourcePath)
{
    std::string text;
    if (!LoadTextAsset(resourcePath, text)) return std::nullopt;
    return ReadFromString<T>(text);
}
