// Malformed, truncated and oversized packed tables: the reader answers with
// records or one of its documented errors (format, overflow, out of range,
// invalid operation, invalid cast), never a crash, and stays linear on long
// rows and texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/util/Util.h"

namespace packed_bad_test {

enum class Kind : int16_t { None = 0, News = 1, Gift = 7 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Value("None", Kind::None).Value("News", Kind::News).Value("Gift", Kind::Gift); }

enum class Wide : uint64_t { Zero = 0, Top = 18446744073709551615ull };
void Reflect(engine::EnumBuilder<Wide>& e) { e.Value("Zero", Wide::Zero).Value("Top", Wide::Top); }

class Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = -1;            // record id
    uint8_t Small = 0;          // a narrow number
    int64_t Big = 0;            // a wide signed number
    uint64_t Huge = 0;          // a wide unsigned number
    float Weight = 0.0f;        // a single
    double Price = 0.0;         // a double
    bool Enabled = false;       // a flag
    std::string Title;          // never-null text
    engine::Text Note;          // nullable text
    Kind Type = Kind::None;     // a 16-bit enumeration
    Wide Mask = Wide::Zero;     // a 64-bit unsigned enumeration
    char16_t Mark = u'-';       // one character
    std::vector<int32_t> Items; // a list: no text form
    engine::DateTime When;      // a date
    static int32_t Shared;      // class-wide: never set from a row
    int32_t Hidden = 5;         // serialized but not public: never set from a row
};
int32_t Row::Shared = 100;

void Row::Reflect(engine::TypeBuilder<Row>& type) {
    type.Field("Id", &Row::Id)
        .Field("Small", &Row::Small)
        .Field("Big", &Row::Big)
        .Field("Huge", &Row::Huge)
        .Field("Weight", &Row::Weight)
        .Field("Price", &Row::Price)
        .Field("Enabled", &Row::Enabled)
        .Field("Title", &Row::Title)
        .Field("Note", &Row::Note)
        .Field("Type", &Row::Type)
        .Field("Mask", &Row::Mask)
        .Field("Mark", &Row::Mark)
        .Field("Items", &Row::Items)
        .Field("When", &Row::When)
        .Field("Shared", &Row::Shared)
        .Field("Hidden", &Row::Hidden, engine::Private | engine::SerializeField);
}

}  // namespace packed_bad_test

