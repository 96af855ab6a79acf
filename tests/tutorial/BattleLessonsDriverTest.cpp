// The battle lessons over the real driver, units and AI: the subscriptions
// made at creation (none with LessonsOff), the close-unit count at the 4.0
// bound and the free revive of the first battle.

#include "campaign/driver/BattleLogicController.h"
#include "combat/ai/UnitAI.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLang.h"
#include "tests/campaign/driver/DriverFixture.h"
#include "tutorial/battle/UITutorBattleScene.h"

namespace tutor_test {
namespace {

using S = BattleLogicController::BattleState;

// The overlay is built in code over a test scene and driven by real frames. The tests differ in
// who answers it: some ignore its messages, while others click them away through Answer so that
// the lesson moves on.
class BattleLessonsDriverTest : public campaign_test::DriverFixture {
protected:
    // Both switches are static and outlive the test, so leaving one set would change how lessons
    // start in whichever test runs next.
    void TearDown() override {
        *UITutorSystem::InTutorMode = false;
        *UITutorSystem::LessonsOff = false;
        DriverFixture::TearDown();
    }
    // Loads the battle, places the overlay once the driver exists (as the
    // scene content does) and steps until the battle runs.
    BattleLogicController* Battle(const std::string& scene = "DriverBattleSpawn") {
        // The unit, the party and the stage are set up before the scene loads, because the battle
        // that starts with the scene is built from them.
        Own(m_Striker, "101");
        Party("101");
        Stage(StageType::Normal);
        engine::SceneManager::LoadScene(scene);
        Frames(1);
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Tutor");
        // The object stays inactive while its panel and text are attached. Adding the component to
        // an active object would start it at once, with those fields still empty.
        go->SetActive(false);
        m_Tutor = go->AddComponent<UITutorBattleScene>();
        engine::GameObject* panel = engine::GameObject::Create<engine::RectTransform>("Detail", go->transform());
        m_Tutor->m_DetailPanel = panel->transform();
        m_Tutor->m_DetailText = panel->AddComponent<engine::UIText>();
        panel->SetActive(false);
        // Switching on lets the overlay run its creation step and subscribe to the driver. It is
        // then hidden again, so an overlay seen active later was shown by a lesson and not by this
        // set-up.
        go->SetActive(true);
        go->SetActive(false);
        BattleLogicController* d = BattleLogicController::findInstance();
        // The wait is bounded at 300 frames and ends at once without a driver. The driver is
        // returned whatever state it reached, so a test that depends on RUNNING has to check it.
        for (int i = 0; i < 300 && d && d->m_GameState != S::RUNNING; ++i) Frames(1);
        return d;
    }
    static std::vector<Unit*> Enemies() {
        std::vector<Unit*> out;
        // Only living units are listed, so a killed enemy drops out of the next call's result.
        for (Unit* u : *Unit::livingUnits)
            if (u->sideId == Unit::HOSTILE_SIDEID) out.push_back(u);
        return out;
    }
    // Steps frames, answering every large message shown (its text recorded)
    // with a background click, until `done` holds or the bound is hit.
    template <class Done>
    void Answer(Done done, std::vector<std::string>& shown, int bound = 3000) {
        // `done` is tested before each frame, so no frame runs once it holds. Reaching the bound
        // is not reported, which is why callers repeat their condition as a check afterwards.
        for (int i = 0; i < bound && !done(); ++i) {
            Frames(1);
            // A message can stay up for a while after its click. While m_BGClicked is set it has
            // been answered already, and recording it again would put the same text in `shown`
            // twice.
            if (m_Tutor->m_DetailPanel->gameObject()->activeSelf() && !m_Tutor->m_BGClicked) {
                shown.push_back(m_Tutor->m_DetailText->text());
                m_Tutor->BGButtonClicked();
            }
        }
    }
    // Null until Battle has run. The object belongs to the loaded scene, so the pointer must not
    // be used after another scene is loaded.
    UITutorBattleScene* m_Tutor = nullptr;
};

TEST_F(BattleLessonsDriverTest, TheFirstBattleStartsTheControlLessonUnlessLessonsAreOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        // The first pass leaves a running battle behind, so the second starts over before it sets
        // LessonsOff and loads its own.
        if (off) Fresh();
        *UITutorSystem::LessonsOff = off;
        BattleLogicController* d = Battle();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->m_GameState, S::RUNNING);
        EXPECT_EQ(static_cast<bool>(m_Tutor->m_BattleLogic), !off);
        EXPECT_EQ(m_Tutor->gameObject()->activeSelf(), !off);
        EXPECT_EQ(*UITutorSystem::InTutorMode, !off);
        EXPECT_EQ(m_Tutor->m_LessonName, off ? "" : "TutorBasicControl");
    }
}

