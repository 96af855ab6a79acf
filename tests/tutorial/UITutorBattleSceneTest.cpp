// The battle lessons' checkers by stage type and flags, and the lessons that
// end on the win panels: the exits that store their flags in the click,
// the upgrade lesson giving up, the constellation and ladder rules.

#include <memory>

#include "TutorFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "tutorial/battle/UITutorBattleScene.h"

namespace tutor_test {
namespace {

using TL = Inventory::TutorLesson;

// Fixture that builds a profile, a battle stage and a battle overlay in code for each test. Tests
// reach the controls through the overlay's fields or by path, so the object names given here, such
// as Tutor, Background and Exit, are part of what the tests rely on.
class UITutorBattleSceneTest : public TutorFixture {
protected:
    void SetUp() override {
        TutorFixture::SetUp();
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        m_Inv = profile->AddComponent<Inventory>();
        // The tests set and read flags through m_Inv while lessons look the profile up for
        // themselves, so both must be the same object.
        ASSERT_EQ(Inventory::mainInstance(), m_Inv);
        m_Stage = profile->AddComponent<StageInfo>();
        // The ladder and friend cases compare against this id: 701 is the match and 9999 the
        // mismatch.
        m_Stage->stageId = 701;
        m_Inv->battleStageInfo = m_Stage;
        m_Tutor = MakeBattleOverlay();
    }
    // Tutor mode and the time scale are global and outlive a test. One that fails while a lesson
    // has the game stopped would otherwise leave the next test at scale 0.
    void TearDown() override {
        *UITutorSystem::InTutorMode = false;
        engine::Time::SetTimeScale(1);
        TutorFixture::TearDown();
    }

