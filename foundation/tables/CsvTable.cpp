/*
 * Keeps one table of text cells in memory, fills it cell by cell or from tab-separated text,
 * writes it back out, and converts typed values to and from cells. Writing starts with a new row
 * that is then filled by column name; unknown names become new columns at the end, so a name's
 * index is also its cell position in a row. Reading replaces headers and rows together, after
 * which rows are found through an index built on demand from the key columns. There are two
 * separate text layers: the value form of a cell (numbers, lists joined with ';') and the file
 * form (quoting, tabs, line ends). A cell may also be absent, which is not the same as empty, and
 * several conversions treat the two differently.
 */
#include "foundation/tables/CsvTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/time/DateTime.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/Utf16.h"

using engine::TypeKind;

namespace {

// Shared so that SearchAllRecords can return a reference even when no row matches.
const std::vector<const CsvTable::Row*> kEmptyRows;  // the result of a search that finds nothing

// Marks where a cell ends in file text. Line feed and carriage return each count alone, so files
// with either line ending can be read.
bool IsFieldOrRecordDelimiter(char16_t c) { return c == u'\t' || c == u'\r' || c == u'\n'; }

int32_t Len(std::u16string_view s) { return static_cast<int32_t>(s.size()); }

// Appends units [from, to) of the file text as UTF-8, U+201D read as '"'.
void AppendDecoded(std::string& out, std::u16string_view text, int32_t from, int32_t to) {
    // ASCII units are copied one by one and the loop moves past whole runs of other units, so i
    // advances inside the body, not in the loop header.
    for (int32_t i = from; i < to;) {
        char16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            ++i;
            continue;
        }
        // Undoes the replacement made by ToCsvFileStr, which writes a double quote inside a cell
        // as this character.
        if (u == CsvTable::REPLACED_QUOTATION_CHARACTER) {
            out.push_back('"');
            ++i;
            continue;
        }
        // A run of other non-ASCII units, converted together so pairs stay whole.
        int32_t j = i;
        while (j < to && text[j] >= 0x80 && text[j] != CsvTable::REPLACED_QUOTATION_CHARACTER) ++j;
        // Converting unit by unit would split a surrogate pair, and half a pair has no valid UTF-8
        // form.
        out += Utf16::FromUtf16(text.substr(i, j - i));
        i = j;
    }
}

// Raised for an absent cell when the target type has no value to stand for absence.
[[noreturn]] void ThrowNull() { throw ArgumentException("Value cannot be null."); }

// T must match the kind of the object behind out exactly, since it decides how many bytes are
// written there.
template <class T>
void ParseIntegerInto(const std::string& text, void* out) {
    *static_cast<T*>(out) = NumberText::ParseInteger<T>(text);
}

// UInt64 is read directly as unsigned and formatted by its own function; the other kinds go
// through ReadInteger.
std::string IntegerText(const engine::Type& type, const void* value) {
    if (type.Kind() == TypeKind::UInt64) return NumberText::FormatUnsigned(*static_cast<const uint64_t*>(value));
    return NumberText::FormatInteger(type.ReadInteger(value));
}

// Also serves enums, for which the caller passes the kind of the underlying integer type. A kind
// that is not an integer throws before out is touched.
void ParseIntegerKind(TypeKind kind, const std::string& text, void* out) {
    switch (kind) {
    case TypeKind::Int8: ParseIntegerInto<int8_t>(text, out); return;
    case TypeKind::UInt8: ParseIntegerInto<uint8_t>(text, out); return;
    case TypeKind::Int16: ParseIntegerInto<int16_t>(text, out); return;
    case TypeKind::UInt16: ParseIntegerInto<uint16_t>(text, out); return;
    case TypeKind::Int32: ParseIntegerInto<int32_t>(text, out); return;
    case TypeKind::UInt32: ParseIntegerInto<uint32_t>(text, out); return;
    case TypeKind::Int64: ParseIntegerInto<int64_t>(text, out); return;
    case TypeKind::UInt64: ParseIntegerInto<uint64_t>(text, out); return;
    default: throw InvalidCastException("not an integer kind");
    }
}

