/*
 * Checks how a packed JSON table, an array whose first element names the columns and whose later
 * elements are rows, turns into records. Read parses the text and hands it to the reader, which
 * pairs header names with reflected fields and converts each cell from its text. The tests cover
 * the conversions per field type, the fields a table may not set, inputs that give no records, and
 * the exception raised for each sort of bad cell or short row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/util/Util.h"

namespace packedtest {

// The 16-bit base sets the range for numeric cells, so 40000 overflows because the top is 32767.
// The gap between 1 and 7 shows that numbers are matched by value and not by position.
enum class Kind : int16_t { None = 0, News = 1, Gift = 7 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Value("None", Kind::None).Value("News", Kind::News).Value("Gift", Kind::Gift); }

// Defaults such as -1 for Id and 5 for Hidden differ from the cells used in the tests, so a field
// that was not set can be told from one that was.
class Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = -1;            // record id
    std::string Title;          // display text
    engine::Text Link;          // may be null
    bool Enabled = false;       // shown when set
    Kind Type = Kind::None;     // kind of row
    float Weight = 0.0f;        // sort weight
    uint8_t Small = 0;          // a narrow number
    char16_t Mark = u'-';       // one character
    int64_t Big = 0;            // a wide number
    std::vector<int32_t> Items; // no text form
    engine::DateTime When;      // a date
    static int32_t Shared;      // class-wide: never set from a row
    int32_t Hidden = 5;         // not public
};
int32_t Row::Shared = 100;

// Header cells are matched against these names. Shared and Hidden are registered too, so the test
// that they stay untouched exercises the reader's own filter and not a failed name lookup.
void Row::Reflect(engine::TypeBuilder<Row>& type) {
    type.Field("Id", &Row::Id)
        .Field("Title", &Row::Title)
        .Field("Link", &Row::Link)
        .Field("Enabled", &Row::Enabled)
        .Field("Type", &Row::Type)
        .Field("Weight", &Row::Weight)
        .Field("Small", &Row::Small)
        .Field("Mark", &Row::Mark)
        .Field("Big", &Row::Big)
        .Field("Items", &Row::Items)
        .Field("When", &Row::When)
        .Field("Shared", &Row::Shared)
        .Field("Hidden", &Row::Hidden, engine::Private);
}

}  // namespace packedtest

namespace {

using packedtest::Kind;
using packedtest::Row;

std::vector<Row> Read(const std::string& json) {
    return Util::ReadPackedJsonObjectArray<Row>(JSONObjectParser::parseJSONObject(json));
}

TEST(PackedJsonTableTest, RowsBecomeRecordsByFieldName) {
    // The header order differs from the declaration order, and Unknown matches no field, so its
    // cells are skipped. The second row gives several numbers as quoted text: "-3" still fills an
    // integer, and "1,250.5" reads as 1250.5 because the float conversion accepts group
    // separators.
    const auto rows = Read(R"([["Title","Id","Link","Type","Weight","Small","Mark","Big","Unknown"],
                               ["News A", 12, null, "News", 1.5, 255, "x", 9007199254740993, "skip"],
                               ["B", "-3", "http://a/b", 7, "1,250.5", "0", "\u4e2d", "-1", 1]])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Title, "News A");
    EXPECT_EQ(rows[0].Id, 12);
    EXPECT_EQ(rows[0].Link, engine::Text("null"));  // a null cell reads as its text
    EXPECT_EQ(rows[0].Type, Kind::News);
    EXPECT_FLOAT_EQ(rows[0].Weight, 1.5f);
    EXPECT_EQ(rows[0].Small, 255);
    EXPECT_EQ(rows[0].Mark, u'x');
    // The value is 2^53 + 1, which a double cannot hold; going through one would give
    // 9007199254740992.
    EXPECT_EQ(rows[0].Big, 9007199254740993LL);    // the number's source text, not a double
    EXPECT_EQ(rows[1].Title, "B");
    EXPECT_EQ(rows[1].Id, -3);
    EXPECT_EQ(rows[1].Link, engine::Text("http://a/b"));
    EXPECT_EQ(rows[1].Type, Kind::Gift);             // a number gives the member of that value
    EXPECT_FLOAT_EQ(rows[1].Weight, 1250.5f);
    EXPECT_EQ(rows[1].Mark, u'\u4e2d');
    EXPECT_EQ(rows[1].Big, -1);
    EXPECT_FALSE(rows[1].Enabled);                   // no column: default kept
}

TEST(PackedJsonTableTest, BooleanCells) {
    struct Case {
        const char* cell;
        bool value;
    };
    // False comes from an integer zero, with blanks or a sign allowed, from "false" in any case,
    // and from blank text. Everything else here is true, including null, whose text is "null", and
    // the twenty nines, which fit no 64-bit integer yet raise no overflow.
    const Case cases[] = {
        {"0", false}, {"\"0\"", false}, {"\" 0 \"", false}, {"\"-0\"", false}, {"\"False\"", false},
        {"\"fALSE\"", false}, {"false", false}, {"\"\"", false}, {"\"  \"", false},
        {"2", true}, {"\"yes\"", true}, {"true", true}, {"\"True\"", true}, {"1", true}, {"null", true},
        {"\"99999999999999999999\"", true}, {"\"falsey\"", true},
    };
    for (const auto& c : cases) {
        // The cell is pasted in as raw JSON, so the escaped quotes in the cases decide whether it
        // is a text or a bare token.
        const auto rows = Read(std::string(R"([["Enabled"],[)") + c.cell + "]]");
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        EXPECT_EQ(rows[0].Enabled, c.value) << c.cell;
    }
}

TEST(PackedJsonTableTest, DateCellsReadMonthFirst) {
    const auto rows = Read(R"([["When"],["3/5/2024 10:00:00"],["2024-12-31T23:59:58"]])");
    ASSERT_EQ(rows.size(), 2u);
    // 3/5 is the fifth of March, not the third of May.
    EXPECT_EQ(rows[0].When, engine::DateTime(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(rows[1].When, engine::DateTime(2024, 12, 31, 23, 59, 58));
    EXPECT_THROW(Read(R"([["When"],["yesterday"]])"), FormatException);
}

TEST(PackedJsonTableTest, StaticAndNonPublicFieldsAreNotSetFromRows) {
    // The static outlives each test, so it is set again here to keep the check independent of what
    // ran before.
    Row::Shared = 100;
    const auto rows = Read(R"([["Shared","Hidden","Id"],[666,777,1]])");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Row::Shared, 100);
    EXPECT_EQ(rows[0].Hidden, 5);
    // Id stands after the two refused columns, which shows that skipping them does not shift or
    // end the row.
    EXPECT_EQ(rows[0].Id, 1);
}

TEST(PackedJsonTableTest, TablesWithoutRowsReadEmpty) {
    // Passes the null pointer straight to the reader, since Read would go through the parser
    // first.
    EXPECT_TRUE(Util::ReadPackedJsonObjectArray<Row>(nullptr).empty());
    // A header alone, an empty array and roots that are not arrays all give an empty list instead
    // of an exception.
    for (const char* json : {R"([["Id"]])", "[]", R"({"Id":1})", R"("text")", "null"}) {
        EXPECT_TRUE(Read(json).empty()) << json;
    }
}

TEST(PackedJsonTableTest, CellsThatDoNotConvertFail) {
    struct Case {
        const char* json;
        const char* what;
    };
    // These cells have no valid reading for their field, whereas the overflow group below holds
    // well-formed numbers outside the range, such as 256 where a byte ends at 255.
    const Case format[] = {
        {R"([["Id"],["abc"]])", "not a number"},
        {R"([["Id"],[1.5]])", "fraction for an integer"},
        {R"([["Type"],["news"]])", "enumeration names are exact case"},
        {R"([["Type"],["Other"]])", "unknown member"},
        {R"([["Mark"],["ab"]])", "two characters"},
        {R"([["Mark"],[""]])", "no character"},
        {R"([["Weight"],["heavy"]])", "not a float"},
    };
    for (const auto& c : format) EXPECT_THROW(Read(c.json), FormatException) << c.what;
    const Case overflow[] = {
        {R"([["Small"],[256]])", "too big for 8 bits"},
        {R"([["Id"],[2147483648]])", "too big for 32 bits"},
        {R"([["Type"],[40000]])", "too big for the enumeration's 16 bits"},
    };
    for (const auto& c : overflow) EXPECT_THROW(Read(c.json), OverflowException) << c.what;
    // The first row is complete, but the second lacks its Title cell; the whole read throws and no
    // partial list is returned.
    EXPECT_THROW(Read(R"([["Id","Title"],[1,"a"],[2]])"), ArgumentOutOfRangeException);
    EXPECT_THROW(Read(R"([["Items"],["1,2"]])"), InvalidCastException);
}

TEST(PackedJsonTableTest, ShortRowIsFineWhenMissingCellsAreUnread) {
    // The row is one cell short as above, but the absent cell belongs to a column without a field,
    // so it is never asked for and nothing throws.
    const auto rows = Read(R"([["Id","Unknown"],[4]])");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 4);
}

}  // namespace