    // The win and ending panels with one quick upgrade slot, under the screen.
    UITutorBattleScene* MakeBattleOverlay() {
        engine::GameObject* go = MakeRect("Tutor", m_Canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        // Switched off before the component is added, so the overlay only becomes active when a
        // checker starts a lesson. The tests read activeSelf as the sign of that.
        go->SetActive(false);
        auto* t = go->AddComponent<UITutorBattleScene>();
        t->m_BGButton = MakeButton("Background", go, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        // The raw pointer is good for as long as the button is, since the button is a child of the
        // overlay and dies with it.
        t->m_BGButton->onClick().AddListener(engine::Delegate<void()>([t] { t->BGButtonClicked(); }));
        t->m_BlockLayer = MakeRect("Layer", go, {0, 0}, {0, 0}, {0, 0}, {1, 1})->AddComponent<engine::Image>();
        t->m_BlockLayer->SetRaycastTarget(false);
        // Made after the Background but moved in front of it in child order, so it is drawn
        // beneath the Background and the copied controls.
        t->m_BlockLayer->transform()->SetAsFirstSibling();
        engine::GameObject* panel = MakeRect("Detail", go, {0, -200}, {600, 150});
        t->m_DetailPanel = panel->transform();
        t->m_DetailText = MakeRect("Text", panel, {0, 0}, {580, 130})->AddComponent<engine::UIText>();
        panel->SetActive(false);
        engine::GameObject* card = MakeRect("Card", go, {0, 100}, {200, 300});
        card->SetActive(false);
        t->m_CardGraphicUI = card->AddComponent<engine::RawImage>();
        t->m_CardGraphicUI->SetRaycastTarget(false);

        // The panels and ending buttons hang under m_Screen, not under the overlay, so they
        // outlive an overlay that is destroyed and go away when the screen is replaced.
        engine::GameObject* win = MakeRect("Win", m_Screen, {0, 0}, {800, 600});
        t->m_WinningPanel = win->transform();
        t->m_ConfirmButton = MakeButton("Confirm", win, {0, -200}, {100, 40});
        engine::GameObject* quick = MakeRect("Quick", m_Screen, {0, 0}, {800, 300});
        t->m_QuickUpgradePanel = quick->transform();
        // One object serves as both the panel and the slot parent, which makes the slot below a
        // direct child of what the lesson searches.
        t->m_QuickUpgradeSlotParent = quick->transform();
        engine::GameObject* slotObject = MakeRect("Slot", quick, {-200, 0}, {200, 200});
        m_Slot = slotObject->AddComponent<UIBattleQuickUpgradeSlot>();
        // The names UnitUp and WeaponUp matter: ClickCopy finds the overlay's copies by them.
        m_UnitUp = MakeButton("UnitUp", slotObject, {0, -40}, {100, 40});
        m_WeaponUp = MakeButton("WeaponUp", slotObject, {0, -90}, {100, 40});
        m_Slot->m_UnitSlot.m_UpgradeBtn = m_UnitUp;
        m_Slot->m_WeaponSlot.m_UpgradeBtn = m_WeaponUp;
        t->m_EndingLowerBar = MakeRect("LowerBar", m_Screen, {0, -320}, {1280, 80})->transform();
        t->m_ExitGameBtn = MakeButton("Exit", m_Screen, {500, -320}, {100, 40});
        t->m_NextStageBtn = MakeButton("Next", m_Screen, {380, -320}, {100, 40});
        // Both panels start hidden and each test shows them by hand, in the order a finished
        // battle would. The lower bar stays visible, so a later check that it is off proves the
        // lesson hid it.
        win->SetActive(false);
        quick->SetActive(false);
        return t;
    }
    // Writes the array slot directly, with the enum value as its index.
    void Flag(TL f, bool on = true) { m_Inv->tutorFlags[size_t(f)] = on ? 1 : 0; }
    bool IsSet(TL f) const { return m_Inv->tutorFlags[size_t(f)] != 0; }
    // Steps frames until the copy of the named control is on the overlay, then clicks it.
    void ClickCopy(const std::string& name) {
        // A copy sits directly under the overlay and carries the original's name plus a suffix:
        // Confirm becomes "/Canvas/Tutor/Confirm (Clone)".
        const std::string path = "/Canvas/Tutor/" + name + " (Clone)";
        // Bounded, so a lesson that never points at the control cannot hang the run; after 400
        // frames the click goes to a path with nothing on it.
        for (int i = 0; i < 400 && !engine::UIDriver::Find(path); ++i) Step();
        Click(path);
        // One more frame lets the waiting lesson notice the click before the test changes anything
        // else.
        Step();
    }

    Inventory* m_Inv = nullptr;
    StageInfo* m_Stage = nullptr;
    // Dangles once an exit click has destroyed the overlay; from then on tests look the overlay up
    // by path instead.
    UITutorBattleScene* m_Tutor = nullptr;
    UIBattleQuickUpgradeSlot* m_Slot = nullptr;
    engine::Button* m_UnitUp = nullptr;
    engine::Button* m_WeaponUp = nullptr;
};

// Runs one checker per row and compares two results, the overlay's active state and the lesson
// name. No frame is stepped, so this covers the decision to start and not the steps that follow.
TEST_F(UITutorBattleSceneTest, EachCheckerStartsItsLessonOnlyForItsStageTypeAndFlags) {
    using Check = void (UITutorBattleScene::*)();
    struct Case {
        const char* name;
        // A member pointer lets the same loop drive each of the checkers.
        Check check;
        StageType type;
        std::vector<TL> flags;  // set before the check
        // Used by the friend challenge rows too, since the loop gives both forced-stage fields the
        // same object.
        bool ladderStage;       // the battle stage is the ladder-intro stage
        const char* lesson;     // started, or null
    };
    const Case cases[] = {
        {"basic, new player", &UITutorBattleScene::CheckBasicTutorial, StageType::Normal, {}, false, "TutorBasicControl"},
        {"basic, done", &UITutorBattleScene::CheckBasicTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, false, nullptr},
        {"basic, boss stage", &UITutorBattleScene::CheckBasicTutorial, StageType::BossChallenge, {}, false, nullptr},
        {"partner", &UITutorBattleScene::CheckPartnerTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, false, "ChangePartner"},
        {"partner, new player", &UITutorBattleScene::CheckPartnerTutorial, StageType::Normal, {}, false, nullptr},
        {"partner, done", &UITutorBattleScene::CheckPartnerTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME, TL::CHANGE_MEMBER}, false, nullptr},
        {"partner, constellation", &UITutorBattleScene::CheckPartnerTutorial, StageType::StarChallenge, {TL::FIRST_ENTER_GAME}, false, nullptr},
        {"constellation", &UITutorBattleScene::CheckConstellationChallengeTutorial, StageType::StarChallenge, {TL::FIRST_ENTER_GAME}, false, "TutorConstellationChallenge"},
        {"constellation, new player", &UITutorBattleScene::CheckConstellationChallengeTutorial, StageType::StarChallenge, {}, false, nullptr},
        {"constellation, normal", &UITutorBattleScene::CheckConstellationChallengeTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, false, nullptr},
        {"world boss", &UITutorBattleScene::CheckWorldBossTutorial, StageType::WorldBossChallenge, {}, false, "TutorWorldBoss"},
        {"world boss, done", &UITutorBattleScene::CheckWorldBossTutorial, StageType::WorldBossChallenge, {TL::FIRST_ENTER_WORLD_BOSS}, false, nullptr},
        {"world boss, normal", &UITutorBattleScene::CheckWorldBossTutorial, StageType::Normal, {}, false, nullptr},
        {"upgrade", &UITutorBattleScene::CheckUpgradeTutorial, StageType::Normal, {}, false, "TutorUpgradeCharLevel"},
        {"upgrade, world boss", &UITutorBattleScene::CheckUpgradeTutorial, StageType::WorldBossChallenge, {}, false, nullptr},
        {"helper", &UITutorBattleScene::CheckHelperTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, false, "ShowHelperHints"},
        {"helper, done", &UITutorBattleScene::CheckHelperTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME, TL::HELPER_HINTS}, false, nullptr},
        {"ladder", &UITutorBattleScene::CheckLadderTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, true, "TutorForceLadder"},
        {"ladder, other stage", &UITutorBattleScene::CheckLadderTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, false, nullptr},
        {"ladder, done", &UITutorBattleScene::CheckLadderTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME, TL::LADDER_PRE_TUTOR}, true, nullptr},
        {"friend", &UITutorBattleScene::CheckFriendChallengeTutorial, StageType::Normal, {TL::FIRST_ENTER_GAME}, true, "TutorForceFriendChallenge"},
        {"friend, new player", &UITutorBattleScene::CheckFriendChallengeTutorial, StageType::Normal, {}, true, nullptr},
    };
    // A separate object from the battle's own stage, so a row that matches can only do so by stage
    // id and not by pointer.
    StageInfo* forced = m_Stage->gameObject()->AddComponent<StageInfo>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one overlay. Without this reset a row that expects no lesson would still
        // see the name and active state left by the row before it.
        m_Tutor->StopAllRoutines();
        m_Tutor->gameObject()->SetActive(false);
        m_Tutor->m_LessonName.clear();
        std::fill(m_Inv->tutorFlags.begin(), m_Inv->tutorFlags.end(), 0);
        for (TL f : c.flags) Flag(f);
        m_Stage->stageType = c.type;
        // Chapter 65 belongs to flag 19, which the reset above has just cleared, so the
        // constellation row meets a hint not yet seen.
        m_Stage->chapterStageNumber = 65;
        forced->stageId = c.ladderStage ? m_Stage->stageId : 9999;
        m_Tutor->m_ForceLadderStage = forced;
        m_Tutor->m_ForceFriendChallengeStage = forced;
        (m_Tutor->*c.check)();
        EXPECT_EQ(m_Tutor->gameObject()->activeSelf(), c.lesson != nullptr);
        EXPECT_EQ(m_Tutor->m_LessonName, c.lesson ? c.lesson : "");
    }
}