// Takes both letter cases, although ToCsvFieldStr writes lower case only. 'f' gives 'f' - 'a' + 10
// = 15.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    throw FormatException("Could not find any recognizable digits.");
}

// Folds ASCII letters only and trims nothing, so "TRUE" and "True" match while " true" fails on
// its length of 5.
bool EqualsTrueIgnoringCase(const std::string& s) {
    if (s.size() != 4) return false;
    static const char kTrue[] = "true";
    for (size_t i = 0; i < 4; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i]) return false;
    }
    return true;
}

// The shortest text that reads back to exactly the same value: '.' as the
// decimal point, no grouping, an exponent for very large and very small
// magnitudes (std::to_chars picks the shorter of the two forms).
template <class F>
std::string ShortestText(F value) {
    // Non-finite values are spelled out here because std::to_chars would write them as "inf" and
    // "nan".
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsCollectionKind(TypeKind k) { return k == TypeKind::Array || k == TypeKind::List || k == TypeKind::NullableList; }

}  // namespace

// --- writing into the table ---------------------------------------------------

int32_t CsvTable::AddColumn(const std::string& name) {
    // Asking again for a known name returns its old index. Columns are only ever appended here, so
    // cells already stored in earlier rows keep their meaning when a new column appears.
    auto it = fieldIndexTable.find(name);
    if (it != fieldIndexTable.end()) return it->second;
    const int32_t index = static_cast<int32_t>(fieldHeaders.size());
    fieldHeaders.push_back(name);
    fieldIndexTable.emplace(name, index);
    return index;
}

// The row starts empty and already belongs to the table; the caller fills it through WriteField.
// The row list itself is created by the first call.
CsvTable::Row& CsvTable::newWriteRecord() {
    if (!dataRows) dataRows.emplace();
    Row& row = dataRows->emplace_back();
    row.reserve(fieldHeaders.size());
    return row;
}

void CsvTable::WriteHeaderField(const std::string& fieldHeader) {
    AddColumn(fieldHeader);
    // Creates the row list even though no row is added, so a table with only a header holds an
    // empty list, as it does after reading a file with no data lines.
    if (!dataRows) dataRows.emplace();
}

// Cells may be written in any column order. With columns a, b, c and a row holding only a, writing
// c finds index 2 and size 1, so b is filled with an empty string and c is appended. A row is not
// extended beyond the last column written to it.
void CsvTable::WriteField(Row& writingRecord, const std::string& fieldHeader, Cell fieldDataStr) {
    const size_t index = static_cast<size_t>(AddColumn(fieldHeader));
    while (writingRecord.size() < index) writingRecord.emplace_back(std::string());
    // A size equal to the index means the cell is next in line; a larger size means it exists
    // already and is overwritten, so the last write to a column wins.
    if (writingRecord.size() == index)
        writingRecord.push_back(std::move(fieldDataStr));
    else
        writingRecord[index] = std::move(fieldDataStr);
}

// Names and cells are paired by position, and the copy stops at the end of the shorter list.
void CsvTable::WriteKeyFieldStr(Row& csvRecord, const std::vector<std::string>& ownerKeyFieldNames,
                                const std::vector<Cell>& ownerKeyFieldStrs) {
    for (size_t i = 0; i < ownerKeyFieldNames.size() && i < ownerKeyFieldStrs.size(); ++i)
        WriteField(csvRecord, ownerKeyFieldNames[i], ownerKeyFieldStrs[i]);
}

// Gives a table its key columns without adding a row, in the same order in which WriteKeyFieldStr
// would create them.
void CsvTable::WriteKeyFieldHeader(const std::vector<std::string>& ownerKeyFieldNames) {
    for (const std::string& name : ownerKeyFieldNames) WriteHeaderField(name);
}

// --- files ---------------------------------------------------------------------

