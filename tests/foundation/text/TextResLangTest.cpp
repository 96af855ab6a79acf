/*
 * Checks the lookup of game texts by group and index, for the campaign front and for the arena
 * front in Zestrun. A front component is given a template table, and activating the scene makes a
 * separate live table from it, which the static textResInstance then holds for the calls to get.
 * Most tests build that chain through PlaceFront and then look at what get returns, who owns the
 * live table and what happens when it is replaced. Steps of a frame are there to let pending
 * destruction finish before the state is checked again. The last tests use the shipped content.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/text/TextResLang.h"
#include "foundation/text/ZestrunTextResLang.h"

namespace {

// The text starts with the language, then has group headings in brackets with one text per line
// under them. Indexes restart at 0 under each heading, so in "[Rare]\nN\nR\n" index 1 is "R".
LangStringContent Lang(const std::string& file) {
    LangStringContent lang;
    EXPECT_TRUE(lang.LoadFileText(file));
    return lang;
}

class TextResLangTest : public ::testing::Test {
protected:
    // A template table and a front component that makes the live table from it.
    template <class Front, class Table>
    Front* PlaceFront(const std::string& file) {
        engine::SceneBuilder b;
        Table* templ = b.AddComponent<Table>(b.CreateObject("Template"));
        const LangStringContent lang = Lang(file);
        templ->AddLangContent(&lang);
        Front* front = b.AddComponent<Front>(b.CreateObject("Front"));
        // The template has to be in place before Activate, since the front makes its live table
        // while it is being activated. The pointer returned may already be dead by then, as it is
        // for a second front.
        front->textRes = templ;
        b.Activate();
        return front;
    }

    // GoogleTest builds a new fixture for each test, and with it a new application. Tests that
    // expect no live table at their start depend on nothing carrying over from the test before.
    engine::Application m_App;
};

TEST_F(TextResLangTest, LiveTableAnswersByGroupAndIndex) {
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\nHP\n[Rare]\nN\nR\n");
    LanguageString* live = TextResLang::textResInstance->Get();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject()->GetName(), "textResI");
    EXPECT_EQ(live->gameObject()->scene(), engine::SceneManager::GetPersistentScene());  // survives scene loads
    // The live table is a separate component from the template, so changes to one are not made on
    // the other.
    EXPECT_NE(live, engine::GameObject::Find("Template")->GetComponent<LanguageString>());
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Attribute, 0), "HP");
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Rare, 1), "R");
}

// Callers keep texts in members across table replacements and reloads: what
// get hands out must not point into the table.
TEST_F(TextResLangTest, AKeptTextOutlivesTheTableItCameFrom) {
    const std::string longText = "a text long enough to live on the heap, not inside the string";
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\n" + longText + "\n");
    // Both results are bound as references on purpose. If get returns a value, the binding extends
    // its life; if it returned a reference into the table, the checks at the end would read freed
    // memory.
    const std::string& kept = TextResLang::get(TextResGroupEnum::Attribute, 0);
    // Index 7 does not exist, so this text is made up by the lookup and is in no table. It must
    // last just as long.
    const std::string& keptMiss = TextResLang::get(TextResGroupEnum::Attribute, 7);

    engine::SceneBuilder b;
    LanguageString* other = b.AddComponent<LanguageString>(b.CreateObject("Other"));
    const LangStringContent lang = Lang("en\n[Attribute]\nLife\n");
    other->AddLangContent(&lang);
    b.Activate();
    ASSERT_NE(TextResLang::replaceTextResInstance(other), nullptr);
    engine::Application::StepFrame(0.02);  // the old table's object is gone now
    // The replacement's contents go as well, so neither table still holds anything the kept texts
    // could lean on.
    TextResLang::textResInstance->Get()->_langArray.clear();

    EXPECT_EQ(kept, longText);
    EXPECT_EQ(keptMiss, "TEXT_Attribute_7");
}

TEST_F(TextResLangTest, MissingTextsGiveTheMissingFormAndAWarning) {
    // Capturing starts before the first lookup so that the miss without a table is counted too.
    engine::LogCapture capture;
    // Before any table exists.
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Popup, 250), "TEXT_Popup_250");
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\nHP\n[Rare]\nN\nR\n");
    struct Case {
        TextResGroupEnum group;
        int32_t index;
        const char* text;
    };
    // Rare has two texts, so index 2 is the first one past its end. The group made from 40 has no
    // name, and its number takes the name's place in the text.
    const Case cases[] = {
        {TextResGroupEnum::Rare, 2, "TEXT_Rare_2"},
        {TextResGroupEnum::Rare, -1, "TEXT_Rare_-1"},
        {TextResGroupEnum::UIText, 0, "TEXT_UIText_0"},  // beyond the loaded sections
        {static_cast<TextResGroupEnum>(40), 1, "TEXT_40_1"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextResLang::get(c.group, c.index), c.text) << c.text;
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing Text: TEXT_Popup_250"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing Text: TEXT_Rare_2"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing Text: TEXT_UIText_0"), 1);
    // Every miss warns, the same one asked again too.
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Rare, 2), "TEXT_Rare_2");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Missing Text: TEXT_Rare_2"), 2);
}

TEST_F(TextResLangTest, SecondFrontDestroysItselfAndTheTableStays) {
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\nHP\n");
    LanguageString* live = TextResLang::textResInstance->Get();
    // A Ref turns false once its object is destroyed, where the raw pointer from PlaceFront would
    // still look valid.
    engine::Ref<TextResLang> second = PlaceFront<TextResLang, LanguageString>("en\n[Attribute]\nLife\n");
    EXPECT_FALSE(second);  // destroyed during its creation
    // The check is repeated after a frame, because the second front's clean-up must not clear or
    // swap the table that the first one made.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(TextResLang::textResInstance->Get(), live);
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Attribute, 0), "HP");
}

// Both fronts look for an object of the same name, "textResI", so the name alone cannot decide;
// the object must also carry the front's own type of table.
TEST_F(TextResLangTest, ExistingObjectIsTakenOnlyWithItsOwnKindOfTable) {
    engine::GameObject* arenaObject = engine::GameObject::Create("textResI");
    // Zestrun's table is a different class from the campaign's LanguageString, despite the equal
    // short name.
    Zestrun::LanguageString* arenaTable = arenaObject->AddComponent<Zestrun::LanguageString>();
    // The arena front finds the arena's object by name and takes it.
    EXPECT_EQ(Zestrun::TextResLang::findTextResInstance(nullptr), arenaTable);
    // The campaign front does not take the arena's table: it makes its own.
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\nHP\n");
    LanguageString* campaign = TextResLang::textResInstance->Get();
    ASSERT_NE(campaign, nullptr);
    EXPECT_NE(campaign->gameObject(), arenaObject);
    EXPECT_EQ(Zestrun::TextResLang::textResInstance->Get(), arenaTable);
}

// The arena front tells two cases apart: std::nullopt when there is no table at all, and the TEXT_
// form when the table lacks the entry. The campaign front gives the TEXT_ form for both.
TEST_F(TextResLangTest, ArenaFrontGivesNoTextWithoutTableAndNoLogOnMiss) {
    engine::LogCapture capture;
    EXPECT_EQ(Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, 0), std::nullopt);
    PlaceFront<Zestrun::TextResLang, Zestrun::LanguageString>("en\n[Attribute]\nHP\n[UILabel]\nPlay\n");
    EXPECT_EQ(Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::UILabel, 0), engine::Text("Play"));
    EXPECT_EQ(Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::UILabel, 1), engine::Text("TEXT_UILabel_1"));
    EXPECT_EQ(Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::LoadingTips, 0),
              engine::Text("TEXT_LoadingTips_0"));
    // Without a message to match, this counts the warnings of the whole test, including the lookup
    // made before the table existed.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    // The two fronts keep separate tables.
    EXPECT_EQ(TextResLang::textResInstance->Get(), nullptr);
}

TEST_F(TextResLangTest, ReplaceOnlyWhenALiveTableExists) {
    engine::SceneBuilder b;
    LanguageString* other = b.AddComponent<LanguageString>(b.CreateObject("Other"));
    const LangStringContent lang = Lang("en\n[Attribute]\nLife\n");
    other->AddLangContent(&lang);
    b.Activate();
    // With nothing live to replace, the call returns null and does not install the table it was
    // given.
    EXPECT_EQ(TextResLang::replaceTextResInstance(other), nullptr);
    EXPECT_EQ(TextResLang::textResInstance->Get(), nullptr);
    PlaceFront<TextResLang, LanguageString>("zh\n[Attribute]\nHP\n");
    // Held as a Ref so that the end of the old table can be seen after the replacement.
    engine::Ref<LanguageString> first = TextResLang::textResInstance->Get();
    LanguageString* replaced = TextResLang::replaceTextResInstance(other);
    ASSERT_NE(replaced, nullptr);
    // The old table is already gone when the call returns, without a frame in between.
    EXPECT_FALSE(first);
    // The new live table takes the fixed name although its source object is called "Other", so a
    // later search by name can find it.
    EXPECT_EQ(replaced->gameObject()->GetName(), "textResI");
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Attribute, 0), "Life");
    // The frame lets the old object's removal run its course, which must not reset textResInstance
    // to null.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(TextResLang::textResInstance->Get(), replaced);
}

TEST_F(TextResLangTest, ShippedLanguagesLoadLazilyThroughTheFront) {
    // The file names below are relative to this root, so it has to be set before the first lookup
    // opens them.
    engine::Folders::SetContentRoot(BD_CONTENT_DIR);
    engine::SceneBuilder b;
    LanguageString* templ = b.AddComponent<LanguageString>(b.CreateObject("Template"));
    for (const char* file : {"lang_en.txt", "lang_zh.txt"}) {
        LangStringContent lang;
        // Only the path is set here and no text is loaded, unlike in Lang above.
        lang._sourceTextFile = std::string("textres/") + file;
        templ->AddLangContent(&lang);
    }
    templ->autoLoadTextFile = true;
    // Index 0 is the language added first, lang_en.txt, which is why the English texts are
    // expected.
    templ->_defLangIndex = 0;
    TextResLang* front = b.AddComponent<TextResLang>(b.CreateObject("Front"));
    front->textRes = templ;
    b.Activate();
    // Activating the front has not read the files yet. The first get does, and the flag is true
    // afterwards.
    EXPECT_FALSE(TextResLang::textResInstance->Get()->loadTextFileDone);
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Extra, 85), "Pilot");
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Popup, 0), "OK");
    EXPECT_TRUE(TextResLang::textResInstance->Get()->loadTextFileDone);
    // The content root is global and would otherwise stay set for later tests.
    engine::Folders::Reset();
}

}  // namespace

namespace {

// The shipped table templates, loaded as content and served through both fronts.
TEST(TextResLangContentTest, ShippedTemplatesServeBothModes) {
    engine::Application app;
    engine::Folders::SetContentRoot(BD_CONTENT_DIR);
    engine::ContentLoader loader(BD_CONTENT_DIR);
    // The loader must be installed before Resources::Load can find the two templates.
    loader.Install();
    LanguageString* campaign = engine::Resources::Load<LanguageString>("textres/TextRes");
    Zestrun::LanguageString* arena = engine::Resources::Load<Zestrun::LanguageString>("zestrun/textres/TextRes");
    ASSERT_NE(campaign, nullptr);
    ASSERT_NE(arena, nullptr);
    // Given a template, the search makes the live table itself, so no front component is needed
    // here.
    TextResLang::findTextResInstance(campaign);
    Zestrun::TextResLang::findTextResInstance(arena);
    EXPECT_EQ(TextResLang::get(TextResGroupEnum::Popup, 0), "\xe7\xa1\xae\xe5\xae\x9a");  // the Chinese edition's OK
    EXPECT_EQ(TextResLang::textResInstance->Get()->getLangIndex("en"), 0);
    EXPECT_EQ(Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, 1), engine::Text("\xe5\x8f\x96\xe6\xb6\x88"));
    // The number of groups in the shipped content. Adding or removing a group there means changing
    // the number here.
    EXPECT_EQ(TextResLang::textResInstance->Get()->defLang()->_groupContent.size(), 28u);
    EXPECT_EQ(Zestrun::TextResLang::textResInstance->Get()->defLang()->_groupContent.size(), 10u);
    engine::Folders::Reset();
}

}  // namespace
