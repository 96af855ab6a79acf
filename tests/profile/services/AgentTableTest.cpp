/*
 * Checks how a packed JSON table, an array whose first row names the columns, becomes a vector of
 * records through reflection. Read parses the text and hands it to ReadPackedJsonObjectArray with
 * Switch as the record type. Switch offers fields of several kinds plus two that a row must not
 * reach. The tests compare the records with the field defaults and count log entries, since a cell
 * that does not fit leaves its default and a warning behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/agents/DownloadDataAgentBase.h"

namespace agenttable {

// The defaults are part of the tests: -7, "n", 0.5 and 3 differ from the values the rows carry, so
// a field that was left alone can be told from one that was set.
struct Switch {
    BD_REFLECT_RECORD(Switch)
    int32_t Id = -7;           // record id
    bool Enable = false;       // the switch
    engine::Text Name;         // a text; none by default
    std::string Note = "n";    // a plain text
    float Weight = 0.5f;       // a kind the reader hands to the foundation's conversion
    static int32_t Shared;     // class-wide: never set from a row
    int32_t Hidden = 3;        // not public
};
// The in-class declaration is no definition, so the static needs this one; 100 is the value that
// must survive the rows.
int32_t Switch::Shared = 100;

// The names given here are what a header cell is matched against. Shared is registered by a plain
// pointer, not a member pointer, and Hidden is marked Private; both are listed so that the reader
// has something to refuse.
void Switch::Reflect(engine::TypeBuilder<Switch>& type) {
    type.Field("Id", &Switch::Id)
        .Field("Enable", &Switch::Enable)
        .Field("Name", &Switch::Name)
        .Field("Note", &Switch::Note)
        .Field("Weight", &Switch::Weight)
        .Field("Shared", &Switch::Shared)
        .Field("Hidden", &Switch::Hidden, engine::Private);
}

}  // namespace agenttable

BD_REGISTER_TYPE(agenttable::Switch)

namespace {

using agenttable::Switch;

// Goes through the real parser, so a cell arrives at the reader just as JSON source text would
// deliver it.
std::vector<Switch> Read(const std::string& json) {
    return DownloadDataAgentBase::ReadPackedJsonObjectArray<Switch>(JSONObjectParser::parseJSONObject(json));
}

TEST(AgentTableTest, RowsBecomeRecordsInOrder) {
    engine::LogCapture log;
    const auto rows = Read(R"([["Id","Enable"],[3,0],[4,1],[4,1]])");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Id, 3);
    EXPECT_FALSE(rows[0].Enable);
    EXPECT_EQ(rows[1].Id, 4);
    EXPECT_TRUE(rows[1].Enable);
    EXPECT_EQ(rows[2].Id, 4);  // a duplicate row is a duplicate record
    // Fields no column names keep their defaults.
    EXPECT_EQ(rows[0].Name, std::nullopt);
    EXPECT_EQ(rows[0].Note, "n");
    // Columns absent from the header are no misfit: nothing is logged, unlike a row shorter than
    // its header.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// As a bool, a cell is false when it reads as zero ("00", "-0", " 0 ", 0.0) and true otherwise,
// even for "false", an empty text or null, and it never warns. As an int32 it must be a whole
// number in range: "2147483647" fits, "2147483648" keeps -7 and warns.
TEST(AgentTableTest, CellsAreClassifiedBeforeTheyReachTheirField) {
    struct Case {
        const char* cell;  // JSON source of the cell
        bool enable;       // as a bool field
        std::optional<int32_t> id;  // as an integer field; none: keeps the default with a warning
    } cases[] = {
        {"0", false, 0},          {"\"0\"", false, 0},        {"\"00\"", false, 0},
        {"\"-0\"", false, 0},     {"\"0.0\"", false, std::nullopt}, {"0.0", false, std::nullopt},
        {"\"-0.0\"", false, std::nullopt}, {"\" 0 \"", false, 0}, {"1", true, 1},
        {"\"false\"", true, std::nullopt}, {"\"\"", true, std::nullopt}, {"\"False\"", true, std::nullopt},
        {"\"+12\"", true, 12},    {"\"2147483647\"", true, 2147483647}, {"\"-2147483648\"", true, -2147483648},
        {"\"2147483648\"", true, std::nullopt}, {"2.5", true, std::nullopt}, {"\"1e3\"", true, std::nullopt},
        {"null", true, std::nullopt}, {"true", true, std::nullopt}, {"[0]", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        engine::LogCapture log;
        // The same cell fills both columns of a single row. For the cell 2.5 the table is
        // [["Enable","Id"],[2.5,2.5]], which gives Enable true and Id -7.
        const auto rows = Read(std::string(R"([["Enable","Id"],[)") + c.cell + "," + c.cell + "]]");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Enable, c.enable);
        EXPECT_EQ(rows[0].Id, c.id.value_or(-7));
        // Rows count the header as row 0 and columns start at 0, so the first data row's Id is row
        // 1, column 1. The total below also shows that the Enable cell logged nothing.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "row 1, column 1 (Id)"), c.id ? 0 : 1);
        EXPECT_EQ(log.Entries().size(), c.id ? 0u : 1u);
    }
}

TEST(AgentTableTest, TextCellsKeepTheirTextWithEscapesDecoded) {
    const auto rows = Read(R"([["Name","Note"],["\\u4e2d and \\u6587","a\\u0041"],[12.50,null],["",""]])");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, engine::Text("\xE4\xB8\xAD and \xE6\x96\x87"));
    EXPECT_EQ(rows[0].Note, "aA");
    EXPECT_EQ(rows[1].Name, engine::Text("12.50"));  // a number keeps its source text
    EXPECT_EQ(rows[1].Note, "null");
    // An empty cell gives a text that is present and empty, not the missing text that is the
    // default of Name.
    EXPECT_EQ(rows[2].Name, engine::Text(""));
}

TEST(AgentTableTest, AnUnknownColumnIsLoggedOncePerRowAndSkipped) {
    engine::LogCapture log;
    const auto rows = Read(R"([["Id","Colour","Enable","Shared","Hidden"],[3,"red",0,5,5],[4,"blue",1,6,6]])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, 3);
    // Enable stands after the unknown Colour column; skipping a column must not shift the cells
    // behind it.
    EXPECT_FALSE(rows[0].Enable);
    EXPECT_EQ(rows[1].Id, 4);
    EXPECT_TRUE(rows[1].Enable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot found field: Colour"), 2);
    // A class-wide or hidden field is no column a row may set.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot found field: Shared"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot found field: Hidden"), 2);
    EXPECT_EQ(Switch::Shared, 100);
    EXPECT_EQ(rows[0].Hidden, 3);
}

// A short row warns once for the row, however many cells it lacks, while a refused cell warns for
// itself. The four rows here therefore give four warnings: one cell, a bad Weight, a bare 7 and an
// empty array.
TEST(AgentTableTest, ShortRowsAndMisfitsKeepDefaults) {
    engine::LogCapture log;
    const auto rows = Read(R"([["Id","Enable","Note","Weight"],[5],[6,0,"x","heavy"],7,[]])");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Id, 5);
    EXPECT_FALSE(rows[0].Enable);
    EXPECT_EQ(rows[0].Note, "n");
    EXPECT_EQ(rows[1].Note, "x");
    EXPECT_FLOAT_EQ(rows[1].Weight, 0.5f);  // the foundation's conversion refuses it
    EXPECT_EQ(rows[2].Id, -7);              // a row that is no array has no cells
    EXPECT_EQ(rows[3].Id, -7);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "row 1 has 1 cells"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "row 2, column 3 (Weight)"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "row 3 has 0 cells"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "row 4 has 0 cells"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // The counterpart of "heavy": a quoted number does pass the conversion to float.
    const auto weighed = Read(R"([["Weight"],["2.25"]])");
    ASSERT_EQ(weighed.size(), 1u);
    EXPECT_FLOAT_EQ(weighed[0].Weight, 2.25f);
}

TEST(AgentTableTest, TablesWithoutDataRowsReadNothing) {
    // Covers a header without rows, values that are no array, and first rows that are an object or
    // a text instead of a list of names. A JSON table wrapped in a string is not parsed a second
    // time.
    for (const char* table : {"null", R"([["Id","Enable"]])", "[]", R"({"a":[["Id"],[1]]})", R"("[[\"Id\"],[1]]")",
                              R"([{"Id":"Id"},[1]])", R"(["Id",[1]])", "3"}) {
        SCOPED_TRACE(table);
        engine::LogCapture log;
        EXPECT_TRUE(Read(table).empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    EXPECT_TRUE(DownloadDataAgentBase::ReadPackedJsonObjectArray<Switch>(nullptr).empty());
}

// Runs the reader on a real record type. Numbers and quoted numbers are mixed on purpose: the
// second row's "2", "1003" and "4" must arrive as the integers 2, 1003 and 4.
TEST(AgentTableTest, DayGiftRowsReadTheirInheritedFields) {
    const auto rows = DownloadDataAgentBase::ReadPackedJsonObjectArray<DownloadDayGiftData>(JSONObjectParser::parseJSONObject(
        R"([["Type","Day","ResourceType","ItemOrCharInfoId","Qty","Quality","Rare","Level"],
            ["DayLogin",1,"cash",0,200,0,0,0],["Vip1","2","char","1003","1",2,3,"4"]])"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Type, engine::Text("DayLogin"));
    EXPECT_EQ(rows[0].Qty, 200);
    EXPECT_TRUE(rows[0].IsType("cash"));
    EXPECT_EQ(rows[1].Day, 2);
    EXPECT_EQ(rows[1].ItemOrCharInfoId, 1003);
    EXPECT_EQ(rows[1].Rare, 3);
    EXPECT_EQ(rows[1].Level, 4);
}

}  // namespace
