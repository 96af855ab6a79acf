/*
 * Checks how labels get their text from the live language table, and how that table comes to
 * exist. A template LanguageString is handed to a TextResLang or CampMain component, which
 * provides the live table through its own static textResInstance. LocalizedText then looks up its
 * group and index and writes the result into a UIText. Order matters throughout: fields are set
 * before objects become active, and a label created before the table stays unfilled until SetText
 * is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/CampMain.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/LocalizedText.h"
#include "foundation/text/TextResLang.h"

namespace {

class LocalizedTextTest : public ::testing::Test {
protected:
    // A template table of the given language file text.
    LanguageString* MakeTemplate(const std::string& file, const std::string& name = "Template") {
        engine::SceneBuilder b;
        LanguageString* templ = b.AddComponent<LanguageString>(b.CreateObject(name));
        LangStringContent lang;
        EXPECT_TRUE(lang.LoadFileText(file));
        templ->AddLangContent(&lang);
        // Activation comes last, so the table already holds its language when the object goes
        // live.
        b.Activate();
        return templ;
    }
    // The live table, made by a TextResLang front.
    void MakeLiveTable() {
        // The two groups give the texts the tests expect: Attribute 1 is "MP" and Rare 1 is "OK".
        LanguageString* templ = MakeTemplate("en\n[Attribute]\nHP\nMP\n[Rare]\nN\nOK\n");
        engine::SceneBuilder b;
        // The front needs its template before Activate, because that is when it makes the live
        // table.
        b.AddComponent<TextResLang>(b.CreateObject("Front"))->textRes = templ;
        b.Activate();
    }
    // A label with a LocalizedText of Attribute 1, built in one step.
    LocalizedText* MakeLabel(bool withText = true) {
        engine::SceneBuilder b;
        // A UI label needs a RectTransform.
        engine::GameObject* go = b.CreateObject("Label", nullptr, std::make_unique<engine::RectTransform>());
        // Without a UIText the label has no target, which one of the tests relies on.
        if (withText) b.AddComponent<engine::UIText>(go)->SetText("placeholder");
        LocalizedText* lt = b.AddComponent<LocalizedText>(go);
        // Group and index must be in place before Activate, since the label fills itself as it
        // becomes active.
        lt->group = TextResGroupEnum::Attribute;
        lt->textIndex = 1;
        b.Activate();
        return lt;
    }

    engine::Application m_App;
};

TEST_F(LocalizedTextTest, FillsItsLabelWhenCreated) {
    MakeLiveTable();
    LocalizedText* lt = MakeLabel();
    // No frame is stepped in between: the text is there as soon as the label has been activated.
    EXPECT_EQ(lt->TargetText()->text(), "MP");
    EXPECT_TRUE(lt->targetTextUpdated);
    lt->SetText(TextResGroupEnum::Rare, 1);
    EXPECT_EQ(lt->TargetText()->text(), "OK");
}

TEST_F(LocalizedTextTest, WithoutATableItWaitsForSetText) {
    LocalizedText* lt = MakeLabel();
    engine::Application::StepFrame(0.02);  // its first frame: still no table
    EXPECT_EQ(lt->TargetText()->text(), "placeholder");
    // The flag stays false while no table exists, and the placeholder is left alone.
    EXPECT_FALSE(lt->targetTextUpdated);
    MakeLiveTable();
    // Once the table exists, SetText does the lookup again and fills the label.
    lt->SetText(TextResGroupEnum::Attribute, 0);
    EXPECT_EQ(lt->TargetText()->text(), "HP");
}

TEST_F(LocalizedTextTest, AnExplicitTargetWinsAndNoTargetStillCountsAsFilled) {
    MakeLiveTable();
    engine::GameObject* other = engine::GameObject::Create<engine::RectTransform>("Other");
    auto* otherText = other->AddComponent<engine::UIText>();
    LocalizedText* lonely = MakeLabel(false);
    EXPECT_EQ(lonely->TargetText(), nullptr);
    // With a table but no target the label still counts as filled, so the flag does not prove that
    // any text was written.
    EXPECT_TRUE(lonely->targetTextUpdated);
    // A target assigned by hand may sit on another object; the next SetText writes there.
    lonely->targetText = otherText;
    lonely->SetText(TextResGroupEnum::Rare, 1);
    EXPECT_EQ(otherText->text(), "OK");
}

TEST_F(LocalizedTextTest, CampMainFindsOrCopiesTheTable) {
    LanguageString* templ = MakeTemplate("en\n[Attribute]\nHP\n");
    engine::GameObject* go = engine::GameObject::Create("Camp");
    // The object is off while textRes is assigned, so CampMain has its template by the time it
    // wakes.
    go->SetActive(false);
    go->AddComponent<CampMain>()->textRes = templ;
    go->SetActive(true);
    LanguageString* made = CampMain::textResInstance->Get();
    ASSERT_NE(made, nullptr);
    // The live table is a copy under a name of its own, not the template itself.
    EXPECT_NE(made, templ);
    EXPECT_EQ(made->gameObject()->GetName(), "textResI");
    EXPECT_EQ(TextResLang::textResInstance->Get(), nullptr);  // its own static, apart from TextResLang's
    // A second one keeps the table it has.
    engine::GameObject::Create("Camp2")->AddComponent<CampMain>();
    EXPECT_EQ(CampMain::textResInstance->Get(), made);
}

TEST_F(LocalizedTextTest, CampMainTakesAnExistingTextResI) {
    // The name is what counts here: CampMain adopts an object called "textResI" instead of copying
    // a template.
    LanguageString* existing = MakeTemplate("en\n[Attribute]\nHP\n", "textResI");
    engine::GameObject::Create("Camp")->AddComponent<CampMain>();  // no template needed
    EXPECT_EQ(CampMain::textResInstance->Get(), existing);
}

}  // namespace