TEST_F(BattleLessonsDriverTest, AUnitExactlyFourAwayIsNotClose) {
    BattleLogicController* d = Battle();
    ASSERT_NE(d, nullptr);
    Frames(5);
    std::vector<Unit*> enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    ASSERT_NE(enemies[0]->gameObject()->GetComponent<UnitAI>(), nullptr);
    const engine::Vector3 at = d->m_ControlUnit->transform()->position();
    struct Case {
        float distance;
        int close;
    };
    // The two distances pin a strict comparison: a unit at 3.99 counts and one at exactly 4.0 does
    // not.
    const Case cases[] = {{3.99f, 1}, {4.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Only the first enemy is put near the bound. The others go to 55, 60 and so on along the
        // same axis, far enough never to be counted. No frame runs between the move and the count,
        // so the AI cannot walk them away.
        for (size_t i = 0; i < enemies.size(); ++i)
            enemies[i]->transform()->SetPosition(at + engine::Vector3(i == 0 ? c.distance : 50.0f + 5.0f * float(i), 0, 0));
        EXPECT_EQ(m_Tutor->CountUnitsClose(), c.close);
    }
}

TEST_F(BattleLessonsDriverTest, TheAutoReviveWaitsForADeadControlledUnit) {
    BattleLogicController* d = Battle();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(m_Tutor->TutorAutoRes());  // alive
    Kill(d->m_ControlUnit.Get());
    bool revived = false;
    for (int i = 0; i < 600 && !revived; ++i) {
        // The revive is polled once a frame and the loop stops at its first success, so it is not
        // asked again for a unit already being revived. Two more frames pass before the unit's
        // state is read.
        Frames(1);
        revived = m_Tutor->TutorAutoRes();
    }
    EXPECT_TRUE(revived);
    Frames(2);
    EXPECT_FALSE(d->m_ControlUnit->stats()->IsDead());
}

TEST_F(BattleLessonsDriverTest, EveryDeathOfTheFirstBattleIsRevivedAndOnlyTheFirstSpeaks) {
    BattleLogicController* d = Battle();
    ASSERT_NE(d, nullptr);
    std::vector<std::string> shown;
    // The two opening messages, then the lesson waits for an enemy nearby.
    Answer([&] { return shown.size() >= 2; }, shown);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], TextResLang::get(TextResGroupEnum::GuiTutor, 6));
    EXPECT_EQ(shown[1], TextResLang::get(TextResGroupEnum::GuiTutor, 7));
    // Two rounds are needed: the first shows the revive message, and the second shows that a later
    // death is revived without one.
    for (int death = 0; death < 2; ++death) {
        SCOPED_TRACE(death);
        Frames(10);
        Kill(d->m_ControlUnit.Get());
        // The wait covers the driver's state as well as the unit, since the next death should
        // start from a battle that is running again.
        Answer([&] { return d->m_GameState == S::RUNNING && !d->m_ControlUnit->stats()->IsDead(); }, shown);
        EXPECT_EQ(d->m_GameState, S::RUNNING);
        EXPECT_FALSE(d->m_ControlUnit->stats()->IsDead());
    }
    // Text 11 once, at the first death only.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], TextResLang::get(TextResGroupEnum::GuiTutor, 11));
    EXPECT_TRUE(*UITutorSystem::InTutorMode);
}

TEST_F(BattleLessonsDriverTest, LeavingTheBattleWhileAStepWaitsStopsTheLesson) {
    BattleLogicController* d = Battle();
    ASSERT_NE(d, nullptr);
    // Nobody answers this message, so the lesson is still suspended on it when the scene changes.
    for (int i = 0; i < 600 && !m_Tutor->m_DetailPanel->gameObject()->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());  // a pure step waits
    engine::SceneManager::LoadScene("Brawlden_LoadingNextBattle");
    Frames(10);
    // The overlay may have gone with the old scene, so only the driver is asked for. The ten
    // frames before this give a lesson that kept running the chance to touch what has been
    // destroyed.
    EXPECT_EQ(BattleLogicController::findInstance(), nullptr);
}

}  // namespace
}  // namespace tutor_test