void CsvTable::WriteFile(ICsvTextWriter& writer) const {
    std::string line;
    line.reserve(256);
    for (size_t i = 0; i < fieldHeaders.size(); ++i) {
        if (i) line.push_back('\t');
        ToCsvFileStr(line, fieldHeaders[i]);
    }
    // The header line goes out even when the table has no rows.
    writer.Write(line);
    writer.WriteLine();
    if (!dataRows) return;
    for (const Row& row : *dataRows) {
        line.clear();
        // Runs over the row's own size, not the header's, so a row that lacks its last columns
        // gives a shorter line. ReadText pads such a line again when it is read.
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) line.push_back('\t');
            if (row[i]) ToCsvFileStr(line, *row[i]);  // an absent cell of a read row writes as empty
        }
        writer.Write(line);
        writer.WriteLine();
    }
}

// Writes the table turned on its side: one line per column, holding the header, a tab and the
// first row's cell. Later rows are left out, and with no row the line ends after the tab.
void CsvTable::WriteOneRecord(ICsvTextWriter& writer) const {
    const Row* first = dataRows && !dataRows->empty() ? &dataRows->front() : nullptr;
    std::string line;
    for (size_t i = 0; i < fieldHeaders.size(); ++i) {
        line.clear();
        ToCsvFileStr(line, fieldHeaders[i]);
        line.push_back('\t');
        if (first) {
            // The first row must have a cell for each column. One that is too short throws here,
            // after the lines for its earlier columns have already been written.
            if (i >= first->size()) throw ArgumentOutOfRangeException("Index was out of range.");
            if ((*first)[i]) ToCsvFileStr(line, *(*first)[i]);
        }
        writer.Write(line);
        writer.WriteLine();
    }
}

void CsvTable::ReadFile(ICsvTextReader& reader) { ReadText(reader.ReadToEnd()); }

// Replaces headers and rows with those in the text. For "id", tab, "name", CR LF, "7", tab, "Bob",
// CR LF (16 units), the header cells end at 2 and 7, the data starts at 9, its cells end at 10 and
// 14, and pos reaches 16, which ends the loop with one row.
void CsvTable::ReadText(std::u16string_view text) {
    fieldHeaders.clear();
    fieldIndexTable.clear();
    const int32_t n = Len(text);
    std::string cell;
    int32_t pos = 0, end = 0;
    // The header line; a cell decoded at the very end (empty text, or a
    // header ending in TAB) has no character to stand on.
    for (;;) {
        if (pos >= n) throw ArgumentOutOfRangeException("Index was out of range.");
        cell.clear();
        ParseCsvFileStr(cell, text, pos, end);
        // AddColumn would quietly return the old index for a repeated name, and the columns after
        // it would then no longer line up with the cells of the rows.
        if (fieldIndexTable.count(cell)) throw ArgumentException("An item with the same key has already been added.");
        AddColumn(cell);
        // Takes the place where the cell stopped and moves pos to the start of the next cell, past
        // the delimiter.
        const DELIMITER d = parseDelimiter(text, end, pos);
        if (d == DELIMITER::RECORD || d == DELIMITER::FILE) break;
        if (d == DELIMITER::NONE) pos = end + 1;
    }
    dataRows.emplace();
    // The index holds pointers to the rows just discarded, so it must go with them. Resetting the
    // key names makes the next search build a new one.
    indexedRowsKeyFieldNames.reset();
    m_IndexedRows.clear();
    const size_t width = fieldHeaders.size();
    Row row;
    row.reserve(width);
    // A cell needs two characters to start: with fewer left, reading stops
    // and the row being built is dropped.
    while (pos + 1 < n) {
        cell.clear();
        ParseCsvFileStr(cell, text, pos, end);
        row.emplace_back(cell);
        const DELIMITER d = parseDelimiter(text, end, pos);
        if (d == DELIMITER::FIELD) continue;
        if (d == DELIMITER::NONE) {
            pos = end + 1;
            continue;
        }
        // With two columns, a line holding only "7" becomes "7" plus an absent cell. Absent
        // differs from empty later on: a Text field becomes absent, while a number field throws.
        // Lines wider than the header keep their extra cells.
        if (row.size() < width) row.resize(width);  // padded with absent cells
        dataRows->push_back(std::move(row));
        // The row was moved away, so a fresh one is set up before the next line is collected.
        row = Row();
        row.reserve(width);
    }
}