TEST_F(UITutorBattleSceneTest, TheUpgradeLessonStoresItsFlagInTheExitClickThatLeavesTheScene) {
    // The real exit leaves the battle: the overlay dies with the scene.
    m_Tutor->m_ExitGameBtn->onClick().AddListener(
        engine::Delegate<void()>([this] { engine::Object::Destroy(m_Tutor->gameObject()); }));
    // The lesson gives up on an empty slot, as the give-up test below shows, so a character has to
    // be in place before it starts.
    m_Slot->SetCharAttrib(std::make_shared<CharAttrib>());
    m_Inv->cash = 100000;
    m_Inv->IsDirty(false);
    m_Tutor->CheckUpgradeTutorial();
    Step();
    EXPECT_TRUE(*UITutorSystem::InTutorMode);
    // The lesson is already running and waits for this panel; showing it is what brings up the
    // Confirm copy.
    m_Tutor->m_WinningPanel->gameObject()->SetActive(true);
    ClickCopy("Confirm");
    m_Tutor->m_QuickUpgradePanel->gameObject()->SetActive(true);
    ClickCopy("UnitUp");
    ClickCopy("WeaponUp");
    EXPECT_FALSE(m_Tutor->m_EndingLowerBar->gameObject()->activeSelf());
    // Read just before the exit, so the check after it proves that the flag came with that click
    // and not with an earlier step.
    EXPECT_FALSE(IsSet(TL::FIRST_ENTER_GAME));
    // The listener destroys the overlay in this click and the lesson's routine goes with it.
    // Anything left for a later frame would be lost, so the flag and the end of tutor mode have to
    // be handled within the click.
    ClickCopy("Exit");
    Step(2);
    EXPECT_EQ(engine::UIDriver::Find("/Canvas/Tutor"), nullptr);
    EXPECT_TRUE(IsSet(TL::FIRST_ENTER_GAME));
    EXPECT_FALSE(*UITutorSystem::InTutorMode);
}

