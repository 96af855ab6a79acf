/*
 * Checks CSVReader from its smallest step to its largest: text is split into lines, lines into
 * cells, and cleaned cells are either typed by their look or converted to the record field whose
 * registered name equals the column header. ItemRow, with the column it inherits from Base, is the
 * target of the typed reads. The file tests run both kinds of read on assets in a temporary
 * content root, which the fixture sets before a test and resets after it. A typed file read
 * returns an optional, so a missing asset stays distinct from one without data lines.
 */
#include "engine/core/time/DateTime.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/tables/CSVReader.h"
#include "engine/core/errors/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace csv_test {

// Cells may give the name or the number: Rare and 2 both convert, while rare in lower case is
// refused.
enum class Grade : int32_t { Common = 0, Rare = 1, Epic = 2 };
void Reflect(engine::EnumBuilder<Grade>& e) { e.Value("Common", Grade::Common).Value("Rare", Grade::Rare).Value("Epic", Grade::Epic); }

// Registered with Flags(), so one cell can list several names: "Fire, Ice" becomes 1 | 2 = 3, a
// value that has no name of its own.
enum class Tags : int32_t { None = 0, Fire = 1, Ice = 2, Poison = 4 };
void Reflect(engine::EnumBuilder<Tags>& e) { e.Flags().Value("None", Tags::None).Value("Fire", Tags::Fire).Value("Ice", Tags::Ice).Value("Poison", Tags::Poison); }

struct Base {
    BD_REFLECT_RECORD(Base)
    int32_t Id = -1;  // inherited column
};
void Base::Reflect(engine::TypeBuilder<Base>& type) { type.Field("Id", &Base::Id); }

// Defaults such as -1, true and "unset" differ from what an empty cell gives, so a test can tell a
// field that was filled from one that was left alone.
struct ItemRow : Base {
    BD_REFLECT_RECORD(ItemRow)
    std::string Name = "unset";
    engine::Text Note;
    bool Enabled = true;
    float Weight = -1;
    double Price = -1;
    int64_t Big = 0;
    uint8_t Small = 0;
    char16_t Letter = 0;
    Grade Rank = Grade::Common;
    Tags Flags = Tags::None;
    engine::DateTime When;
    // Registered like the others, yet a list has no conversion from a cell: a column of this name
    // makes the read throw InvalidCastException.
    std::vector<int32_t> List;
    // Registered as private, so the 9 in the Hidden column must not replace this 5.
    int32_t Hidden = 5;
};
// Column headers are matched against the names given here, letter for letter. Renaming one
// disconnects its column without an error, because a header that matches no field is ignored.
void ItemRow::Reflect(engine::TypeBuilder<ItemRow>& type)
{
    type.Base<Base>()
        .Field("Name", &ItemRow::Name)
        .Field("Note", &ItemRow::Note)
        .Field("Enabled", &ItemRow::Enabled)
        .Field("Weight", &ItemRow::Weight)
        .Field("Price", &ItemRow::Price)
        .Field("Big", &ItemRow::Big)
        .Field("Small", &ItemRow::Small)
        .Field("Letter", &ItemRow::Letter)
        .Field("Rank", &ItemRow::Rank)
        .Field("Flags", &ItemRow::Flags)
        .Field("When", &ItemRow::When)
        .Field("List", &ItemRow::List)
        .Field("Hidden", &ItemRow::Hidden, engine::Private);
}

}  // namespace csv_test

namespace {

using csv_test::ItemRow;

// Copies each view into a string, so the result compares directly with a list of strings and does
// not depend on how long the text behind line lives.
std::vector<std::string> Cells(std::string_view line)
{
    std::vector<std::string> out;
    for (std::string_view cell : CSVReader::SplitCells(line)) out.emplace_back(cell);
    return out;
}

TEST(CSVReaderTest, SplitsLinesOnEveryLineBreakForm)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF and LF CR count as one break, but two equal characters are two breaks. In "a\r\n\rb"
    // the pair CR LF is taken first and the CR left over is a break of its own, which puts an
    // empty line between a and b. Text ending in a break has an empty last line, and empty text is
    // one empty line.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\rb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (std::string_view line : CSVReader::SplitLines(c.text)) lines.emplace_back(line);
        // PrintToString shows the line breaks of the failing text as escapes, which keeps the
        // message readable.
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
    }
}