CsvTable::DELIMITER CsvTable::parseDelimiter(std::u16string_view text, int32_t startPos, int32_t& endPos) const {
    const int32_t n = Len(text);
    // The end of the text counts as a delimiter of its own, which closes a last line that has no
    // line break.
    if (startPos >= n) {
        endPos = startPos;
        return DELIMITER::FILE;
    }
    switch (text[startPos]) {
    case u'\t': endPos = startPos + 1; return DELIMITER::FIELD;
    case u'\r':
        // CR LF must be taken as one delimiter; otherwise the LF would start another line holding
        // one empty cell.
        endPos = startPos + 1 < n && text[startPos + 1] == u'\n' ? startPos + 2 : startPos + 1;
        return DELIMITER::RECORD;
    case u'\n': endPos = startPos + 1; return DELIMITER::RECORD;
    default: endPos = startPos; return DELIMITER::NONE;
    }
}

// --- cells ---------------------------------------------------------------------

void CsvTable::ToCsvFileStr(std::string& strBld, std::string_view fieldStr) {
    const size_t special = fieldStr.find_first_of("\t\r\n\"");
    if (special == std::string_view::npos && !WRITE_FORCE_QUOTATION) {
        strBld.append(fieldStr);  // the usual cell: nothing to quote or replace
        return;
    }
    // Only tabs and line breaks call for surrounding quotes. A cell whose only special character
    // is a double quote stays unquoted and just has that character replaced.
    const bool quote = WRITE_FORCE_QUOTATION || fieldStr.find_first_of("\t\r\n") != std::string_view::npos;
    if (quote) strBld.push_back('"');
    for (size_t from = 0;;) {
        const size_t q = fieldStr.find('"', from);
        // When no further double quote is found, q is npos and the substring takes the rest of the
        // cell.
        strBld.append(fieldStr.substr(from, q == std::string_view::npos ? q : q - from));
        if (q == std::string_view::npos) break;
        strBld += "\xE2\x80\x9D";  // U+201D: the file form has no escape for a double quote
        from = q + 1;
    }
    if (quote) strBld.push_back('"');
}

// Appends the decoded cell to strBld, so the caller clears it first. On return endPos stands on
// the delimiter or at the end of the text, ready for parseDelimiter. A startPos equal to the text
// length is allowed and gives an empty cell.
void CsvTable::ParseCsvFileStr(std::string& strBld, std::u16string_view text, int32_t startPos, int32_t& endPos) {
    const int32_t n = Len(text);
    if (startPos < 0 || startPos > n) throw ArgumentOutOfRangeException("Index was out of range.");
    if (startPos < n && text[startPos] == QUOTATION_CHARACTER) {
        // The first double quote after the opening one closes the cell. This works for written
        // files because ToCsvFileStr leaves no plain double quote inside a cell.
        const size_t close = text.find(QUOTATION_CHARACTER, static_cast<size_t>(startPos) + 1);
        // Without a closing quote, the rest of the text, tabs and line breaks included, becomes
        // this one cell.
        if (close == std::u16string_view::npos) {
            AppendDecoded(strBld, text, startPos + 1, n);
            endPos = n;
            return;
        }
        AppendDecoded(strBld, text, startPos + 1, static_cast<int32_t>(close));
        int32_t p = static_cast<int32_t>(close) + 1;
        while (p < n && !IsFieldOrRecordDelimiter(text[p])) ++p;  // characters after the quote are dropped
        endPos = p;
        return;
    }
    // In a cell that does not start with a double quote, later double quotes are ordinary
    // characters and are kept.
    int32_t p = startPos;
    while (p < n && !IsFieldOrRecordDelimiter(text[p])) ++p;
    AppendDecoded(strBld, text, startPos, p);
    endPos = p;
}

// --- looking up ------------------------------------------------------------------

