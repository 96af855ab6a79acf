// The delivery set bundletool builds from the content pack: the same bytes
// on every run, exactly the configured names enclosed, and a check that
// finds every tampered file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/bundletool/delivery/DeliverySet.h"
#include "assets/bundles/FileInfoTable.h"

namespace fs = std::filesystem;

namespace {

// Each test builds into its own output folder from the keys of the content pack, and the same keys
// serve to build and to check.
class DeliverySetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_Out = fs::temp_directory_path() / ("bd_delivery_" + std::to_string(getpid()));
        keys = delivery::DeliverySet::LoadKeys(BD_CONTENT_DIR);
    }
    void TearDown() override { fs::remove_all(m_Out); }
    // Changes one bit and leaves the file's length alone, so only a check of the content can
    // notice: '0' (0x30) becomes '1' (0x31). The seekp is needed because get() has moved the
    // position on, and a file stream needs a seek between reading and writing.
    void Flip(const std::string& file, size_t at) {
        std::fstream f(m_Out / "AssetBundle" / file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(at));
        const char c = static_cast<char>(f.get());
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(c ^ 0x01));
    }
    // Gives one text per failure; an empty list means that the set passed.
    std::vector<std::string> Verify() { return delivery::DeliverySet::Verify(m_Out.string(), keys.keys, keys.enclosedNames); }

    fs::path m_Out;
    delivery::DeliveryKeys keys;
};

TEST_F(DeliverySetTest, TheSetIsStableEnclosesExactlyTheConfiguredNamesAndVerifies) {
    const auto first = delivery::DeliverySet::Build(BD_CONTENT_DIR, keys);
    const auto second = delivery::DeliverySet::Build(BD_CONTENT_DIR, keys);
    // Has to stop the test on a mismatch, since the loop below indexes `second` by the size of
    // `first`.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].fileName;

    // The table is the last file of the set, which the next line confirms by name.
    const std::string tableText(first.back().bytes.begin(), first.back().bytes.end());
    ASSERT_EQ(first.back().fileName, "ABManifest.csv");
    const auto read = Zestrun::ReadFileInfoTable(tableText, keys.keys.infoKeyPhrase);
    ASSERT_EQ(read.flags, Zestrun::FileInfoError::SUCCESS);
    for (const auto& row : read.table->rows) {
        // Compared in both directions: a listed name must have version 1, and an unlisted one must
        // have 0.
        const bool listed = std::find(keys.enclosedNames.begin(), keys.enclosedNames.end(), row->assetBundleName) !=
                            keys.enclosedNames.end();
        EXPECT_EQ(row->encloseVersion, listed ? 1 : 0) << row->assetBundleName;
    }
    // A row names its direct dependencies only, so prefab/common, reached through prefab/units, is
    // not in the list.
    EXPECT_EQ(read.table->Find("scenes/demo")->dependencyNames(), std::vector<std::string>{"prefab/units"});

    delivery::DeliverySet::BuildTo(BD_CONTENT_DIR, m_Out.string(), keys);
    EXPECT_TRUE(Verify().empty());
}

TEST_F(DeliverySetTest, TheCheckFindsEveryTamperedFile) {
    struct Case {
        const char* file;
        size_t at;
        const char* expected;
    } cases[] = {
        {"ABManifest.csv", 60, "BAD_SIGNATURE"},
        {"prefab-units.bytes", 40, "prefab/units: hash differs"},
        {"staticdata.bytes", 300, "staticdata: hash differs"},
        {"prefab-common.manifest", 30, "prefab/common: manifest lists other assets"},
    };
    // The set is built anew for each case, so a flip from the case before cannot add failures to
    // this one.
    for (const Case& c : cases) {
        fs::remove_all(m_Out);
        delivery::DeliverySet::BuildTo(BD_CONTENT_DIR, m_Out.string(), keys);
        Flip(c.file, c.at);
        const auto failures = Verify();
        // One flip may bring several failures, so the expected text is searched for in all of them
        // joined together.
        std::string all;
        for (const auto& f : failures) all += f + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.file << ":\n" << all;
    }
}

}  // namespace