TEST(CSVReaderTest, QuotesProtectCommasAndCleaningStripsQuotesAndBackslashes)
{
    // Splitting leaves the quotes in the cell; taking them off is the work of CleanCell.
    EXPECT_EQ(Cells("a,\"b,c\",d"), (std::vector<std::string>{"a", "\"b,c\"", "d"}));
    // The comma after x has five quotes behind it and the one before z has one, both odd, so they
    // stay in the cell. The comma before w has none behind it and splits.
    EXPECT_EQ(Cells("\"x,\"\"y\"\",z\",w"), (std::vector<std::string>{"\"x,\"\"y\"\",z\"", "w"}));
    EXPECT_EQ(Cells(",a,"), (std::vector<std::string>{"", "a", ""}));
    // One quote follows the first comma, an odd number, so it does not split; no quote follows the
    // second, so it does.
    EXPECT_EQ(Cells("a,\"b,c"), (std::vector<std::string>{"a,\"b", "c"})) << "a comma with an odd quote count after it stays";

    EXPECT_EQ(CSVReader::CleanCell("\"b,c\""), "b,c");
    EXPECT_EQ(CSVReader::CleanCell("\"a \"\"q\"\" b\""), "a \"\"q\"\" b") << "inner quotes stay";
    // The input is a backslash and the letter n. The backslash is dropped and no escape is
    // interpreted, so the result is not a line break.
    EXPECT_EQ(CSVReader::CleanCell("\\n"), "n");
    // Whole runs of quotes go at both ends, three in front and two behind, and both backslashes go
    // from the middle.
    EXPECT_EQ(CSVReader::CleanCell("\"\"\"x\\\\y\"\""), "xy");
}