bool CsvTable::hasFieldIndex(const std::string& fieldName, int32_t& fieldIndex) const {
    auto it = fieldIndexTable.find(fieldName);
    fieldIndex = it == fieldIndexTable.end() ? -1 : it->second;
    return fieldIndex >= 0;
}

// Missing names are gathered before throwing, so one error lists them together, such as "id,name
// not found in csv header".
std::vector<int32_t> CsvTable::getFieldIndex(const std::vector<std::string>& fieldNames) const {
    std::vector<int32_t> out;
    std::string missing;
    for (const std::string& name : fieldNames) {
        int32_t index = -1;
        if (!hasFieldIndex(name, index)) {
            if (!missing.empty()) missing += ",";
            missing += name;
        }
        out.push_back(index);
    }
    if (!missing.empty()) throw KeyNotFoundException(missing + " not found in csv header");
    return out;
}

// False means the table has no such column. True can still come with an absent cell, when the line
// in the file was too short.
bool CsvTable::ReadField(const Row& csvRecord, const std::string& fieldName, Cell& fieldStr) const {
    int32_t index = -1;
    if (!hasFieldIndex(fieldName, index)) {
        fieldStr.reset();
        return false;
    }
    // Rows from ReadText are padded to the header width, but a row built with WriteField may end
    // before this column, and that throws.
    if (static_cast<size_t>(index) >= csvRecord.size()) throw ArgumentOutOfRangeException("Index was out of range.");
    fieldStr = csvRecord[static_cast<size_t>(index)];
    return true;
}

// One index is kept at a time, for the key names last used. Names are compared in order, so
// searching by a, b and then by b, a builds it again; alternating between key sets costs a full
// pass over the rows each time.
void CsvTable::buildIndexedRows(const std::vector<std::string>& keyFieldNames) {
    if (indexedRowsKeyFieldNames) {
        const StringListEqualityComparer& cmp = StringListEqualityComparer::Shared();
        bool same = indexedRowsKeyFieldNames->size() == keyFieldNames.size();
        for (size_t i = 0; same && i < keyFieldNames.size(); ++i)
            same = cmp.ElementEquals((*indexedRowsKeyFieldNames)[i], keyFieldNames[i]);
        if (same) return;
    }
    // Done before the index is touched: if a key column is missing, the throw leaves the previous
    // index and its names intact.
    const std::vector<int32_t> positions = getFieldIndex(keyFieldNames);
    indexedRowsKeyFieldNames = keyFieldNames;
    m_IndexedRows.clear();
    if (!dataRows) return;
    // The number of cells a row needs to hold every key column: positions 0 and 3 need 4 cells.
    // Shorter rows are skipped and cannot be found by this key.
    const int32_t need = positions.empty() ? 0 : *std::max_element(positions.begin(), positions.end()) + 1;
    m_IndexedRows.reserve(dataRows->size());
    std::vector<Cell> key;
    for (const Row& row : *dataRows) {
        if (static_cast<int32_t>(row.size()) < need) continue;
        key.clear();
        for (int32_t p : positions) key.push_back(row[static_cast<size_t>(p)]);
        // Rows are visited in table order, so rows with equal keys stay in that order within their
        // list.
        m_IndexedRows[key].push_back(&row);
    }
}

// The returned list belongs to the index. It stays valid only until a search with other key names
// or a new ReadText clears that index.
const std::vector<const CsvTable::Row*>& CsvTable::SearchAllRecords(const std::vector<std::string>& keyFieldNames,
                                                                    const std::vector<Cell>& keyFieldStrs) {
    if (keyFieldNames.size() != keyFieldStrs.size())
        throw ArgumentException("key field count mismatch (Parameter 'keyFieldStrs')");
    buildIndexedRows(keyFieldNames);
    auto it = m_IndexedRows.find(keyFieldStrs);
    return it == m_IndexedRows.end() ? kEmptyRows : it->second;
}

// When several rows share the key, the one that comes first in the table wins; null means that
// none matched.
const CsvTable::Row* CsvTable::SearchFirstRecord(const std::vector<std::string>& keyFieldNames,
                                                 const std::vector<Cell>& keyFieldStrs) {
    const std::vector<const Row*>& rows = SearchAllRecords(keyFieldNames, keyFieldStrs);
    return rows.empty() ? nullptr : rows.front();
}

