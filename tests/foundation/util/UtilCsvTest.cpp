/*
 * Writes reflected records to a CSV file in a temporary directory and compares its whole content.
 * The fields that Entry registers become the columns, except those marked non-serialized or
 * private; a static field gets a column too. Records may be held by value or by shared pointer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"

namespace csvtest {

// High is 5 so that the name and the number cannot be confused: the cell must read High.
enum class Tier : int32_t { Low = 0, High = 5 };
void Reflect(engine::EnumBuilder<Tier>& e) { e.Value("Low", Tier::Low).Value("High", Tier::High); }

class Entry {
    BD_REFLECT_RECORD(Entry)
    int32_t Id = 0;          // row id
    engine::Text Name;       // may be null
    float Rate = 0.0f;       // a float
    bool On = false;         // a switch
    Tier Level = Tier::Low;  // an enumeration
    int32_t Cache = 0;       // not serialized
    static int32_t Version;  // class-wide
    int32_t Secret = 9;      // not public
};
int32_t Entry::Version = 3;

// The header follows the order of these calls, so moving one changes the expected text in the
// test.
void Entry::Reflect(engine::TypeBuilder<Entry>& type) {
    type.Field("Id", &Entry::Id)
        .Field("Name", &Entry::Name)
        .Field("Rate", &Entry::Rate)
        .Field("On", &Entry::On)
        .Field("Level", &Entry::Level)
        .Field("Cache", &Entry::Cache, engine::NonSerialized)
        .Field("Version", &Entry::Version)
        .Field("Secret", &Entry::Secret, engine::Private);
}

}  // namespace csvtest

namespace {

namespace fs = std::filesystem;
using csvtest::Entry;

std::string ReadFile(const fs::path& path) {
    // Binary mode brings line ends through unchanged for the exact comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(UtilCsvTest, WritesHeaderAndOneLinePerPresentRecord) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("bd_csv_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "entries.csv";
    std::ofstream(file) << "old content that must go\n";

    auto first = std::make_shared<Entry>();
    first->Id = 7;
    first->Name = "Alpha";
    first->Rate = 0.1f;
    first->On = true;
    first->Level = csvtest::Tier::High;
    auto second = std::make_shared<Entry>();
    second->Id = -2;
    second->Rate = 1234567.0f;
    // The null between the two records leaves no line, not even an empty one.
    Util::WriteCSV(std::vector<std::shared_ptr<Entry>>{first, nullptr, second}, file.string());
    EXPECT_EQ(ReadFile(file), "Id,Name,Rate,On,Level,Version\n7,Alpha,0.1,True,High,3\n-2,,1234567,False,Low,3\n");
    EXPECT_FALSE(fs::exists(dir / "entries.csv.tmp"));

    // Cells are not quoted: a comma in a value changes the table's shape.
    Entry plain;
    plain.Name = "a,b";
    Util::WriteCSV(std::vector<Entry>{plain}, file.string());
    // The row now has seven cells under six column names.
    EXPECT_EQ(ReadFile(file), "Id,Name,Rate,On,Level,Version\n0,a,b,0,False,Low,3\n");

    // The parent directory does not exist, and the writer throws instead of creating it.
    EXPECT_THROW(Util::WriteCSV(std::vector<Entry>{plain}, (dir / "missing" / "x.csv").string()), Exception);
    fs::remove_all(dir);
}

}  // namespace
