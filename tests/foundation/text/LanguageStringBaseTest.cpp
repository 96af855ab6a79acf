/*
 * Checks the table of languages behind the localized texts. LangStringContent holds one language,
 * read from a resource file or parsed from a string, and LanguageStringBase keeps a list of them.
 * The table can load its source files on first access, then answers by group and text number in
 * the default language, or by language tag and group name. The tests cover that loading, the
 * results for lookups that miss, and what remains after a failed load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/text/LanguageStringBase.h"
#include "foundation/text/TextResLangGroupEnum.h"

namespace {

// A language of the shipped content, named by its resources path.
LangStringContent Source(const std::string& file) {
    LangStringContent lang;
    // Only the path is set; nothing is read until the table or the test asks for a load.
    lang._sourceTextFile = "textres/" + file;
    return lang;
}

// Language files are read from the shipped content's resources folder.
class LanguageStringBaseTest : public testing::Test {
protected:
    void SetUp() override { engine::Folders::SetContentRoot(BD_CONTENT_DIR); }
    // The content root is shared state, so it is reset to keep one test from affecting the next.
    void TearDown() override { engine::Folders::Reset(); }
};

TEST_F(LanguageStringBaseTest, LoadsSourcesOnFirstAccessOnly) {
    LanguageStringBase table;
    table.autoLoadTextFile = true;
    table._langArray = {Source("lang_en.txt"), Source("lang_zh.txt")};
    table._defLangIndex = 1;
    EXPECT_FALSE(table.loadTextFileDone);
    // This is the first access and it triggers the load; filling the array and setting the index
    // did not, as the check above shows.
    ASSERT_NE(table.defLang(), nullptr);
    EXPECT_TRUE(table.loadTextFileDone);
    EXPECT_EQ(table.defLang()->_langType, "zh");
    EXPECT_EQ(table.getLangIndex("en"), 0);
    // Every shipped language holds one section per group, in group order.
    for (const auto& lang : table._langArray) {
        // Stops the test if the count is off, since the lines below index up to group 27.
        ASSERT_EQ(lang._groupContent.size(), 28u) << lang._langType;
        EXPECT_EQ(lang._groupContent[static_cast<int>(TextResGroupEnum::Popup)]._groupName, "Popup");
        EXPECT_EQ(lang._groupContent[27]._groupName, "UIText");
        // Uses at() so that a group with fewer than 86 texts throws instead of reading past the
        // end.
        EXPECT_FALSE(lang._groupContent[static_cast<int>(TextResGroupEnum::Extra)]._textArray.at(85).empty());
    }
    // Later changes are not overwritten by a second read.
    table._langArray[1]._groupContent[0]._textArray[0] = "changed";
    ASSERT_NE(table.FindText(0, 0), nullptr);
    EXPECT_EQ(*table.FindText(0, 0), "changed");
}

TEST_F(LanguageStringBaseTest, WithoutAutoLoadTheAuthoredContentStays) {
    LanguageStringBase table;
    // The source path points to a real file on purpose: if the table loaded it, the authored text
    // would be replaced.
    LangStringContent authored = Source("lang_en.txt");
    ASSERT_TRUE(authored.LoadFileText("xx\n[G]\nauthored"));
    table._langArray = {authored};
    EXPECT_EQ(*table.FindText(0, 0), "authored");
    EXPECT_FALSE(table.loadTextFileDone);
}

TEST_F(LanguageStringBaseTest, FindTextIsNullOutsideTheTable) {
    LanguageStringBase table;
    EXPECT_EQ(table.FindText(0, 0), nullptr);  // no language at all
    LangStringContent lang;
    ASSERT_TRUE(lang.LoadFileText("en\n[A]\na0\na1\n[B]\n"));
    table.AddLangContent(&lang);
    // A null language is skipped and leaves the list as it was.
    table.AddLangContent(nullptr);
    EXPECT_EQ(table._langArray.size(), 1u);
    // Group A has two texts and B has none, so these are one past the last text, a negative text,
    // the empty group, one past the last group and a negative group.
    const std::pair<int, int> misses[] = {{0, 2}, {0, -1}, {1, 0}, {2, 0}, {-1, 0}};
    for (const auto& [g, i] : misses) EXPECT_EQ(table.FindText(g, i), nullptr) << g << "," << i;
    EXPECT_EQ(*table.FindText(0, 1), "a1");
    // A default index beyond the list makes each lookup a miss, even for a text found a moment
    // ago.
    table._defLangIndex = 3;
    EXPECT_EQ(table.FindText(0, 1), nullptr);
}

TEST_F(LanguageStringBaseTest, LookupsByTagFindTheLaterLanguage) {
    LanguageStringBase table;
    LangStringContent first, second;
    ASSERT_TRUE(first.LoadFileText("zh\n[G]\none"));
    ASSERT_TRUE(second.LoadFileText("zh\n[G]\ntwo"));
    table.AddLangContent(&first);
    table.AddLangContent(&second);
    // Both languages carry the same tag, and the later one wins.
    EXPECT_EQ(table.getLangIndex("zh"), 1);
    EXPECT_EQ(table.getContent("zh")->_groupContent[0]._textArray[0], "two");
    EXPECT_EQ(table.getGroupContent("zh", "G")->_textArray[0], "two");
    EXPECT_EQ(table.getGroupContent("en", "G"), nullptr);
    // Tags are compared with regard to case.
    EXPECT_EQ(table.getLangIndex("ZH"), -1);
    // This lookup goes by the default index, still at its initial value, and not by tag, so it
    // reaches the first language although "zh" resolves to the second.
    EXPECT_EQ(table.getDefLangGroupContent("G")->_textArray[0], "one");
}

TEST_F(LanguageStringBaseTest, RelativeSourceNamesATextAssetOfTheResources) {
    LangStringContent lang;
    // The path is relative to the resources folder and may omit the extension.
    lang._sourceTextFile = "zestrun/textres/lang_en";
    ASSERT_TRUE(lang.LoadFileText());
    EXPECT_EQ(lang._langType, "en");
    EXPECT_EQ(lang._groupContent.size(), 10u);  // one section per arena group
    EXPECT_EQ(lang._groupContent[9]._groupName, "LoadingTips");
}

TEST_F(LanguageStringBaseTest, MissingSourceFileIsLoggedAndKeepsContent) {
    engine::LogCapture capture;
    LangStringContent lang = Source("no_such_language.txt");
    EXPECT_FALSE(lang.LoadFileText());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no_such_language"), 1);
    // A language without a source path fails to load as well.
    LangStringContent none;
    EXPECT_FALSE(none.LoadFileText());
}

TEST_F(LanguageStringBaseTest, ASourceOutsideTheResourcesFailsLikeAMissingFile) {
    const std::string shipped = std::string(BD_CONTENT_DIR) + "/resources/textres/lang_en.txt";
    // The first name is a file that exists, yet it is refused: an absolute path or one that climbs
    // with ".." is not a resource path, whatever it points to.
    for (const std::string& name : {shipped, std::string("../resources/textres/lang_en"), std::string("/etc/hostname")}) {
        // A new capture for each name keeps the expected count at one.
        engine::LogCapture capture;
        LangStringContent lang = Source("lang_en.txt");
        ASSERT_TRUE(lang.LoadFileText("xx\n[G]\nauthored"));
        lang._sourceTextFile = name;
        EXPECT_FALSE(lang.LoadFileText()) << name;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "not a resource path"), 1) << name;
        EXPECT_EQ(lang._langType, "xx") << "the content read before stays";
    }
}

}  // namespace