// --- values ----------------------------------------------------------------------

std::string CsvTable::ToCsvFieldStr(const engine::Type& type, const void* value, const ElementToText& elementFunc) {
    // A null pointer gives an empty cell for any type.
    if (!value) return {};
    switch (type.Kind()) {
    case TypeKind::Bool: return *static_cast<const bool*>(value) ? "TRUE" : "FALSE";
    case TypeKind::Char16: return Utf16::FromUtf16(std::u16string_view(static_cast<const char16_t*>(value), 1));
    case TypeKind::Int8: case TypeKind::UInt8: case TypeKind::Int16: case TypeKind::UInt16:
    case TypeKind::Int32: case TypeKind::UInt32: case TypeKind::Int64: case TypeKind::UInt64:
        return IntegerText(type, value);
    // Enums are stored as the number of their underlying type, so renumbering an enum changes the
    // meaning of files already written.
    case TypeKind::Enum: return IntegerText(*type.ElementType(), value);
    case TypeKind::Float: return ShortestText(*static_cast<const float*>(value));
    case TypeKind::Double: return ShortestText(*static_cast<const double*>(value));
    case TypeKind::String: return *static_cast<const std::string*>(value);
    case TypeKind::Text: {
        const auto& t = *static_cast<const engine::Text*>(value);
        // An absent text and an empty one both give an empty cell.
        return t ? *t : std::string();
    }
    case TypeKind::DateTime: return static_cast<const engine::DateTime*>(value)->ToString();
    case TypeKind::SharedRecord: {
        const void* p = type.Pointee(value);
        // Only the declared record type's name is written, not the record's fields; a null pointer
        // gives an empty cell.
        return p ? type.ElementType()->FullName() : std::string();
    }
    default: break;
    }
    if (IsCollectionKind(type.Kind())) {
        // A null list and an empty one look the same in the cell. ParseCsvFieldStr turns the empty
        // cell into a list of length zero.
        if (type.IsNull(value)) return {};
        const engine::Type& element = *type.ElementType();
        std::string out;
        const size_t count = type.Count(value);
        // One character per element with no separator: true, false, true gives "101".
        if (element.Kind() == TypeKind::Bool) {
            for (size_t i = 0; i < count; ++i) out.push_back(*static_cast<const bool*>(type.Element(value, i)) ? '1' : '0');
            return out;
        }
        // Two hex digits per byte with no separator: 10 and 255 give "0aff".
        if (element.Kind() == TypeKind::UInt8) {
            static const char kHex[] = "0123456789abcdef";
            for (size_t i = 0; i < count; ++i) {
                const uint8_t b = *static_cast<const uint8_t*>(type.Element(value, i));
                out.push_back(kHex[b >> 4]);
                out.push_back(kHex[b & 15]);
            }
            return out;
        }
        // Each element is followed by ';', the last one too: 1 and 2 give "1;2;". This keeps a
        // list with one empty string (";") apart from an empty list ("").
        for (size_t i = 0; i < count; ++i) {
            const void* e = type.Element(value, i);
            // The caller's function, when given, decides the element's text. A nested list of
            // numbers such as "1;2;" holds the separator itself and is refused just below.
            std::string piece = elementFunc ? elementFunc(element, e) : ToCsvFieldStr(element, e);
            // The cell form has no escape: a ';' inside an element would split it on reading.
            if (piece.find(';') != std::string::npos)
                throw FormatException("cannot write the list element \"" + piece + "\": it holds ';'");
            out += piece;
            out.push_back(';');
        }
        return out;
    }
    return type.FullName();  // other objects: their type's name, as their default text form
}

