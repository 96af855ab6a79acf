// The world-boss end panel on the driver's win and lose events: the week's
// best and total booked once, the new-best mark, the revive rule, other
// stage types, and a total near the 32-bit limit.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UILosingPanel.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "profile/defs/StageInfo.h"
#include "social/battle/UIWorldBossEndPanel.h"
#include "tests/profile/ProfileFixture.h"

namespace {

// Every case builds its own scene, raises the driver's events by hand instead of playing a fight,
// and compares the panel and the profile with the expected figures.
class WorldBossEndPanelTest : public profile_test::ProfileFixture {
protected:
    // The fight scene: its driver (kept from starting), a losing panel and
    // the end panel, created as a scene load creates them.
    void Scene(StageType type) {
        // The pointers are null on the first call, so nothing is destroyed then. The casts give
        // the four different component types one common type for the list.
        for (engine::Component* c : {static_cast<engine::Component*>(m_Stage), static_cast<engine::Component*>(m_Driver),
                                     static_cast<engine::Component*>(m_Losing), static_cast<engine::Component*>(m_Panel)})
            if (c) engine::Object::Destroy(c->gameObject());
        m_App->StepFrame(0.01);  // the last case's scene is gone
        m_Stage = engine::GameObject::Create("Stage")->AddComponent<StageInfo>();
        m_Stage->stageType = type;
        // Set before the panel is created and started, so the stage type is in place whenever the
        // panel reads it.
        m_Inv->battleStageInfo = engine::Ref<StageInfo>(m_Stage);
        engine::GameObject* driver = engine::GameObject::Create("BattleLogicController");
        m_Driver = driver->AddComponent<BattleLogicController>();
        // A disabled driver still has its events and fields, which is all the tests use: they
        // write the points and revive count directly and invoke the events.
        m_Driver->SetEnabled(false);
        m_Losing = engine::GameObject::Create<engine::RectTransform>("LosePanel")->AddComponent<UILosingPanel>();
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("WorldBossEndPanel");
        m_Panel = go->AddComponent<UIWorldBossEndPanel>();
        m_Panel->m_BasePointGain = Label(go, "Points");
        m_Panel->m_TopPointGain = Label(go, "Best");
        m_Panel->m_AccPointGain = Label(go, "Total");
        m_Panel->m_TopNewIcon = engine::GameObject::Create("NewBest", go->transform());
        m_Panel->m_ExitGroup = engine::GameObject::Create("Exit", go->transform());
        // Starts hidden so that finding it active after a win proves the panel switched it on.
        m_Panel->m_ExitGroup->SetActive(false);
        m_Panel->m_LosingPanel = engine::Ref<UILosingPanel>(m_Losing);
        m_App->StepFrame(0.01);  // the panel's start hides it
    }
    static engine::UIText* Label(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent->transform())->AddComponent<engine::UIText>();
    }
    bool Shown() const { return m_Panel->gameObject()->activeSelf(); }
    // Joins this fight's points, the week's best and the week's total in that order, for example
    // "500 800 2500".
    std::string Texts() const {
        return m_Panel->m_BasePointGain->text() + " " + m_Panel->m_TopPointGain->text() + " " +
               m_Panel->m_AccPointGain->text();
    }

    StageInfo* m_Stage = nullptr;
    BattleLogicController* m_Driver = nullptr;
    UILosingPanel* m_Losing = nullptr;
    UIWorldBossEndPanel* m_Panel = nullptr;
};

