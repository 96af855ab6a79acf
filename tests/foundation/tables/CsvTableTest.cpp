/*
 * Checks CsvTable, the tab-separated table, in four parts: reading text into rows, writing rows
 * back, finding rows by key cells, and converting single values to and from cell text. A cell may
 * be absent, which differs from empty text, and the tests keep the two apart. Conversions go by a
 * reflected type and an address, wrapped here by Text and Parse. Rows can be added to a table at
 * any time, but a search index already built for the same key list does not see them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/CsvTable.h"
#include "foundation/text/Utf16.h"

namespace {

using Cell = CsvTable::Cell;
using Rows = std::vector<std::vector<Cell>>;

// ReadText works on UTF-16, so the UTF-8 test text is converted first; what ReadText throws passes
// through to the test.
CsvTable Read(std::string_view utf8) {
    CsvTable t;
    t.ReadText(Utf16::ToUtf16(utf8));
    return t;
}

// Copies the rows into plain vectors, so that they compare with lists written in the tests.
// dataRows is dereferenced and must be set.
Rows RowsOf(const CsvTable& t) { return Rows(t.dataRows->begin(), t.dataRows->end()); }

// The writer appends through a pointer to out, so out has to outlive it.
std::string Written(const CsvTable& t) {
    std::string out;
    StringCsvTextWriter w(&out);
    t.WriteFile(w);
    return out;
}

// A cell without a value, which is what a row shorter than the header is filled up with when read.
const Cell kAbsent;

// Reading stops when fewer than two characters are left where a cell would
// start, and the row being built then is dropped.
TEST(CsvTableTest, ReadsRowsOfEveryLineEndAndStopsWhereLessThanTwoCharactersAreLeft) {
    // In "1\t2" one character is left where the second cell starts, so reading stops and the row
    // with 1 is lost; in "1\t23" two are left and the row stays. The same count decides about a
    // trailing empty line: one LF is too short to be a row, while CR LF is long enough and gives
    // one empty cell.
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    } cases[] = {
        {"mixed line ends", "a\tb\r\n1\t2\r3\t4\n5\t6\n", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"last line without line end", "a\tb\n1\t23", {{"1", "23"}}},
        {"a last cell of one character drops its row", "a\tb\n1\t2", {}},
        {"a single character reads no row", "a\nx", {}},
        {"two characters", "a\nxy", {{"xy"}}},
        {"a TAB at the very end drops its row", "a\tb\nx\t", {}},
        {"a row before the dropped one stays", "a\tb\n1\t2\nx\t", {{"1", "2"}}},
        {"one empty line after the last line end", "a\nx\n\n", {{"x"}}},
        {"one empty CR LF line after the last is a row", "a\nx\r\n\r\n", {{"x"}, {""}}},
        {"a blank line between rows", "a\tb\n1\n\n2\t3\n", {{"1", kAbsent}, {"", kAbsent}, {"2", "3"}}},
        {"header only", "a\tb\n", {}},
        {"header without line end", "a\tb", {}},
        {"a longer row keeps its cells", "a\n1\t2\t3\n", {{"1", "2", "3"}}},
        {"quoted delimiters", "a\tb\n\"x\ty\"\t\"l1\r\nl2\"\n", {{"x\ty", "l1\r\nl2"}}},
        {"characters after a closing quote are lost", "a\tb\n\"in\"out\tz\n", {{"in", "z"}}},
        {"an unterminated quote takes the rest", "a\tb\n\"x\ny\tz\n", {{"x\ny\tz\n", kAbsent}}},
        {"U+201D reads as a double quote", "a\n\xE2\x80\x9Dq\xE2\x80\x9D\n", {{"\"q\""}}},
    };
    for (const Case& c : cases) {
        const CsvTable t = Read(c.text);
        EXPECT_EQ(RowsOf(t), c.rows) << c.name;
    }
}

TEST(CsvTableTest, BrokenFilesFailWithTheirKind) {
    EXPECT_THROW(Read(""), ArgumentOutOfRangeException);
    EXPECT_THROW(Read("a\tb\t"), ArgumentOutOfRangeException);  // header ends in TAB
    EXPECT_THROW(Read("a\tb\ta\n1\n"), ArgumentException);      // duplicate column
    CsvTable t = Read("a\tb\n1\t2\n");
    EXPECT_EQ(t.fieldHeaders, (std::vector<std::string>{"a", "b"}));
    // Built by hand with one cell for two columns, as reading would have filled the second with an
    // absent cell. A known column beyond the row's end throws, while an unknown column just
    // returns false and leaves the cell unset.
    CsvTable::Row shortRow{std::string("1")};
    Cell cell;
    EXPECT_THROW(t.ReadField(shortRow, "b", cell), ArgumentOutOfRangeException);
    EXPECT_FALSE(t.ReadField(shortRow, "c", cell));
    EXPECT_FALSE(cell.has_value());
}

// (An empty cell last in the last row would end the file in TAB and line
// end, one character too few for a cell: the reading rule drops that row.)
TEST(CsvTableTest, WritesCellsThatReadBackUnchanged) {
    CsvTable t;
    // The reference leads into the table, so the WriteField calls fill the stored row. A column
    // name not met before is added to the header.
    CsvTable::Row& r = t.newWriteRecord();
    t.WriteField(r, "plain", std::string("x"));
    t.WriteField(r, "empty", std::string());
    t.WriteField(r, "tab", std::string("a\tb"));
    // A TAB or a line break forces quotes around the cell, and the line breaks inside are kept as
    // they are.
    t.WriteField(r, "lines", std::string("1\r\n2\n3\r"));
    // A double quote does not lead to quoting. It is written as U+201D, and reading turns that
    // back into a double quote.
    t.WriteField(r, "quote", std::string("say \"hi\""));
    const std::string text = Written(t);
    EXPECT_EQ(text,
              "plain\tempty\ttab\tlines\tquote\n"
              "x\t\t\"a\tb\"\t\"1\r\n2\n3\r\"\tsay \xE2\x80\x9Dhi\xE2\x80\x9D\n");
    const CsvTable back = Read(text);
    EXPECT_EQ(RowsOf(back), (Rows{{"x", "", "a\tb", "1\r\n2\n3\r", "say \"hi\""}}));
}

TEST(CsvTableTest, RowsWrittenBeforeALaterColumnEndBeforeIt) {
    CsvTable t;
    CsvTable::Row& first = t.newWriteRecord();
    // The table has only column a at this time, so this row keeps one cell and is later written
    // without a trailing TAB.
    t.WriteField(first, "a", std::string("1"));
    CsvTable::Row& second = t.newWriteRecord();
    // c becomes the second column, so the first cell of this row must be filled before 3 can take
    // its place.
    t.WriteField(second, "c", std::string("3"));  // padded with "" for column a
    t.WriteField(second, "a", std::string("2"));  // overwrites
    t.WriteHeaderField("a");                      // known: keeps its place
    EXPECT_EQ(Written(t), "a\tc\n1\n2\t3\n");
    CsvTable empty;
    // A table without columns still writes the line end of its header.
    EXPECT_EQ(Written(empty), "\n");
    EXPECT_FALSE(empty.hasWrittenOrRead());
    // A header without any row is enough for the table to count as written.
    empty.WriteHeaderField("x");
    EXPECT_TRUE(empty.hasWrittenOrRead());
}

TEST(CsvTableTest, SearchesByKeyCells) {
    CsvTable t = Read("id\tsub\tv\n1\ta\tfirst\n2\ta\tother\n1\ta\tsecond\n1\tb\tthird\n");
    // Key names and key values are matched by position: id with "1" and sub with "a". Rows 1 and 3
    // both fit, and the first is returned.
    const auto* row = t.SearchFirstRecord({"id", "sub"}, {std::string("1"), std::string("a")});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[2], Cell("first"));
    EXPECT_EQ(t.SearchAllRecords({"id"}, {std::string("1")}).size(), 3u);
    // An empty key list matches every row, so the result is the first one.
    EXPECT_EQ(t.SearchFirstRecord({}, {}), &t.dataRows->front());
    EXPECT_EQ(t.SearchFirstRecord({"id"}, {std::string("1.0")}), nullptr);  // keys compare as text
    EXPECT_EQ(t.SearchFirstRecord({"id"}, {kAbsent}), nullptr);
    try {
        // The message lists the unknown names in the order given, joined by a comma, and leaves
        // out id, which exists.
        t.SearchFirstRecord({"x", "id", "y"}, {kAbsent, kAbsent, kAbsent});
        FAIL() << "expected a key-not-found error";
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "x,y not found in csv header");
    }
    // One name and no value: the two lists must have the same length.
    EXPECT_THROW(t.SearchFirstRecord({"id"}, {}), ArgumentException);
    // The index for a key list is not updated by later writes.
    CsvTable::Row& added = t.newWriteRecord();
    t.WriteField(added, "id", std::string("9"));
    t.WriteField(added, "sub", std::string("z"));
    EXPECT_EQ(t.SearchFirstRecord({"id"}, {std::string("9")}), nullptr);
    // Another key list builds a new index, which sees it; a row too short for the keys is skipped.
    EXPECT_EQ(t.SearchFirstRecord({"id", "sub"}, {std::string("9"), std::string("z")}), &added);
    EXPECT_TRUE(t.SearchAllRecords({"id", "v"}, {std::string("9"), kAbsent}).empty());
}

TEST(CsvTableTest, InvariantKeyComparisonTreatsCanonicalFormsAlike) {
    // The file spells the last letter as e and a combining accent, the search as one composed
    // character. The bytes differ and the keys still match, unlike "1" and "1.0".
    CsvTable t = Read("name\tv\ncafe\xCC\x81\t1\n");
    const auto* row = t.SearchFirstRecord({"name"}, {std::string("caf\xC3\xA9")});  // composed é
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[1], Cell("1"));
}

// A negative value in a 16-bit type checks that the number is written with its sign and its real
// width.
enum class Shade : int16_t { Dark = -2, Light = 5 };
void Reflect(engine::EnumBuilder<Shade>& e) { e.Value("Dark", Shade::Dark).Value("Light", Shade::Light); }

// A record has no cell form: writing gives its full type name, and reading fails.
struct Plain {
    BD_REFLECT_RECORD(Plain)
    int32_t v = 0;
};
void Plain::Reflect(engine::TypeBuilder<Plain>& type) { type.Field("v", &Plain::v); }

// Takes the type and the address from the same T, so the two cannot disagree.
template <class T>
std::string Text(const T& value) {
    return CsvTable::ToCsvFieldStr(*engine::TypeOf<T>(), &value);
}

// The value starts out value-initialized, so T needs a default constructor; a failed conversion
// leaves by exception and returns nothing.
template <class T>
T Parse(const Cell& text) {
    T value{};
    CsvTable::ParseCsvFieldStr(text, *engine::TypeOf<T>(), &value);
    return value;
}

TEST(CsvTableTest, ValuesToCellText) {
    EXPECT_EQ(Text(true), "TRUE");
    EXPECT_EQ(Text(false), "FALSE");
    EXPECT_EQ(Text(Shade::Dark), "-2");
    EXPECT_EQ(Text(int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(Text(uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(Text(char16_t{u'\u00E9'}), "\xC3\xA9");
    EXPECT_EQ(Text(0.1f), "0.1");
    // Both sides are floats and must be equal to the last bit, so the text needs enough digits,
    // yet 0.1f above must not grow beyond "0.1".
    EXPECT_EQ(Parse<float>(Text(1.0f / 3.0f)), 1.0f / 3.0f);
    EXPECT_EQ(Parse<double>(Text(0.1 + 0.2)), 0.1 + 0.2);
    // Below the smallest normal float, about 1.18e-38, so this covers the subnormal range.
    EXPECT_EQ(Parse<float>(Text(3.0e-39f)), 3.0e-39f);
    EXPECT_EQ(Text(1.0e20f), "1e+20");
    EXPECT_EQ(Parse<double>(Text(-1.0e300)), -1.0e300);
    // NaN is not equal to itself, so isnan takes the place of a comparison.
    EXPECT_TRUE(std::isnan(Parse<float>(Text(std::nanf("")))));
    // INFINITY is a float constant, so the text is made from a float and read as a double.
    EXPECT_EQ(Parse<double>(Text(-INFINITY)), -INFINITY);
    // The separator follows each element, the last one included, which is what the reading side
    // relies on.
    EXPECT_EQ(Text(std::vector<std::string>{"a", "b"}), "a;b;");
    // Bytes are written as two lower-case hex digits each and without a separator, so 1, 0, 1
    // gives 010001.
    EXPECT_EQ(Text(std::vector<uint8_t>{1, 0, 1}), "010001");
    EXPECT_EQ(Text(std::vector<uint8_t>{10, 255}), "0aff");
    EXPECT_EQ(Text(std::array<int32_t, 2>{3, -4}), "3;-4;");
    EXPECT_EQ(Text(std::optional<std::vector<int32_t>>{}), "");
    EXPECT_EQ(Text(engine::Text{}), "");
    EXPECT_EQ(Text(Plain{}), engine::TypeOf<Plain>()->FullName());
}

TEST(CsvTableTest, BooleanListsAreOneCharacterPerElement) {
    // The registry has no std::vector<bool>; boolean lists are fixed arrays here.
    EXPECT_EQ(Text(std::array<bool, 3>{true, false, true}), "101");
    // The x counts as true here: a character need not be 1 to set its element.
    EXPECT_EQ((Parse<std::array<bool, 3>>(std::string("0x0"))), (std::array<bool, 3>{false, true, false}));
    // Three characters do not fit an array of two; the surplus is refused and not cut off.
    EXPECT_THROW((Parse<std::array<bool, 2>>(std::string("101"))), ArgumentException);
}

// The cell form has no escape: an element holding ';' used to be written
// as it was and split into two elements on reading.
TEST(CsvTableTest, AListElementHoldingASemicolonIsAFormatError) {
    try {
        Text(std::vector<std::string>{"ok", "a;b"});
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("a;b"), std::string::npos);
    }
}

TEST(CsvTableTest, CellTextToValues) {
    EXPECT_EQ(Parse<std::vector<std::string>>(std::string("a;b;")), (std::vector<std::string>{"a", "b"}));
    // b has no separator after it and is lost, so hand-written lists need the closing semicolon.
    EXPECT_EQ(Parse<std::vector<std::string>>(std::string("a;b")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Parse<std::vector<std::string>>(std::string("")), (std::vector<std::string>{}));
    // Upper and lower case hex digits are both accepted, and the odd fifth digit is dropped
    // without an error.
    EXPECT_EQ(Parse<std::vector<uint8_t>>(std::string("0AfF1")), (std::vector<uint8_t>{10, 255}));
    EXPECT_EQ((Parse<std::array<int32_t, 2>>(std::string("1;2;"))), (std::array<int32_t, 2>{1, 2}));
    EXPECT_THROW((Parse<std::array<int32_t, 2>>(std::string("1;2;3;"))), ArgumentException);
    EXPECT_EQ(Parse<Shade>(std::string("5")), Shade::Light);
    // Text can hold an absent value and keeps it, while std::string on the next line cannot and
    // becomes empty.
    EXPECT_EQ(Parse<engine::Text>(kAbsent), kAbsent);
    EXPECT_EQ(Parse<std::string>(kAbsent), "");
    EXPECT_EQ(Parse<char16_t>(std::string("\xC3\xA9")), u'\u00E9');
    for (const char* word : {"TRUE", "true", "TrUe"}) EXPECT_TRUE(Parse<bool>(std::string(word))) << word;
    // Only the word true, in any casing and without blanks, is true. This is stricter than
    // CSVReader::ParseBoolCell, for which "1" and "yes" are true.
    for (const char* word : {"yes", "1", "", "true "}) EXPECT_FALSE(Parse<bool>(std::string(word))) << word;
    EXPECT_FALSE(Parse<bool>(kAbsent));
}

TEST(CsvTableTest, CellTextThatDoesNotConvertFails) {
    EXPECT_THROW(Parse<char16_t>(std::string("")), FormatException);
    EXPECT_THROW(Parse<char16_t>(std::string("ab")), FormatException);
    EXPECT_THROW(Parse<int32_t>(std::string("x")), FormatException);
    EXPECT_THROW(Parse<int8_t>(std::string("300")), OverflowException);
    // An absent cell is an ArgumentException, whereas text that is present but no number is a
    // FormatException.
    EXPECT_THROW(Parse<int32_t>(kAbsent), ArgumentException);
    EXPECT_THROW(Parse<std::vector<int32_t>>(kAbsent), ArgumentException);
    EXPECT_THROW(Parse<std::vector<uint8_t>>(std::string("zz")), FormatException);
    try {
        Parse<Plain>(std::string("1"));
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        // The message has the short type name, while writing a Plain gives the full one.
        EXPECT_STREQ(e.what(), "unable to parse type Plain");
    }
}

}  // namespace