void CsvTable::ParseCsvFieldStr(const Cell& fieldStr, const engine::Type& type, void* out,
                                const ElementFromText& elementFunc) {
    const TypeKind kind = type.Kind();
    switch (kind) {
    // Anything but "true" in some letter case reads as false, including "1", an empty cell and an
    // absent one. No error is raised for unknown words.
    case TypeKind::Bool: *static_cast<bool*>(out) = fieldStr && EqualsTrueIgnoringCase(*fieldStr); return;
    case TypeKind::String: *static_cast<std::string*>(out) = fieldStr ? *fieldStr : std::string(); return;
    // The one kind that keeps an absent cell absent; String turns it into an empty string.
    case TypeKind::Text: *static_cast<engine::Text*>(out) = fieldStr; return;
    default: break;
    }
    // The kinds below need a cell that is present. An empty cell passes this test and is left to
    // the parser of its kind.
    if (!fieldStr) ThrowNull();
    const std::string& text = *fieldStr;
    switch (kind) {
    case TypeKind::Char16: {
        // The length is counted in UTF-16 units, so a character that needs a surrogate pair counts
        // as two and is refused.
        const std::u16string units = Utf16::ToUtf16(text);
        if (units.size() != 1) throw FormatException("String must be exactly one character long.");
        *static_cast<char16_t*>(out) = units[0];
        return;
    }
    case TypeKind::Int8: case TypeKind::UInt8: case TypeKind::Int16: case TypeKind::UInt16:
    case TypeKind::Int32: case TypeKind::UInt32: case TypeKind::Int64: case TypeKind::UInt64:
        ParseIntegerKind(kind, text, out);
        return;
    case TypeKind::Enum: ParseIntegerKind(type.ElementType()->Kind(), text, out); return;
    case TypeKind::Float: *static_cast<float*>(out) = NumberText::ParseFloat(text); return;
    case TypeKind::Double: *static_cast<double*>(out) = NumberText::ParseDouble(text); return;
    case TypeKind::DateTime: {
        engine::DateTime date;
        // The C++ type is checked first because the assignment below is valid only if out really
        // is an engine::DateTime.
        if (type.CppType() != typeid(engine::DateTime) || !engine::DateTime::TryParse(text, date))
            throw FormatException("String '" + text + "' was not recognized as a valid DateTime.");
        *static_cast<engine::DateTime*>(out) = date;
        return;
    }
    default: break;
    }
    // Kinds with no cell form that can be read back, such as shared records, end here.
    if (!IsCollectionKind(kind)) throw FormatException("unable to parse type " + type.ShortName());
    const engine::Type& element = *type.ElementType();
    if (element.Kind() == TypeKind::Bool) {
        const std::u16string units = Utf16::ToUtf16(text);
        type.CreateWithLength(out, units.size());
        // Each character other than '0' counts as true, not just '1'.
        for (size_t i = 0; i < units.size(); ++i) *static_cast<bool*>(type.Element(out, i)) = units[i] != u'0';
        return;
    }
    if (element.Kind() == TypeKind::UInt8) {
        const std::u16string units = Utf16::ToUtf16(text);
        const size_t count = units.size() / 2;  // an odd last character is ignored
        // The bytes are decoded into a separate buffer first, so a bad digit throws before out is
        // resized or changed. "0aff" gives 0 * 16 + 10 = 10 and 15 * 16 + 15 = 255.
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(HexDigit(units[2 * i]) * 16 + HexDigit(units[2 * i + 1]));
        type.CreateWithLength(out, count);
        for (size_t i = 0; i < count; ++i) *static_cast<uint8_t*>(type.Element(out, i)) = bytes[i];
        return;
    }
    // Pieces split at ';'; the last piece (after the final ';') is not an element.
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (size_t semi; (semi = text.find(';', from)) != std::string::npos; from = semi + 1)
        pieces.push_back(std::string_view(text).substr(from, semi - from));
    // Here out is sized first and filled in place, so when a piece fails to parse, the elements
    // before it have already been assigned.
    type.CreateWithLength(out, pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        // An empty piece becomes a present, empty cell, so ";" read as a list of strings gives one
        // empty string.
        const Cell piece{std::string(pieces[i])};
        void* e = type.Element(out, i);
        if (elementFunc)
            elementFunc(piece, element, e);
        else
            ParseCsvFieldStr(piece, element, e);
    }
}