namespace {

using packed_bad_test::Kind;
using packed_bad_test::Row;
using packed_bad_test::Wide;

std::vector<Row> Read(const std::string& json) {
    return Util::ReadPackedJsonObjectArray<Row>(JSONObjectParser::parseJSONObject(json));
}

// "" when the table reads, else the kind of documented error it raised.
// The text itself must parse: only the reader's answer is looked at.
std::string Outcome(const std::string& json) {
    const JSONObjectPtr table = JSONObjectParser::parseJSONObject(json);
    try {
        Util::ReadPackedJsonObjectArray<Row>(table);
        return "";
    } catch (const FormatException&) {
        return "format";
    } catch (const OverflowException&) {
        return "overflow";
    } catch (const ArgumentOutOfRangeException&) {
        return "range";
    } catch (const InvalidOperationException&) {
        return "operation";
    } catch (const InvalidCastException&) {
        return "cast";
    }
}

TEST(PackedJsonTableBadInputTest, BadTablesFailWithTheirDocumentedError) {
    struct Case {
        std::string json;
        const char* error;
        const char* what;
    };
    const Case cases[] = {
        // The header and the rows must hold cells.
        {R"([5,[1]])", "operation", "header is a number"},
        {R"(["Id",[1]])", "operation", "header is a text"},
        {R"([null,[1]])", "operation", "header is null"},
        {R"([["Id"],5])", "operation", "row is a number"},
        {R"([["Id"],"1"])", "operation", "row is a text"},
        {R"([["Id"],null])", "operation", "row is null"},
        {R"([["Id"],[1],true])", "operation", "a later row is a boolean"},
        // Cells of the wrong kind for the field.
        {R"([["Id"],["abc"]])", "format", "text in an integer"},
        {R"([["Id"],[""]])", "format", "empty text in an integer"},
        {R"([["Id"],["1e3"]])", "format", "exponent in an integer"},
        {R"([["Id"],["0x10"]])", "format", "hexadecimal in an integer"},
        {R"([["Id"],[true]])", "format", "boolean in an integer"},
        {R"([["Id"],[null]])", "format", "null in an integer"},
        {R"([["Id"],[{"a":1}]])", "format", "object in an integer"},
        {R"([["Id"],[[1]]])", "format", "array in an integer"},
        {R"([["Weight"],[null]])", "format", "null in a float"},
        {R"([["Price"],[{"a":1}]])", "format", "object in a double"},
        {R"([["Type"],[null]])", "format", "null in an enumeration"},
        {R"([["Type"],[[1]]])", "format", "array in an enumeration"},
        {R"([["Type"],[true]])", "format", "boolean in an enumeration"},
        {R"([["Type"],["+-1"]])", "format", "two signs in an enumeration number"},
        {R"([["Type"],["1 7"]])", "format", "two numbers in an enumeration"},
        {R"([["Mark"],[null]])", "format", "null in a character: four units"},
        {R"([["When"],[null]])", "format", "null in a date"},
        {R"([["When"],[{"a":1}]])", "format", "object in a date"},
        {R"([["Items"],[[1,2]]])", "cast", "a list field takes no text"},
        // Truncated: rows shorter than the header.
        {R"([["Id","Title"],[]])", "range", "empty row"},
        {R"([["Title","Id"],["a"]])", "range", "row one cell short"},
        {R"([["Id","Title"],[1,"a"],[2]])", "range", "last row one cell short"},
        // Oversized numbers.
        {R"([["Id"],[2147483648]])", "overflow", "one past the 32-bit range"},
        {R"([["Id"],[-2147483649]])", "overflow", "one below the 32-bit range"},
        {R"([["Small"],[-1]])", "overflow", "negative in an unsigned byte"},
        {R"([["Big"],[9223372036854775808]])", "overflow", "one past the 64-bit range"},
        {R"([["Huge"],[18446744073709551616]])", "overflow", "one past the unsigned 64-bit range"},
        {R"([["Huge"],[-1]])", "overflow", "negative in an unsigned 64-bit number"},
        {R"([["Id"],[1)" + std::string(100000, '0') + "]]", "overflow", "a hundred thousand digits"},
        {R"([["Weight"],[1e39]])", "overflow", "past the float range"},
        {R"([["Price"],[1e309]])", "overflow", "past the double range"},
        {R"([["Price"],["1e99999999999"]])", "overflow", "an exponent past every range"},
        {R"([["Type"],[40000]])", "overflow", "past the enumeration's 16 bits"},
        {R"([["Type"],[-40000]])", "overflow", "below the enumeration's 16 bits"},
        {R"([["Type"],[99999999999999999999]])", "overflow", "past every integer range"},
        {R"([["Mask"],[-1]])", "overflow", "negative in an unsigned 64-bit enumeration"},
        {R"([["Mark"],[")" + std::string(1 << 20, 'x') + "\"]]", "format", "a megabyte in a character"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(c.json), c.error) << c.what;
    }
}

