// Malformed and oversized CSV texts: the untyped form always answers with
// rows, the typed form with rows or one of its documented conversion errors;
// neither crashes nor slows to a crawl on long lines full of quotes.

#include "foundation/tables/CSVReader.h"
#include "engine/core/errors/Exceptions.h"

#include <gtest/gtest.h>

#include <random>

namespace csv_bad_test {

enum class Kind : int32_t { A = 0, B = 1 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Value("A", Kind::A).Value("B", Kind::B); }

struct Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = 0;
    float Rate = 0;
    bool On = false;
    std::string Name;
    Kind Type = Kind::A;
};
void Row::Reflect(engine::TypeBuilder<Row>& type)
{
    type.Field("Id", &Row::Id).Field("Rate", &Row::Rate).Field("On", &Row::On).Field("Name", &Row::Name).Field("Type", &Row::Type);
}

}  // namespace csv_bad_test

namespace {

// "" when the typed read succeeds, else the kind of documented error.
std::string ReadTyped(const std::string& text)
{
    try {
        CSVReader::ReadFromString<csv_bad_test::Row>(text);
        return "";
    } catch (const FormatException&) {
        return "format";
    } catch (const OverflowException&) {
        return "overflow";
    } catch (const ArgumentException&) {
        return "argument";
    }
}

TEST(CSVReaderBadInputTest, UnbalancedQuotesAndStrayBreaksStillGiveRows)
{
    // "x,y: no quote after the comma, so it splits. """,",": the first comma has two
    // quotes after it and splits, the second has one and stays; the first cell
    // cleans to nothing but is not empty as split, so the row is kept. The blank
    // lines between LF CR, LF CR and CR LF are skipped.
    const auto rows = CSVReader::ReadFromString("a,b\n\"x,y\n\"\"\",\",\"\n\r\n\r\r\nz,\"q\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::get<std::string>(rows[0].at("a")), "x");
    EXPECT_EQ(std::get<std::string>(rows[0].at("b")), "y");
    EXPECT_EQ(std::get<std::string>(rows[1].at("a")), "");
    EXPECT_EQ(std::get<std::string>(rows[1].at("b")), ",");
    EXPECT_EQ(std::get<std::string>(rows[2].at("a")), "z,\"q") << "one quote after the comma: no split";
    EXPECT_EQ(rows[2].count("b"), 0u);
}

TEST(CSVReaderBadInputTest, LongLinesAndManyColumnsStayLinear)
{
    std::string header = "Id";
    std::string line = "1";
    for (int i = 0; i < 100000; ++i) {
        header += ",c" + std::to_string(i);
        line += ",\"" + std::to_string(i) + "\"";
    }
    const auto rows = CSVReader::ReadFromString(header + "\n" + line + "\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 100001u);
    EXPECT_EQ(std::get<int32_t>(rows[0].at("c99999")), 99999);

    const std::string quotes(1 << 20, '"');
    const auto quoted = CSVReader::ReadFromString("a\n" + quotes);
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(std::get<std::string>(quoted[0].at("a")), "") << "a cell of quotes cleans to the empty text";
    const std::string commas(1 << 20, ',');
    EXPECT_TRUE(CSVReader::ReadFromString("a\n" + commas).empty());
    EXPECT_EQ(ReadTyped("Id,Rate\n1," + std::string(1 << 16, '9') + "\n"), "overflow");
}

TEST(CSVReaderBadInputTest, TypedConversionFailuresAreTheDocumentedErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Id\nx\n", "format"},
        {"Id\n99999999999\n", "overflow"},
        {"Id,Rate\n1,1.2.3\n", "format"},
        {"Id,Rate\n1,1e99\n", "overflow"},
        {"Id,Type\n1,C\n", "argument"},
        {"Id,Type\n1,\n", "argument"},
        {"Id,On,Name\n1,maybe,\n", ""},
        {"Id,Id\n1,2\n", ""},
        {"Id,Name\n1,ab\"\"c\n", ""},
        {"Id,Name\n1,\"open\n", "format"},  // one quote after the comma: the line is one cell
    };
    for (auto [text, kind] : cases) EXPECT_EQ(ReadTyped(text), kind) << text;
}

TEST(CSVReaderBadInputTest, RandomBytesNeverEscapeTheDocumentedErrors)
{
    std::mt19937 rng(99);
    const std::string alphabet = "Id,Rate,On,Name,Type\"\\\r\n 0123456789.-eAB\xC3\xA9\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string text = "Id,Rate,On,Name,Type\n";
        const std::size_t length = rng() % 80;
        for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        const auto rows = CSVReader::ReadFromString(text);
        for (const auto& row : rows) EXPECT_LE(row.size(), 5u);
        const std::string kind = ReadTyped(text);
        EXPECT_TRUE(kind == "" || kind == "format" || kind == "overflow" || kind == "argument") << text;
    }
}

}  // namespace