TEST(CSVReaderTest, UntypedRowsTypeCellsByTheirLook)
{
    // A line with an empty first cell is dropped, and so is a blank line: of the seven lines after
    // the header, counting the empty one at the very end, those starting with one, two, three and
    // four become rows.
    const auto rows = CSVReader::ReadFromString("k,v,w\r\none,7,7.5\n,skipped,1\n\ntwo,007,abc\nthree,\"1,5\",-2\nfour\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::get<std::string>(rows[0].at("k")), "one");
    EXPECT_EQ(std::get<int32_t>(rows[0].at("v")), 7);
    EXPECT_EQ(std::get<float>(rows[0].at("w")), 7.5f);
    EXPECT_EQ(std::get<int32_t>(rows[1].at("v")), 7);
    EXPECT_EQ(std::get<std::string>(rows[1].at("w")), "abc");
    // The comma rules out an int and is then skipped by the float conversion, so 1,5 becomes 15
    // and not 1.5.
    EXPECT_EQ(std::get<float>(rows[2].at("v")), 15.0f) << "group separators are allowed in floats";
    EXPECT_EQ(std::get<int32_t>(rows[2].at("w")), -2);
    EXPECT_EQ(rows[3].size(), 1u) << "missing cells at the end leave the value absent";
    // An int32_t ends at 2147483647, so the value falls through to float. 1e99 on the next line
    // exceeds a float as well and stays text.
    EXPECT_EQ(std::get<float>(CSVReader::ConvertUntyped("99999999999")), 99999999999.0f) << "too big for an int, still a float";
    EXPECT_EQ(std::get<std::string>(CSVReader::ConvertUntyped("1e99")), "1e99") << "too big for a float";
}

TEST(CSVReaderTest, UntypedEdgeCases)
{
    EXPECT_TRUE(CSVReader::ReadFromString("a,b").empty());
    EXPECT_TRUE(CSVReader::ReadFromString("a,b\n").empty());
    EXPECT_TRUE(CSVReader::ReadFromString("").empty());
    // The cells go to their headers from left to right: x gets 1 and then 2, y gets 3, and 4 has
    // no header to go to.
    const auto rows = CSVReader::ReadFromString("x,x,y\n1,2,3,4\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(rows[0].at("x")), 2) << "a later column of the same name wins";
    EXPECT_EQ(rows[0].size(), 2u) << "cells beyond the header are ignored";
}

TEST(CSVReaderTest, TypedRowsFillPublicFieldsByExactName)
{
    // Five data lines would be wrong to expect here: there are four, and the one with the empty
    // first cell is dropped, which leaves three rows. The last two headers, name and "Name " with
    // a blank, resemble the field Name without being equal to it.
    const std::string text =
        "Id,Name,Note,Enabled,Weight,Price,Big,Small,Letter,Rank,Flags,When,Hidden,name,Name \n"
        "1,\"Sword, long\",,FALSE,2.5,\"1,250.75\",-9000000000,255,x,Rare,\"Fire, Ice\",3/15/2024 10:30:00 PM,9,lower,blank\n"
        "2,,note,0 ,-1e3,0,0,0,\xC3\xA9,2,4,2024-03-15T10:30:00,9\n"
        ",skipped\n"
        "3,short\n";
    const std::vector<ItemRow> rows = CSVReader::ReadFromString<ItemRow>(text);
    ASSERT_EQ(rows.size(), 3u);

    const ItemRow& a = rows[0];
    EXPECT_EQ(a.Id, 1) << "inherited fields are filled";
    EXPECT_EQ(a.Name, "Sword, long") << "a header with a trailing blank or other case fills nothing";
    EXPECT_EQ(a.Note, engine::Text("")) << "an empty cell is the empty text, not null";
    EXPECT_FALSE(a.Enabled);
    EXPECT_EQ(a.Weight, 2.5f);
    // The quotes keep 1,250.75 in one cell, and the comma is then skipped as a group separator.
    EXPECT_EQ(a.Price, 1250.75);
    EXPECT_EQ(a.Big, -9000000000LL);
    EXPECT_EQ(a.Small, 255);
    EXPECT_EQ(a.Letter, u'x');
    EXPECT_EQ(a.Rank, csv_test::Grade::Rare);
    EXPECT_EQ(a.Flags, static_cast<csv_test::Tags>(3));
    EXPECT_EQ(a.When, engine::DateTime(2024, 3, 15, 22, 30, 0)) << "month first, as en-US writes dates";
    EXPECT_EQ(a.Hidden, 5) << "private fields are not columns";

    const ItemRow& b = rows[1];
    EXPECT_EQ(b.Name, "");
    EXPECT_EQ(b.Note, engine::Text("note"));
    EXPECT_FALSE(b.Enabled) << "0 followed by a blank is false";
    EXPECT_EQ(b.Weight, -1000.0f);
    // The two UTF-8 bytes of the cell become one UTF-16 unit, which is what a char16_t can hold.
    EXPECT_EQ(b.Letter, u'\u00E9');
    EXPECT_EQ(b.Rank, csv_test::Grade::Epic) << "a numeric enumeration value";
    EXPECT_EQ(b.Flags, csv_test::Tags::Poison);
    EXPECT_EQ(b.When, engine::DateTime(2024, 3, 15, 10, 30, 0));

    const ItemRow& c = rows[2];
    EXPECT_EQ(c.Id, 3);
    EXPECT_EQ(c.Name, "short");
    // An empty cell would have made this false, so a missing cell and an empty one must not be
    // treated alike.
    EXPECT_TRUE(c.Enabled) << "columns missing at the end keep the field's default";
    EXPECT_EQ(c.Price, -1);
}

TEST(CSVReaderTest, BoolCellsFollowTheLenientRule)
{
    // Blank text, a zero in the spellings listed and false in three casings give false. Other text
    // gives true, so "no" and "Falsey" are true. The third entry is the ideographic space U+3000,
    // which counts as blank.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"  ", false}, {"\xE3\x80\x80", false}, {"0", false}, {"0 ", false}, {"-0", false}, {"00", false},
        {"False", false}, {"FALSE", false}, {"false", false}, {"1", true}, {"2", true}, {"true", true},
        {"yes", true}, {"no", true}, {"Falsey", true},
    };
    for (auto [text, value] : cases) EXPECT_EQ(CSVReader::ParseBoolCell(text), value) << text;
}

TEST(CSVReaderTest, TypedCellsThatDoNotConvertAbandonTheRead)
{
    auto read = [](std::string_view text) { return CSVReader::ReadFromString<ItemRow>(text); };
    // The first data line converts and the second is dropped, but abc in the third still ends the
    // whole read: the row already converted is not returned.
    EXPECT_THROW(read("Id,Name\n1,a\n,x\nabc,b\n"), FormatException);
    // The raw cell holds two quotes, so the line is not dropped for an empty first cell; cleaning
    // then leaves an empty text, which is no int32_t.
    EXPECT_THROW(read("Id\n\"\"\n1\n"), FormatException) << "a line of one quoted empty cell has an empty cleaned Id";
    EXPECT_THROW(read("Id,Big\n1,\n"), FormatException) << "an integer field with an empty cell";
    EXPECT_THROW(read("Id,Small\n1,256\n"), OverflowException);
    EXPECT_THROW(read("Id,Rank\n1,rare\n"), ArgumentException) << "enumeration names are case-sensitive";
    EXPECT_THROW(read("Id,Letter\n1,xy\n"), FormatException);
    EXPECT_THROW(read("Id,List\n1,1\n"), InvalidCastException);
    EXPECT_THROW(read("Id,When\n1,not a date\n"), FormatException);
    EXPECT_THROW(read("Id,When\n1,13/15/2024\n"), FormatException) << "there is no month 13";
}

// A content root of its own whose resources folder holds the given text assets.
class CSVReaderFileTest : public testing::Test {
protected:
    std::filesystem::path m_Root;  // the temporary content root

    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. What an earlier run may have left under the same name is removed first.
        m_Root = std::filesystem::temp_directory_path() / ("bd_csvreader_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "resources" / "offline");
        engine::Folders::SetContentRoot(m_Root);
    }
    void TearDown() override
    {
        // The reset comes before the removal, so Folders does not keep pointing at a deleted
        // directory.
        engine::Folders::Reset();
        std::filesystem::remove_all(m_Root);
    }
    void Write(const std::string& relative, const std::string& bytes)
    {
        // Binary mode keeps CR LF and the byte-order mark as given. The temporary stream closes at
        // the end of the statement, so the bytes are in the file before the next read. The folder
        // must exist already, as a stream creates none.
        std::ofstream(m_Root / "resources" / relative, std::ios::binary) << bytes;
    }
};

TEST_F(CSVReaderFileTest, ReadsTextAssetsOfTheResourcesFolder)
{
    // Read below as "offline/table": a path without an extension finds the .txt file.
    Write("offline/table.txt", "\xEF\xBB\xBFId,Name\r\n1,a\r\n2,\"b,c\"\r\n");
    Write("offline/other.csv", "Id\n9\n");
    Write("offline/empty.txt", "Id,Name\n");

    // The byte-order mark is not part of the first column's name.
    const auto rows = CSVReader::ReadFromFile("offline/table");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<int32_t>(rows[0].at("Id")), 1);
    EXPECT_EQ(std::get<std::string>(rows[1].at("Name")), "b,c");

    const auto typed = CSVReader::ReadFromFile<ItemRow>("offline/table");
    ASSERT_TRUE(typed.has_value());
    ASSERT_EQ(typed->size(), 2u);
    EXPECT_EQ((*typed)[0].Id, 1);
    EXPECT_EQ((*typed)[1].Name, "b,c");

    const auto other = CSVReader::ReadFromFile<ItemRow>("offline/other.csv");
    ASSERT_TRUE(other.has_value()) << "a path with an extension names the file itself";
    ASSERT_EQ(other->size(), 1u);
    EXPECT_EQ((*other)[0].Id, 9);

    const auto empty = CSVReader::ReadFromFile<ItemRow>("offline/empty");
    ASSERT_TRUE(empty.has_value()) << "an asset without data lines is an empty list, not a missing one";
    EXPECT_TRUE(empty->empty());
}