TEST(PackedJsonTableBadInputTest, OddButReadableTablesGiveTheirCellTexts) {
    struct Case {
        std::string json;
        std::function<bool(const Row&)> holds;
        const char* what;
    };
    const Case cases[] = {
        // Header and rows may be objects: their values are their cells.
        {R"([{"a":"Id"},[3]])", [](const Row& r) { return r.Id == 3; }, "header object"},
        {R"([["Id"],{"k":4}])", [](const Row& r) { return r.Id == 4; }, "row object"},
        // A row of any kind is fine when no column of it is read.
        {R"([["Nope"],5])", [](const Row& r) { return r.Id == -1; }, "number row, no field"},
        {R"([[],null])", [](const Row& r) { return r.Id == -1; }, "empty header, null row"},
        // Cells of other kinds give their text: "{class}", "[array]", "null", "true".
        {R"([["Title"],[{"a":1}]])", [](const Row& r) { return r.Title == "{class}"; }, "object in a text"},
        {R"([["Title"],[[1,2]]])", [](const Row& r) { return r.Title == "[array]"; }, "array in a text"},
        {R"([["Note"],[null]])", [](const Row& r) { return r.Note == engine::Text("null"); }, "null in a nullable text"},
        {R"([["Title"],[true]])", [](const Row& r) { return r.Title == "true"; }, "boolean in a text"},
        {R"([["Title"],[1.50]])", [](const Row& r) { return r.Title == "1.50"; }, "number in a text keeps its token"},
        {R"([["Enabled"],[{"a":0}]])", [](const Row& r) { return r.Enabled; }, "object in a boolean"},
        {R"([["Enabled"],[[]]])", [](const Row& r) { return r.Enabled; }, "array in a boolean"},
        {R"([["Enabled"],[0.0]])", [](const Row& r) { return r.Enabled; }, "0.0 is not an integer 0"},
        {R"([["Enabled"],[-0]])", [](const Row& r) { return !r.Enabled; }, "-0 is an integer 0"},
        // Rows longer than the header: the extra cells are not read.
        {R"([["Id"],[1,"x",{"deep":[[[]]]},null]])", [](const Row& r) { return r.Id == 1; }, "long row"},
        // White space around numbers and number forms the float reader takes.
        {R"([["Id"],[" 12 "]])", [](const Row& r) { return r.Id == 12; }, "blank-padded integer"},
        {R"([["Weight"],[1e-50]])", [](const Row& r) { return r.Weight == 0.0f; }, "below the float range is 0"},
        {R"([["Weight"],["NaN"]])", [](const Row& r) { return r.Weight != r.Weight; }, "NaN text"},
        {R"([["Huge","Big"],[18446744073709551615,-9223372036854775808]])",
         [](const Row& r) { return r.Huge == UINT64_MAX && r.Big == INT64_MIN; }, "the 64-bit limits"},
        {R"([["Mask"],[18446744073709551615]])", [](const Row& r) { return r.Mask == Wide::Top; }, "top of a 64-bit enumeration"},
        {R"([["Id"],[")" + std::string(100000, '0') + "7\"]]", [](const Row& r) { return r.Id == 7; }, "long leading zeros"},
        // A header naming a field twice: the later column wins.
        {R"([["Id","Id"],[1,2]])", [](const Row& r) { return r.Id == 2; }, "duplicate header name"},
        // Names are exact: case and surrounding blanks matter.
        {R"([["id"," Id","Id "],[1,2,3]])", [](const Row& r) { return r.Id == -1; }, "near-miss names"},
    };
    for (const auto& c : cases) {
        std::vector<Row> rows;
        ASSERT_NO_THROW(rows = Read(c.json)) << c.what;
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_TRUE(c.holds(rows[0])) << c.what;
    }
}

TEST(PackedJsonTableBadInputTest, HeaderCannotReachStaticOrNonPublicFields) {
    Row::Shared = 100;
    // Every kind of cell aimed at the class-wide and the non-public field.
    for (const char* cell : {"666", "\"777\"", "null", "\"x\"", "[1]"}) {
        const auto rows = Read(std::string(R"([["Shared","Hidden","Id"],[)") + cell + "," + cell + ",1]]");
        ASSERT_EQ(rows.size(), 1u) << cell;
        EXPECT_EQ(Row::Shared, 100) << cell;
        EXPECT_EQ(rows[0].Hidden, 5) << cell;
        EXPECT_EQ(rows[0].Id, 1) << cell;
    }
}

TEST(PackedJsonTableBadInputTest, ManyColumnsAndLongTextsReadWhole) {
    // 20000 unknown columns before the known ones, and a megabyte of text.
    std::string header = "[";
    std::string row = "[";
    for (int i = 0; i < 20000; ++i) {
        header += "\"c" + std::to_string(i) + "\",";
        row += std::to_string(i) + ",";
    }
    const std::string title(1 << 20, 'q');
    header += R"("Id","Title","Note"])";
    row += "42,\"" + title + "\",\"" + title + "z\"]";
    std::string table = "[" + header;
    for (int r = 0; r < 3; ++r) table += "," + row;
    table += "]";

    const auto rows = Read(table);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.Id, 42);
        EXPECT_EQ(r.Title, title);
        EXPECT_EQ(r.Note, engine::Text(title + "z"));
    }
}

TEST(PackedJsonTableBadInputTest, AnAbsentCellTextKeepsANullableTextAbsent) {
    // A table built in code may hold a text value without a text.
    const JSONObjectPtr header = JSONObject::CreateJSONArray();
    header->Add(JSONObject::CreateJSONString(std::string("Note")));
    header->Add(JSONObject::CreateJSONString(std::string("Title")));
    const JSONObjectPtr row = JSONObject::CreateJSONArray();
    row->Add(JSONObject::CreateJSONString(std::nullopt));
    row->Add(JSONObject::CreateJSONString(std::nullopt));
    const JSONObjectPtr table = JSONObject::CreateJSONArray();
    table->Add(header);
    table->Add(row);

    const auto rows = Util::ReadPackedJsonObjectArray<Row>(table);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Note, std::nullopt);
    EXPECT_EQ(rows[0].Title, "");
}

}  // namespace