TEST_F(UITutorBattleSceneTest, TheHelperHintGrantsAndFlagsInTheNextStageClick) {
    // The hint is for players past their first battle.
    Flag(TL::FIRST_ENTER_GAME);
    m_Tutor->m_NextStageBtn->onClick().AddListener(
        engine::Delegate<void()>([this] { engine::Object::Destroy(m_Tutor->gameObject()); }));
    m_Tutor->CheckHelperTutorial();
    m_Tutor->m_QuickUpgradePanel->gameObject()->SetActive(true);
    // The background click only moves the lesson on once its text is up, so wait for the panel
    // first. The Next copy comes after that click.
    for (int i = 0; i < 200 && !m_Tutor->m_DetailPanel->gameObject()->activeSelf(); ++i) Step();
    Click("/Canvas/Tutor/Background");
    ClickCopy("Next");
    Step(2);
    EXPECT_TRUE(IsSet(TL::HELPER_HINTS));
    EXPECT_FALSE(*UITutorSystem::InTutorMode);
}

// Each row breaks one condition and keeps the other: no character with the button on, then a
// character with the button off. The flag must stay clear in both.
TEST_F(UITutorBattleSceneTest, TheUpgradeLessonGivesUpUnflaggedWithoutAnAffordableUpgrade) {
    struct Case {
        const char* name;
        bool withChar;
        bool interactable;
    };
    const Case cases[] = {{"empty slot", false, true}, {"button off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_Tutor) m_Tutor = MakeBattleOverlay();
        m_Slot->SetCharAttrib(c.withChar ? std::make_shared<CharAttrib>() : nullptr);
        m_UnitUp->SetInteractable(c.interactable);
        m_Tutor->CheckUpgradeTutorial();
        m_Tutor->m_WinningPanel->gameObject()->SetActive(true);
        ClickCopy("Confirm");
        m_Tutor->m_QuickUpgradePanel->gameObject()->SetActive(true);
        // The decision falls only after the quick upgrade panel opens, which is why the Confirm
        // step still plays in both rows.
        Step(3);
        EXPECT_EQ(engine::UIDriver::Find("/Canvas/Tutor"), nullptr);
        EXPECT_FALSE(IsSet(TL::FIRST_ENTER_GAME));
        EXPECT_FALSE(*UITutorSystem::InTutorMode);
        // A fresh screen for the next case.
        engine::Object::DestroyImmediate(m_Screen);
        m_Screen = MakeRect("Screen", m_Canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        m_Tutor = nullptr;
        // Has to follow the new screen, which it hangs its panels under. It also renews m_Slot,
        // m_UnitUp and m_WeaponUp, which pointed into the destroyed one.
        m_Tutor = MakeBattleOverlay();
    }
}

TEST_F(UITutorBattleSceneTest, ALadderEventAlreadyThereSetsBothFlagsAndShowsNothing) {
    Flag(TL::FIRST_ENTER_GAME);
    m_Inv->ladderEventId = 3;
    m_Tutor->m_ForceLadderStage = m_Stage;
    // Cleared here so that the mark checked below can only come from the checker.
    m_Inv->IsDirty(false);
    m_Tutor->CheckLadderTutorial();
    EXPECT_TRUE(m_Inv->IsDirty());  // stored with the flags, before the next save
    // A frame passes before the remaining checks, so a lesson started by mistake would have time
    // to show itself.
    Step();
    EXPECT_TRUE(IsSet(TL::LADDER_PRE_TUTOR));
    EXPECT_TRUE(IsSet(TL::LADDER_TUTOR));
    EXPECT_FALSE(m_Tutor->gameObject()->activeSelf());
    EXPECT_FALSE(*UITutorSystem::InTutorMode);
    EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
}

TEST_F(UITutorBattleSceneTest, ConstellationHintStopsTheGameAndStoresTheStageFlag) {
    struct Case {
        int32_t chapter;
        // In each row the flag is the chapter number minus 46: 65 gives 19, 76 gives 30 and 70
        // gives 24.
        int32_t flag;
        bool already;  // the flag set before
    };
    const Case cases[] = {{65, 19, false}, {76, 30, false}, {70, 24, true}};
    Flag(TL::FIRST_ENTER_GAME);
    m_Stage->stageType = StageType::StarChallenge;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        m_Inv->tutorFlags[size_t(c.flag)] = c.already ? 1 : 0;
        m_Stage->chapterStageNumber = c.chapter;
        m_Tutor->CheckConstellationChallengeTutorial();
        // Ends on whichever comes first: the hint stops time, the overlay closes without a hint,
        // or the frames run out.
        for (int i = 0; i < 400 && engine::Time::timeScale() > 0 && m_Tutor->gameObject()->activeSelf(); ++i) Step();
        if (c.already) {
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // 0 and back in one frame
            EXPECT_FALSE(m_Tutor->gameObject()->activeSelf());
            EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
            continue;
        }
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        Step(5);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // nothing but the click ends it
        EXPECT_TRUE(m_Tutor->m_CardGraphicUI->gameObject()->activeSelf());
        Click("/Canvas/Tutor/Background");
        Step(2);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(m_Inv->tutorFlags[size_t(c.flag)] != 0);
        // The next row uses the same overlay, so the click must leave it switched off with the
        // card hidden.
        EXPECT_FALSE(m_Tutor->gameObject()->activeSelf());
        EXPECT_FALSE(m_Tutor->m_CardGraphicUI->gameObject()->activeSelf());
        EXPECT_FALSE(*UITutorSystem::InTutorMode);
    }
}

TEST_F(UITutorBattleSceneTest, AChapterNumberBeyondTheFlagsSkipsTheHintWithOneWarning) {
    // Captures from before the checker runs, so no warning can slip past the count.
    engine::LogCapture log;
    Flag(TL::FIRST_ENTER_GAME);
    m_Stage->stageType = StageType::StarChallenge;
    m_Stage->chapterStageNumber = 90;  // flag 44
    m_Tutor->CheckConstellationChallengeTutorial();
    // No click is made here; the overlay has to close by itself.
    for (int i = 0; i < 400 && m_Tutor->gameObject()->activeSelf(); ++i) Step();
    EXPECT_FALSE(m_Tutor->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Exactly one, which rules out a lesson that repeats the warning each frame while it waits.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "flag 44"), 1);
}

}  // namespace
}  // namespace tutor_test