TEST_F(CSVReaderFileTest, AMissingOrUnreadableAssetGivesNoRows)
{
    engine::LogCapture log;
    EXPECT_TRUE(CSVReader::ReadFromFile("offline/missing").empty());
    EXPECT_FALSE(CSVReader::ReadFromFile<ItemRow>("offline/missing").has_value());
    EXPECT_TRUE(log.Entries().empty()) << "a missing asset is not logged";

    // A directory with the asset's name exists but cannot be read as a file, which sets this case
    // apart from a missing asset.
    std::filesystem::create_directories(m_Root / "resources" / "offline" / "folder.txt");
    EXPECT_FALSE(CSVReader::ReadFromFile<ItemRow>("offline/folder").has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "folder.txt"), 1) << "an unreadable one is, with its path";

    // The asset can be read but its Id does not convert: that throws, and is not turned into an
    // empty optional.
    Write("offline/bad.txt", "Id\nabc\n");
    EXPECT_THROW(CSVReader::ReadFromFile<ItemRow>("offline/bad"), FormatException);
}

TEST_F(CSVReaderFileTest, APathLeavingTheResourcesFolderReadsAsMissingAndIsLogged)
{
    // The file exists in the content root, beside the resources folder, and holds a valid row, so
    // an empty result below cannot come from a file that is absent.
    std::ofstream(m_Root / "outside.txt", std::ios::binary) << "Id\n1\n";
    // Three ways out: a parent step at the start, parent steps behind a valid folder, and an
    // absolute path.
    const std::string refused[] = {"../outside", "offline/../../outside.txt", (m_Root / "outside.txt").string()};
    for (const std::string& path : refused) {
        // A new capture for each path, so the count of 2 stands for the untyped and the typed read
        // of that path alone.
        engine::LogCapture log;
        EXPECT_TRUE(CSVReader::ReadFromFile(path).empty()) << path;
        EXPECT_FALSE(CSVReader::ReadFromFile<ItemRow>(path).has_value()) << path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a resource path"), 2) << path;
    }
}

}  // namespace