TEST_F(WorldBossEndPanelTest, AWinBooksTheFightIntoTheWeekAndShowsTheTotals) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t best, total, points;
        int32_t bestAfter, totalAfter;
        bool newBest;
        const char* texts;
    };
    // In the first case 500 stays under the best of 800 and the total becomes 2000 + 500 = 2500.
    // With a total of the maximum minus 100, adding 4000 would overflow, so the total stops at
    // 2147483647. Starting from the maximum minus 4000, the same 4000 lands exactly on it without
    // being cut.
    const Case cases[] = {
        {"below the best", 800, 2000, 500, 800, 2500, false, "500 800 2500"},
        {"a new best", 800, 2000, 900, 900, 2900, true, "900 900 2900"},
        {"a fight of 0 points", 800, 2000, 0, 800, 2000, false, "0 800 2000"},
        {"the first fight of the week", 0, 0, 140, 140, 140, true, "140 140 140"},
        {"a total that would pass the 32-bit maximum", 5000, kMax - 100, 4000, 5000, kMax, false,
         "4000 5000 2147483647"},
        {"a total reaching the maximum exactly", 5000, kMax - 4000, 4000, 5000, kMax, false, "4000 5000 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->weeklyWorldBossTopPoint = c.best;
        m_Inv->weeklyWorldBossAccPoint = c.total;
        // Cleared first so that the last check proves the booking itself marked the profile as
        // changed, even for a fight of 0 points.
        m_Inv->IsDirty(false);
        Scene(StageType::WorldBossChallenge);
        EXPECT_FALSE(Shown());
        m_Driver->m_WorldBossPoint = c.points;
        m_Driver->battleWinEvent.Invoke();
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(m_Panel->m_ExitGroup->activeSelf());
        EXPECT_FALSE(m_Losing->gameObject()->activeSelf());
        // The mark needs a best that was really beaten: 900 against 800 shows it, while 0 points
        // or 500 do not.
        EXPECT_EQ(m_Panel->m_TopNewIcon->activeSelf(), c.newBest);
        EXPECT_EQ(m_Inv->weeklyWorldBossTopPoint, c.bestAfter);
        EXPECT_EQ(m_Inv->weeklyWorldBossAccPoint, c.totalAfter);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_TRUE(m_Inv->IsDirty());
    }
}

// With no revive used, a defeat must leave the losing panel up and the week untouched, as the
// fight may still go on. After one revive the defeat is final: 250 beats the best of 100, and the
// total goes from 300 to 550.
TEST_F(WorldBossEndPanelTest, ADefeatBooksOnlyAfterARevive) {
    struct Case {
        const char* what;
        int32_t revives;
        bool booked;
    };
    const Case cases[] = {
        {"the first defeat: the revive offer answers it", 0, false},
        {"a defeat after the revive", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->weeklyWorldBossTopPoint = 100;
        m_Inv->weeklyWorldBossAccPoint = 300;
        Scene(StageType::WorldBossChallenge);
        m_Driver->m_WorldBossPoint = 250;
        m_Driver->m_WorldBossReviveCount = c.revives;
        // Shown by hand so that both outcomes can be told apart: it stays up after the first
        // defeat and is hidden once the end panel takes over.
        m_Losing->gameObject()->SetActive(true);
        m_Driver->battleLoseEvent.Invoke();
        EXPECT_EQ(Shown(), c.booked);
        EXPECT_EQ(m_Losing->gameObject()->activeSelf(), !c.booked);
        EXPECT_EQ(m_Inv->weeklyWorldBossTopPoint, c.booked ? 250 : 100);
        EXPECT_EQ(m_Inv->weeklyWorldBossAccPoint, c.booked ? 550 : 300);
    }
}

TEST_F(WorldBossEndPanelTest, OtherStagesNeverShowThePanelAndADestroyedPanelHearsNothing) {
    for (StageType type : {StageType::Normal, StageType::BossChallenge, StageType::LadderFight}) {
        SCOPED_TRACE(static_cast<int>(type));
        m_Inv->weeklyWorldBossAccPoint = 10;
        Scene(type);
        m_Driver->m_WorldBossPoint = 500;
        // One revive makes the defeat count by the revive rule, so only the stage type can be what
        // keeps the panel hidden and the total at 10.
        m_Driver->m_WorldBossReviveCount = 1;
        m_Driver->battleWinEvent.Invoke();
        m_Driver->battleLoseEvent.Invoke();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(m_Inv->weeklyWorldBossAccPoint, 10);
    }
    // This stage type would book the fight, so a total still at 10 after the win shows that the
    // destroyed panel no longer listens to the driver.
    Scene(StageType::WorldBossChallenge);
    engine::Object::Destroy(m_Panel->gameObject());
    // Scene destroys whatever these pointers hold, so a test that destroys an object itself must
    // clear the pointer, or a later Scene call would use a dead one.
    m_Panel = nullptr;
    // Lets the destruction finish before the event is raised.
    m_App->StepFrame(0.01);
    m_Driver->m_WorldBossPoint = 70;
    m_Driver->battleWinEvent.Invoke();
    EXPECT_EQ(m_Inv->weeklyWorldBossAccPoint, 10);
}

}  // namespace
