/*
 * Checks how resource names become file paths under a content root pinned to /pack, so expected
 * paths can be written out in full. The fixture sets that shared root before each test and resets
 * it afterwards. Most cases run through ResolveResourcePath, a few through ResolveInsideFolder
 * with a folder given by the caller; a refused name comes back as an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/io/Folders.h"
#include "engine/io/ResourcePath.h"

namespace {

namespace fs = std::filesystem;

class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Folders::SetContentRoot("/pack"); }
    void TearDown() override { engine::Folders::Reset(); }
};

TEST_F(ResourcePathTest, NamesResolveInsideTheResourcesFolderOrAreRefused) {
    struct Case {
        std::string name;
        std::optional<fs::path> expected;  // none: refused
    };
    // The last two names pass a length because a plain literal would end at the embedded null.
    const Case cases[] = {
        {"textres/lang_zh", fs::path("/pack/resources/textres/lang_zh.txt")},
        {"tables/items.csv", fs::path("/pack/resources/tables/items.csv")},
        {"a.b/c", fs::path("/pack/resources/a.b/c.txt")},  // the extension is the last part's
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../secret", std::nullopt},
        {"textres/../../secret", std::nullopt},
        {"textres/..", std::nullopt},
        {"a..b", std::nullopt},  // the scene loader's rule: ".." anywhere
        {std::string("ok\0/../x", 8), std::nullopt},
        {std::string("ok\0x", 4), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ResolveResourcePath(c.name), c.expected) << "name: " << c.name;
    }
}

TEST_F(ResourcePathTest, OtherFoldersTakeTheNameAsItIs) {
    // Unlike a resource name, a name without an extension gets no .txt here.
    EXPECT_EQ(engine::ResolveInsideFolder("/pack/streaming", "bundles/a"), fs::path("/pack/streaming/bundles/a"));
    EXPECT_EQ(engine::ResolveInsideFolder("/pack/streaming", "/etc/passwd"), std::nullopt);
    EXPECT_EQ(engine::ResolveInsideFolder("/pack/streaming", "x/../../y"), std::nullopt);
}

}  // namespace
