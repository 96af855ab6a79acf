#pragma once
// CsvTable — one tab-separated table: a header of column names and rows
// of text cells, written to and read from one text file.
//
// The table stores text only; which columns exist and which are keys is
// the serializer's business (CSVSerializer). Cells are UTF-8 text or absent
// (engine::Text); the file is read as UTF-16 units, so positions while
// reading count units, and written as UTF-8 through the caller's writer.
//
// File form: cells separated by TAB, rows ended by CR LF, CR or LF. A cell
// holding TAB, CR or LF is written in double quotes; a double quote inside
// a cell is written as U+201D and every U+201D reads back as a double
// quote (there is no other escape). Reading stops where fewer than two
// characters are left at the start of a cell, and the row being built then
// is dropped: a last line without a line end is read when its last cell has
// two characters or more, a last cell of one character or a TAB at the very
// end loses the row, and a blank CR LF line at the end is a row of one empty
// cell while a blank LF line is not.
//
// Searches go through an index of the rows by their key cells, built once
// per key-name list and not updated by later writes.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/tables/CsvText.h"
#include "foundation/tables/StringListEqualityComparer.h"

class CsvTable {
public:
    using Cell = engine::Text;       // a cell: text, or absent
    using Row = std::vector<Cell>;   // cells by column position
    // Converts a collection element to its cell text piece.
    using ElementToText = std::function<std::string(const engine::Type& type, const void* value)>;
    // Converts a cell text piece into an element at `out`.
    using ElementFromText = std::function<void(const Cell& text, const engine::Type& type, void* out)>;

    enum class DELIMITER : int32_t { NONE = 0, FIELD = 1, RECORD = 2, FILE = 3 };

    static constexpr char16_t WRITE_FIELD_DELIMITER = u'\t';           // between two cells of a line
    static constexpr char16_t QUOTATION_CHARACTER = u'"';              // encloses a cell holding a delimiter
    static constexpr char16_t REPLACED_QUOTATION_CHARACTER = u'\u201D';  // stands for '"' inside cells
    static constexpr bool WRITE_FORCE_QUOTATION = false;               // quote every written cell

    std::vector<std::string> fieldHeaders;                          // column names in order
    std::unordered_map<std::string, int32_t> fieldIndexTable;       // column name -> position
    std::optional<std::deque<Row>> dataRows;                        // absent until written or read
    std::optional<std::vector<std::string>> indexedRowsKeyFieldNames;  // key names of the current index

    // --- writing ------------------------------------------------------------
    Row& newWriteRecord();
    void WriteHeaderField(const std::string& fieldHeader);
    void WriteField(Row& writingRecord, const std::string& fieldHeader, Cell fieldDataStr);
    void WriteKeyFieldStr(Row& csvRecord, const std::vector<std::string>& ownerKeyFieldNames,
                          const std::vector<Cell>& ownerKeyFieldStrs);
    void WriteKeyFieldHeader(const std::vector<std::string>& ownerKeyFieldNames);

    // --- files --------------------------------------------------------------
    void WriteFile(ICsvTextWriter& writer) const;
    void WriteOneRecord(ICsvTextWriter& writer) const;
    void ReadFile(ICsvTextReader& reader);
    void ReadText(std::u16string_view text);
    bool hasWrittenOrRead() const { return dataRows.has_value(); }

    // --- looking up -----------------------------------------------------------
    bool hasFieldIndex(const std::string& fieldName, int32_t& fieldIndex) const;
    std::vector<int32_t> getFieldIndex(const std::vector<std::string>& fieldNames) const;
    bool ReadField(const Row& csvRecord, const std::string& fieldName, Cell& fieldStr) const;
    const std::vector<const Row*>& SearchAllRecords(const std::vector<std::string>& keyFieldNames,
                                                    const std::vector<Cell>& keyFieldStrs);
    const Row* SearchFirstRecord(const std::vector<std::string>& keyFieldNames,
                                 const std::vector<Cell>& keyFieldStrs);

    // --- cells ----------------------------------------------------------------
    static void ToCsvFileStr(std::string& strBld, std::string_view fieldStr);
    // Decodes the cell at startPos into strBld (UTF-8; emptied by the caller);
    // endPos receives the position of the delimiter or end after it.
    static void ParseCsvFileStr(std::string& strBld, std::u16string_view csvFileText, int32_t startPos,
                                int32_t& endPos);
    // The cell text of a value of the given type (null value: absent, "").
    static std::string ToCsvFieldStr(const engine::Type& type, const void* sourceData,
                                     const ElementToText& elementFunc = nullptr);
    // Stores the value a cell text denotes into `out`, of the given type.
    static void ParseCsvFieldStr(const Cell& fieldStr, const engine::Type& type, void* out,
                                 const ElementFromText& elementFunc = nullptr);

protected:
    DELIMITER parseDelimiter(std::u16string_view csvFileText, int32_t startPos, int32_t& endPos) const;
    void buildIndexedRows(const std::vector<std::string>& keyFieldNames);

private:
    struct KeyHash {
        size_t operator()(const std::vector<Cell>& k) const {
            return static_cast<uint32_t>(StringListEqualityComparer::Shared().GetHashCode(k));
        }
    };
    struct KeyEqual {
        bool operator()(const std::vector<Cell>& a, const std::vector<Cell>& b) const {
            return StringListEqualityComparer::Shared().Equals(a, b);
        }
    };

    int32_t AddColumn(const std::string& name);

    std::unordered_map<std::vector<Cell>, std::vector<const Row*>, KeyHash, KeyEqual> m_IndexedRows;  // search index
};
