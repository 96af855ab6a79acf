/*
 * Checks GameLangTranslator, a component that converts between simplified and traditional Chinese
 * characters with paired tables. The fixture loads the shipped tables as text assets, Place hangs
 * them on a new component, and a stepped frame starts it. From then on the static translate and
 * available functions answer through that live instance, following GameConfig::GameLangVersion at
 * the time of the call. The remaining tests cover the table data itself, a missing or second
 * translator, and tables that do not match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/GameLangTranslator.h"
#include "foundation/text/Utf16.h"

namespace {

using Lang = GameConfig::LangVersion;

engine::TextAsset* Asset(const std::string& name) {
    return engine::Resources::Load<engine::TextAsset>("textres/translator/" + name);
}

// A table that cannot be read is reported here and replaced by an empty one, so the calling test
// goes on to its own checks.
std::u16string Shipped(const std::string& name) {
    auto t = GameLangTranslator::ReadTable(Asset(name));
    EXPECT_TRUE(t.has_value()) << name;
    return t.value_or(u"");
}

class GameLangTranslatorTest : public ::testing::Test {
protected:
    // The loader must be installed before a test body runs, because Asset looks the tables up
    // through Resources.
    GameLangTranslatorTest() { m_Loader.Install(); }
    // The language setting is static and outlives the fixture, so it is put back for the tests
    // that follow.
    ~GameLangTranslatorTest() override { GameConfig::GameLangVersion = m_Saved; }

    // A translator on the shipped tables, started.
    GameLangTranslator* Place(const std::string& name = "Translator", bool secondPair = true, bool start = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* t = go->AddComponent<GameLangTranslator>();
        t->_share = Asset("share");
        t->_chsSortByChs = Asset("chsSortByChs");
        t->_chtSortByChs = Asset("chtSortByChs");
        // Leaving these two out gives a translator that has only the pair sorted by simplified
        // characters.
        if (secondPair) {
            t->_chsSortByCht = Asset("chsSortByCht");
            t->_chtSortByCht = Asset("chtSortByCht");
        }
        // The component starts during this frame. With start set to false the caller must step a
        // frame itself, which lets it watch the start.
        if (start) engine::Application::StepFrame(0.02);
        return t;
    }

    static engine::Text Translate(const char* text) { return GameLangTranslator::translate(engine::Text(text)); }

    Lang m_Saved = GameConfig::GameLangVersion;
    // Declared before the loader, so the application is built first and destroyed last.
    engine::Application m_App;
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};  // the content pack, for the shipped tables
};

TEST_F(GameLangTranslatorTest, ShippedTablesAreSortedUniqueAndPaired) {
    // These three tables are in their own character order. The other two follow the order of their
    // partner, so they are checked by index further down instead.
    for (const char* name : {"share", "chsSortByChs", "chtSortByCht"}) {
        const std::u16string t = Shipped(name);
        EXPECT_GE(t.size(), 24u) << name;
        // Strictly less covers both rules at once: a wrong order and a repeated character each
        // fail.
        for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]) << name << " at " << i;  // ascending, once
        // A line break at index 0 would still pass the ascending check, so breaks are looked for
        // separately.
        EXPECT_EQ(t.find_first_of(u"\r\n"), std::u16string::npos) << name;
    }
    const std::u16string chsByChs = Shipped("chsSortByChs"), chtByChs = Shipped("chtSortByChs");
    const std::u16string chsByCht = Shipped("chsSortByCht"), chtByCht = Shipped("chtSortByCht");
    // Equal lengths are required before the loop, which uses one index for both tables of a pair.
    ASSERT_EQ(chsByChs.size(), chtByChs.size());
    ASSERT_EQ(chsByCht.size(), chtByCht.size());
    // Both pairs hold the same character pairs, and no pair character is shared.
    const std::u16string share = Shipped("share");
    for (size_t i = 0; i < chsByChs.size(); ++i) {
        // Takes the traditional partner of entry i, finds its place in the other pair, and expects
        // the same simplified character at that place.
        const size_t at = chtByCht.find(chtByChs[i]);
        ASSERT_NE(at, std::u16string::npos);
        EXPECT_EQ(chsByCht[at], chsByChs[i]);
        EXPECT_NE(chsByChs[i], chtByChs[i]);
        EXPECT_EQ(share.find(chsByChs[i]), std::u16string::npos);
        EXPECT_EQ(share.find(chtByChs[i]), std::u16string::npos);
    }
}

TEST_F(GameLangTranslatorTest, TranslatesTowardsTheEdition) {
    Place();
    struct Case {
        Lang lang;
        const char* text;
        const char* expected;
    } cases[] = {
        {Lang::CHS, "我們的戰鬥開始了", "我们的战鬥开始了"},  // 鬥 is in no table: it stays
        {Lang::CHS, "我们的", "我们的"},
        {Lang::CHT, "我们的战斗开始了", "我們的戰斗開始了"},
        {Lang::CHT, "我們", "我們"},
        {Lang::ENG, "我們的战", "我們的战"},
        {Lang::CHS, "", ""},
        {Lang::CHS, "abc \xF0\x9F\x98\x80", "abc \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // The translator is placed once and only the setting changes between rows, so translate
        // has to read the language on each call.
        GameConfig::GameLangVersion = c.lang;
        EXPECT_EQ(Translate(c.text), engine::Text(c.expected)) << c.text;
    }
    EXPECT_EQ(GameLangTranslator::translate(engine::Text()), engine::Text());
    GameConfig::GameLangVersion = Lang::CHS;
    EXPECT_TRUE(GameLangTranslator::available(u'的', false));   // shared
    EXPECT_FALSE(GameLangTranslator::available(u'的', true));   // shared, but not in the simplified table
    EXPECT_TRUE(GameLangTranslator::available(u'们', false));
    EXPECT_FALSE(GameLangTranslator::available(u'們', false));
    EXPECT_EQ(GameLangTranslator::translate(u'們'), u'们');
    // The single-character form returns zero when it has no counterpart to offer, while the string
    // form keeps such a character as it is.
    EXPECT_EQ(GameLangTranslator::translate(u'的'), u'\0');
}

// With the second pair absent, translation to traditional finds nothing: the character form gives
// zero and the string form returns its input. Lookups through available still work for shared and
// simplified characters.
TEST_F(GameLangTranslatorTest, WithoutTheSecondPairNothingIsTranslated) {
    Place("Translator", false);
    GameConfig::GameLangVersion = Lang::CHT;
    EXPECT_EQ(Translate("我们"), engine::Text("我们"));
    EXPECT_EQ(GameLangTranslator::translate(u'们'), u'\0');
    EXPECT_TRUE(GameLangTranslator::available(u'我', false));
    GameConfig::GameLangVersion = Lang::CHS;
    EXPECT_TRUE(GameLangTranslator::available(u'们', false));
}

// No component is placed here, so the static functions must cope without an instance: false, zero,
// and the text unchanged.
TEST_F(GameLangTranslatorTest, NoTranslatorAnswersNothing) {
    GameConfig::GameLangVersion = Lang::CHS;
    EXPECT_FALSE(GameLangTranslator::available(u'我', false));
    EXPECT_EQ(GameLangTranslator::translate(u'們'), u'\0');
    EXPECT_EQ(Translate("我們"), engine::Text("我們"));
}

TEST_F(GameLangTranslatorTest, ASecondTranslatorDestroysItsOwnObject) {
    GameLangTranslator* first = Place("First");
    // The second translator is created but not yet started. The Ref lets the test see that its
    // object is gone without touching a destroyed pointer.
    engine::Ref<engine::GameObject> second(Place("Second", true, false)->gameObject());
    // On its start the second translator finds the first in place and destroys its own object; the
    // instance stays with the first.
    engine::Application::StepFrame(0.02);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameLangTranslator::_instance->Get(), first);
    GameConfig::GameLangVersion = Lang::CHS;
    EXPECT_EQ(GameLangTranslator::translate(u'們'), u'们');
    engine::Object::Destroy(first->gameObject());
    // The object is destroyed and a frame stepped before the check that the instance reads as
    // null.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(GameLangTranslator::_instance->Get(), nullptr);
}

TEST_F(GameLangTranslatorTest, APairOfUnequalLengthsIsLoggedAndKept) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "bd_translator_test";
    std::filesystem::create_directories(root / "resources");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(root / "resources" / "a.txt") << "ab";
    std::ofstream(root / "resources" / "b.txt") << "xyz";
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("T");
    auto* t = go->AddComponent<GameLangTranslator>();
    {
        engine::ContentLoader local(root.string());  // gives the scene source back when it goes
        local.Install();
        // Assets are named relative to the resources folder and without the extension.
        t->_chsSortByChs = engine::Resources::Load<engine::TextAsset>("a");
        t->_chtSortByChs = engine::Resources::Load<engine::TextAsset>("b");
    }
    // The tables are read in this frame, after the local loader has gone, so the text has to live
    // in the assets themselves.
    engine::Application::StepFrame(0.02);
    std::filesystem::remove_all(root);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "CHS: 2"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "CHT: 3"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "not correct translator lang textasset"), 1);
    // The length mismatch, 2 against 3, is only logged; the longer table is kept whole. The share
    // table was not assigned, so its array stays without a value.
    EXPECT_EQ(t->_chtSortByChsArray, std::optional<std::u16string>(u"xyz"));
    EXPECT_FALSE(t->_shareArray.has_value());
}

}  // namespace
