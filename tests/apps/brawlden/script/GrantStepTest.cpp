// The walk's grant step over a profile made in code: it waits for the
// loaded profile, gives through the profile's operations, and ends the walk
// with code 2 naming the pointer of an id the tables lack, giving nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"

namespace {

// What Start hands back to a test. The runner is borrowed: StartWalk made it, and the tests only
// ask it whether and with what code the walk ended.
struct Walk {
    std::vector<std::string> lines;
    UIScript* runner = nullptr;
};

// The application is a member, so it exists before SetUp creates objects. Each test gets a fresh
// profile whose tables hold one item and one character; an id other than theirs, such as 9999, is
// unknown.
class GrantStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        m_Inv = go->AddComponent<Inventory>();
        m_Inv->charInfoRes = go->AddComponent<CharInfoRes>();
        m_Inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        auto* shard = engine::GameObject::Create("Shard")->AddComponent<InvItemInfo>();
        shard->itemId = m_Inv->invItemInfoRes->firstInfoId;
        shard->itemClass = InvItemClass::MATERIAL;
        shard->maxQty = 9999;
        m_Inv->invItemInfoRes->itemInfoArray = {shard};
        auto* ranger = engine::GameObject::Create("Ranger")->AddComponent<CharInfo>();
        ranger->charInfoId = m_Inv->charInfoRes->firstInfoId;
        ranger->initLevel = 1;
        // The test grants rare 3, which lies inside 1 to 7 and differs from the initial 1, so a
        // grant that ignored the requested rare would show.
        ranger->initRare = 1;
        ranger->maxRare = 7;
        m_Inv->charInfoRes->charInfoArray = {ranger};
        m_Shard = shard;
        m_Char = ranger;
    }
    Walk Start(const std::string& json) {
        const ScriptParse p = ParseScript(json);
        // This cannot be an ASSERT, since those need a function returning void. After a parse
        // error the failure is noted and the walk is still started.
        EXPECT_EQ(p.error, "");
        Walk run;
        // The callback keeps a pointer to the fixture's m_Lines, so lines printed in later frames
        // are gathered there too.
        run.runner = UIScript::StartWalk(p.steps, [lines = &m_Lines](const std::string& line) { lines->push_back(line); });
        return run;
    }
    // Advances the whole application by n frames of a sixtieth of a second; Frames(3) is 0.05
    // seconds.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }
    bool Printed(const std::string& line) const {
        for (const std::string& l : m_Lines)
            if (l == line) return true;
        return false;
    }

    engine::Application m_App;
    Inventory* m_Inv = nullptr;
    InvItemInfo* m_Shard = nullptr;
    CharInfo* m_Char = nullptr;
    std::vector<std::string> m_Lines;
};

TEST_F(GrantStepTest, GivesOnceTheProfileHasLoaded) {
    m_Inv->gameLocalUid = 0;  // not loaded yet
    // Cash is compared with this starting value, so the test does not depend on what a new profile
    // holds.
    const int32_t cash = m_Inv->cash;
    const std::string item = std::to_string(m_Shard->itemId);
    Walk run = Start(R"({"steps": [{"grant": {"kingLevel": 12, "cash": 300, "items": {")" + item +
                    R"(": 5}, "chars": [{"id": )" + std::to_string(m_Char->charInfoId) + R"(, "rare": 3}]}}]})");
    Frames(3);
    EXPECT_FALSE(Printed("grant: applied")) << "waits for the profile";
    EXPECT_EQ(m_Inv->cash, cash);
    int added = 0;
    engine::Delegate<void(std::shared_ptr<CharAttrib>)> count([&](std::shared_ptr<CharAttrib>) { ++added; });
    // Attached before the profile counts as loaded, so an event raised by the grant itself could
    // not be missed.
    m_Inv->charAttribAdded.Add(count);
    m_Inv->gameLocalUid = 7;
    Frames(3);
    // Detached while added, which the callback captures by reference, is still in scope.
    m_Inv->charAttribAdded.Remove(count);
    EXPECT_TRUE(Printed("grant: applied"));
    EXPECT_EQ(m_Inv->kingLevel, 12);
    EXPECT_EQ(m_Inv->cash, cash + 300);
    EXPECT_EQ(m_Inv->getItemQtyX(m_Shard->itemId), 5);
    ASSERT_NE(m_Inv->getCharAttrib(m_Char->charInfoId), nullptr);
    EXPECT_EQ(m_Inv->getCharAttrib(m_Char->charInfoId)->charRare, 3);
    EXPECT_EQ(added, 0) << "the character-added event stays off";
    EXPECT_TRUE(run.runner->WalkEnded());
    EXPECT_EQ(run.runner->WalkCode(), 0);
}

TEST_F(GrantStepTest, AnUnknownIdEndsTheWalkWithCodeTwoGivingNothing) {
    m_Inv->gameLocalUid = 7;
    const int32_t cash = m_Inv->cash;
    // The cash is valid and only the character is not, so unchanged cash shows that the ids are
    // checked before anything is given. The wait behind it shows that the walk ends at the error
    // and does not go on to the next step.
    Walk run = Start(R"({"steps": [{"grant": {"cash": 300, "chars": [{"id": 9999}]}}, {"wait": 1}]})");
    Frames(3);
    EXPECT_TRUE(run.runner->WalkEnded());
    EXPECT_EQ(run.runner->WalkCode(), 2);
    EXPECT_TRUE(Printed("script: step 0: /steps/0/grant/chars/0/id: no character 9999"));
    EXPECT_FALSE(Printed("grant: applied"));
    EXPECT_EQ(m_Inv->cash, cash);
}

}  // namespace
