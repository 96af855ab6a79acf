// The skill buttons and the skill panel in a running battle: cool-downs and
// MP as the buttons show them, presses through the raycaster and the input
// module reaching the input hub, the buttons following the controlled
// character, and the super-transform countdown.
#include "campaign/battle/UISceneBattle.h"
#include "campaign/hud/SkillIconInfo.h"
#include "combat/player/UnitPlayer.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIText.h"
#include "tests/campaign/hud/HudFixture.h"

namespace campaign_test {
namespace {

using engine::UIDriver;

// Most tests here need one leader with one skill and take OneSkillBattle, which fills m_Skill and
// m_Stats. Those with more heroes or skills build their own party and leave both null.
class SkillPanel : public HudFixture {
protected:
    // A battle whose leader has one skill costing `mp` MP with that cool-down.
    BattleLogicController* OneSkillBattle(int mp = 0, float coolDown = 10) {
        m_Skill = Skill("Slash", {{mp, coolDown}});
        BattleLogicController* d = StartHud({Hero(3101, {m_Skill})});
        if (d) m_Stats = dynamic_cast<CharAttribCPN*>(d->m_ControlUnit->stats());
        return d;
    }
    // Raises the event by hand, so a test can pick a cool-down other than the one in the skill's
    // record.
    void UseSkill(SkillInfo* skill, float coolDown) { m_Stats->skillUsedEvent.Invoke(skill, coolDown); }
    // Looks at the whole hierarchy, so a widget under a hidden parent counts as hidden too.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeInHierarchy(); }

    SkillInfo* m_Skill = nullptr;
    CharAttribCPN* m_Stats = nullptr;
};

// The cool-down and the MP disable the button separately. MP stays at 0 against a cost of 30, so
// the end of the cool-down alone must not enable it.
TEST_F(SkillPanel, ACoolingButtonShowsTheSecondsAndTheOverlayThenEnablesOnlyWithTheMP) {
    ASSERT_NE(OneSkillBattle(30), nullptr);
    ASSERT_NE(m_Stats, nullptr);
    SkillButton* b = Button("Skill1");
    m_Stats->SetCurMp(0);
    struct Row {
        float coolDown;
        const char* label;
        float fill;
    };
    // The label shows the whole seconds plus one: exactly 2 s shows 3.
    const Row rows[] = {{4.5f, "5", 1.0f}, {2.0f, "3", 1.0f}, {0.3f, "1", 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.coolDown);
        // Each use replaces the cool-down still running from the row before, a shorter one
        // included.
        UseSkill(m_Skill, r.coolDown);
        EXPECT_FALSE(b->interactable());
        EXPECT_TRUE(Shown(b->m_LbCDText.Get()));
        EXPECT_EQ(b->m_LbCDText->text(), r.label);
        EXPECT_TRUE(Shown(b->m_ImgCDLayer.Get()));
        // The overlay is full for each length, so it is measured against the cool-down the event
        // brought and not the 10 s of the skill's record.
        EXPECT_FLOAT_EQ(b->m_ImgCDLayer->fillAmount(), r.fill);
    }
    // 0.2 s of 0.3 s are left, a fill of about 0.67. The tolerance of 0.05 stands for 0.015 s.
    GameSeconds(0.1f);
    EXPECT_NEAR(b->m_ImgCDLayer->fillAmount(), 0.2f / 0.3f, 0.05f);
    // 0.4 s in all, past the 0.3 s cool-down.
    GameSeconds(0.3f);
    // Time up, short of MP: no label, no overlay, still disabled.
    EXPECT_FLOAT_EQ(b->m_CurrentCD(), 0);
    EXPECT_FALSE(Shown(b->m_LbCDText.Get()));
    EXPECT_FALSE(Shown(b->m_ImgCDLayer.Get()));
    EXPECT_FALSE(b->interactable());
    // The same state as the UI driver sees it, which is what a click goes by.
    EXPECT_FALSE(UIDriver::Read(PathOf("Skill1")).interactable);
}

// The cost is inclusive: 29 MP is short of 30, and 30 is enough.
TEST_F(SkillPanel, MPReachingTheCostEnablesTheButtonOnTheNextFrame) {
    ASSERT_NE(OneSkillBattle(30), nullptr);
    SkillButton* b = Button("Skill1");
    m_Stats->SetCurMp(29);
    Frames(1);
    EXPECT_FALSE(b->interactable());
    // Too little MP disables the button but draws no cool-down overlay.
    EXPECT_FALSE(Shown(b->m_ImgCDLayer.Get()));
    m_Stats->SetCurMp(30);
    EXPECT_FALSE(b->interactable());  // stored, not yet applied
    Frames(1);
    EXPECT_TRUE(b->interactable());
    // The button must also go back, so the MP is compared again after it was once enough.
    m_Stats->SetCurMp(29);
    Frames(1);
    EXPECT_FALSE(b->interactable());
}

TEST_F(SkillPanel, APressAndAReleaseReachTheHubOnceEachAndADisabledButtonRaisesNothing) {
    ASSERT_NE(OneSkillBattle(), nullptr);
    std::vector<bool> seen;
    auto* hub = engine::GameObject::Find("/BattleUI")->GetComponent<UISceneBattle>();
    // Kept in a variable because Remove at the end takes the same handler. It writes to the local
    // vector, so it must not stay on the hub after the test.
    engine::Event<bool>::Handler record = [&](bool on) { seen.push_back(on); };
    hub->skillOneButtonPressedEvent.Add(record);
    // The button takes up its enabled state in a frame, and the click needs it enabled.
    Frames(1);
    ASSERT_TRUE(Button("Skill1")->interactable());
    EXPECT_TRUE(UIDriver::Click(PathOf("Skill1")).ok);
    // True is the press and false the release, one of each for a click.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    seen.clear();
    // Starting the cool-down disables the button at once, so the second click must not reach the
    // hub.
    UseSkill(m_Skill, 5);
    UIDriver::Click(PathOf("Skill1"));
    EXPECT_TRUE(seen.empty());
    hub->skillOneButtonPressedEvent.Remove(record);
}

// Here the event is not raised by hand: the held press goes through the hub to the unit, whose own
// use of the skill starts the 0.3 s cool-down.
TEST_F(SkillPanel, AHeldButtonThatStartsCoolingReleasesAndStaysReleased) {
    ASSERT_NE(OneSkillBattle(0, 0.3f), nullptr);
    std::vector<bool> seen;
    auto* hub = engine::GameObject::Find("/BattleUI")->GetComponent<UISceneBattle>();
    engine::Event<bool>::Handler record = [&](bool on) { seen.push_back(on); };
    hub->skillOneButtonPressedEvent.Add(record);
    Frames(1);
    const engine::Vector2 at = UIDriver::ScreenRect(UIDriver::Find(PathOf("Skill1"))).center();
    engine::InputDriver::MoveMouse(at);
    // Pressed without a release, unlike UIDriver::Click, so the pointer stays down across the
    // cool-down.
    engine::InputDriver::PressMouseButton(0);
    // The press reaches the unit, which uses the skill: its cool-down
    // starts under the held pointer and the button lets go.
    for (int i = 0; i < 120 && seen.size() < 2; ++i) Frames(1);
    ASSERT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_GT(Button("Skill1")->m_CurrentCD(), 0);
    // The button is enabled again with the pointer still on it. Were the hold taken up again, a
    // third entry would appear and the skill would repeat by itself.
    GameSeconds(0.5f);  // the cool-down ends, the pointer still down
    EXPECT_TRUE(Button("Skill1")->interactable());
    engine::InputDriver::ReleaseMouseButton(0);
    // Lifting the pointer must not send a second release either.
    Frames(3);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    hub->skillOneButtonPressedEvent.Remove(record);
}

TEST_F(SkillPanel, AHeldButtonThatIsHiddenReleasesAndTheLiftedFingerRaisesNothingMore) {
    // A member switch hides a skill button the new member has no skill
    // for; a finger on it must not leave the hub holding that skill. The
    // unit's controller is off, so the press starts no cool-down that
    // would release the button first.
    BattleLogicController* d = OneSkillBattle();
    ASSERT_NE(d, nullptr);
    d->m_ControlUnit->gameObject()->GetComponent<UnitPlayer>()->SetEnabled(false);
    std::vector<bool> seen;
    auto* hub = engine::GameObject::Find("/BattleUI")->GetComponent<UISceneBattle>();
    engine::Event<bool>::Handler record = [&](bool on) { seen.push_back(on); };
    hub->skillOneButtonPressedEvent.Add(record);
    Frames(1);
    SkillButton* b = Button("Skill1");
    ASSERT_TRUE(b->interactable());
    const engine::Vector2 at = UIDriver::ScreenRect(UIDriver::Find(PathOf("Skill1"))).center();
    engine::InputDriver::MoveMouse(at);
    engine::InputDriver::PressMouseButton(0);
    // Input takes effect in a later frame, so this waits for the press, at most 10 frames.
    for (int i = 0; i < 10 && seen.empty(); ++i) Frames(1);
    ASSERT_EQ(seen, (std::vector<bool>{true}));
    b->gameObject()->SetActive(false);
    // No frame has passed since the button was hidden, so the release must come from the hiding
    // itself.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b->pressState());
    engine::InputDriver::ReleaseMouseButton(0);
    Frames(2);
    // Shown again after the finger has gone, the button must not bring the old press back.
    b->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b->pressState());
    hub->skillOneButtonPressedEvent.Remove(record);
}

TEST_F(SkillPanel, TheButtonsFollowTheControlledCharactersSkillsLevelsAndUnlocks) {
    SkillInfo* one = Skill("One", {{0, 8}});
    SkillInfo* locked = Skill("Locked", {{0, 8}});
    locked->NeedUnlockCharList = {m_Tinker->charInfoId};  // never owned here
    SkillInfo* two = Skill("Two", {{0, 6}});
    CharInfo* first = Hero(3101, {one, locked});
    CharInfo* second = Hero(3102, {two});
    BattleLogicController* d = StartHud({first, second});
    ASSERT_NE(d, nullptr);
    // The member switches and lookups below need both heroes in the team.
    ASSERT_EQ(d->m_PlayerTeam.units.size(), 2u);
    EXPECT_TRUE(Shown(Button("Skill1")));
    EXPECT_EQ(Button("Skill1")->skillInfo(), one);
    EXPECT_FALSE(Shown(Button("Skill2")));  // its unlock list names a character not owned
    // A locked skill still sits on its button; only the button is hidden. Code that reads
    // skillInfo() cannot take a value there to mean the skill is usable.
    EXPECT_EQ(Button("Skill2")->skillInfo(), locked);
    EXPECT_FALSE(Shown(Button("Skill3")));  // fewer skills than buttons
    // A cool-down running on the first member when control moves away and back.
    dynamic_cast<CharAttribCPN*>(Member(d, 0)->stats())->paySkillCost(0, one, 1);
    ASSERT_TRUE(d->SwitchControlPlayer(1));
    Frames(1);
    EXPECT_EQ(Button("Skill1")->skillInfo(), two);
    EXPECT_FALSE(Shown(Button("Skill2")));
    // The cool-down runs on while its owner is not controlled. Of 8 s, 2 pass here, so 6 are left
    // when control returns.
    GameSeconds(2);
    ASSERT_TRUE(d->SwitchControlPlayer(0, true));
    Frames(1);
    SkillButton* b = Button("Skill1");
    EXPECT_EQ(b->skillInfo(), one);
    // The total comes back along with the remainder; the overlay needs both for its 6/8.
    EXPECT_FLOAT_EQ(b->totalCD(), 8);
    EXPECT_NEAR(b->m_CurrentCD(), 6, 0.1);
    EXPECT_NEAR(b->m_ImgCDLayer->fillAmount(), 6.0f / 8.0f, 0.02f);
}

// Two ways to have no usable level record. A skill not yet learned is an ordinary state and logs
// nothing; a learned one without a record is a data error and is logged once, not at each refresh.
// Both buttons end with zeros and no overlay.
TEST_F(SkillPanel, ASkillNotYetLearnedHasNoCoolDownAndOneBeyondItsRecordsClearsItWithOneError) {
    SkillInfo* unlearned = Skill("Later", {{0, 8}});
    SkillInfo* bare = Skill("Bare", {});  // learned at level 1, without a level record
    CharInfo* hero = Hero(3101, {unlearned, bare});
    // Entry 0 belongs to "Later", the first skill given to the hero, and the required level keeps
    // it unlearned.
    hero->learnSkillPatterns[0]->reqCharLevel = 50;
    // Opened before the HUD starts, because the error is logged while the buttons are first
    // filled.
    engine::LogCapture log;
    BattleLogicController* d = StartHud({hero});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bare"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Later"), 0);
    for (const char* name : {"Skill1", "Skill2"}) {
        SCOPED_TRACE(name);
        SkillButton* b = Button(name);
        EXPECT_FLOAT_EQ(b->m_CurrentCD(), 0);
        EXPECT_FLOAT_EQ(b->totalCD(), 0);
        EXPECT_EQ(b->mpCost(), 0);
        EXPECT_FALSE(Shown(b->m_ImgCDLayer.Get()));
    }
}

TEST_F(SkillPanel, AFullPowerBarShowsTheSuperTransformWhoseUseCountsDownFromFiveOnceItRuns) {
    // Two level records, to go with the super-transform level 2 set below.
    SkillInfo* super = Skill("Super", {{0, 1}, {0, 1}});
    CharInfo* hero = Hero(3101, {Skill("One", {{0, 1}})});
    hero->alternateTransformSkill = super;
    m_Inv->battleStageInfo = nullptr;
    Stage(StageType::Normal);
    Own(hero, "z")->superTransformLevel = 2;
    Own(Hero(3102, {Skill("Two", {{0, 1}})}), "y");
    Party("z", "y");
    // The party is put together by hand above, since the level has to be set on the owned
    // character before the scene starts.
    BattleLogicController* d = StartHudScene();
    ASSERT_NE(d, nullptr);
    Unit* unit = d->m_ControlUnit.Get();
    auto* stats = dynamic_cast<CharAttribCPN*>(unit->stats());
    SkillButton* special = Button("TransformSpecial");
    EXPECT_EQ(special->skillInfo(), super);
    struct Row {
        int dashPt;
        bool full;
    };
    // One point below the maximum and the maximum itself. At 99 the bar is at 0.99 and the
    // ordinary transform button shows; at 100 the special one takes its place, and the labels
    // change with it.
    for (const Row& r : {Row{99, false}, Row{100, true}}) {
        SCOPED_TRACE(r.dashPt);
        stats->SetCurDashPt(r.dashPt);
        EXPECT_FLOAT_EQ(Panel()->m_TSPowerBar->fillAmount(), r.dashPt / 100.0f);
        EXPECT_EQ(Shown(special), r.full);
        EXPECT_EQ(Shown(Button("Transform")), !r.full);
        EXPECT_EQ(Panel()->m_TSMaxLabel->activeSelf(), r.full);
        EXPECT_EQ(Panel()->m_TSLabel->activeSelf(), !r.full);
    }
    // The use of the super skill swaps the button group for the countdown, but the seconds do not
    // run yet.
    stats->skillUsedEvent.Invoke(super, 1);
    Frames(3);
    EXPECT_FALSE(Panel()->m_NormalBtnGroup->activeSelf());
    EXPECT_TRUE(Panel()->m_TSCountDownGroup->activeSelf());
    EXPECT_EQ(Panel()->m_TSCountDownText->text(), "5");
    GameSeconds(1);  // not yet under way: the countdown waits
    EXPECT_EQ(Panel()->m_TSCountDownText->text(), "5");
    // The countdown runs while the unit holds this routine, so one that never ends keeps the
    // transform under way. The lambda captures nothing, which lets the routine outlive the
    // temporary closure it was called on.
    unit->transformBackgroundSkillCoroutine = unit->StartRoutine([]() -> engine::Routine {
        for (;;) co_yield nullptr;
    }());
    // 3.5 s are left and the text drops the fraction. It does not add one, as the label on a
    // cooling button does.
    GameSeconds(1.5f);
    EXPECT_EQ(Panel()->m_TSCountDownText->text(), "3");
    // 1.5 and 3.6 make 5.1 s, just past the end, and the normal buttons return.
    GameSeconds(3.6f);
    EXPECT_TRUE(Panel()->m_NormalBtnGroup->activeSelf());
    EXPECT_FALSE(Panel()->m_TSCountDownGroup->activeSelf());
    // A control change ends a running countdown.
    stats->skillUsedEvent.Invoke(super, 1);
    Frames(2);
    ASSERT_TRUE(Panel()->m_TSCountDownGroup->activeSelf());
    ASSERT_TRUE(d->SwitchControlPlayer(1));
    EXPECT_TRUE(Panel()->m_NormalBtnGroup->activeSelf());
    EXPECT_FALSE(Panel()->m_TSCountDownGroup->activeSelf());
    // The button must not keep the first member's skill after the switch.
    EXPECT_EQ(Button("TransformSpecial")->skillInfo(), nullptr);  // the second member has none
    // The first unit still holds its routine, so this second shows that the ended countdown does
    // not come back.
    GameSeconds(1);
    EXPECT_TRUE(Panel()->m_NormalBtnGroup->activeSelf());
}

// Each widget the panel and the button can do without is taken away after the HUD has started. The
// steps below then pass through the code that would touch them.
TEST_F(SkillPanel, MissingOptionalWidgetsAreSkippedAndTheButtonsStillWork) {
    SkillInfo* one = Skill("One", {{10, 2}});
    SkillInfo* two = Skill("Two", {{0, 2}});
    BattleLogicController* d = StartHud({Hero(3101, {one}), Hero(3102, {two})});
    ASSERT_NE(d, nullptr);
    UIUnitSkillPanel* panel = Panel();
    panel->m_TSBarGroup = nullptr;
    panel->m_TSPowerBar = nullptr;
    panel->m_TSLabel = nullptr;
    panel->m_TSMaxLabel = nullptr;
    panel->m_NormalBtnGroup = nullptr;
    panel->m_TSCountDownGroup = nullptr;
    panel->m_TSCountDownText = nullptr;
    panel->m_TransformSpecialButton = nullptr;
    // A null entry in the list itself, which any loop over the buttons has to step over.
    panel->m_SkillButton.push_back(nullptr);
    SkillButton* b = Button("Skill1");
    b->m_ImgCDLayer = nullptr;
    b->m_LbCDText = nullptr;
    b->m_SkillIconInfo = nullptr;
    // Switching away and back makes the panel fill its buttons again, now without the widgets.
    ASSERT_TRUE(d->SwitchControlPlayer(1));
    ASSERT_TRUE(d->SwitchControlPlayer(0, true));
    auto* stats = dynamic_cast<CharAttribCPN*>(d->m_ControlUnit->stats());
    // Exactly the cost of the first skill, so only the cool-down can hold the button back.
    stats->SetCurMp(10);
    // A full bar, to reach the special button and the maximum label that are gone.
    stats->SetCurDashPt(100);
    stats->skillUsedEvent.Invoke(one, 0.5f);
    EXPECT_FALSE(b->interactable());
    // Past the 0.5 s cool-down, so the button must count down even with no label or overlay to
    // draw.
    GameSeconds(0.6f);
    EXPECT_TRUE(b->interactable());
}

TEST_F(SkillPanel, TheButtonsFrameWorkCountsInTheHudSection) {
    ASSERT_NE(OneSkillBattle(), nullptr);
    // A cool-down of 5 s outlasts the ten measured frames, so the button has work in each of them.
    UseSkill(m_Skill, 5);
    engine::StepProfile::Reset();
    engine::StepProfile::SetEnabled(true);
    Frames(10);
    // The profile is global, so it is switched off again before the result is read.
    engine::StepProfile::SetEnabled(false);
    EXPECT_GT(engine::StepProfile::Seconds(engine::StepProfile::Hud), 0);
}

TEST_F(SkillPanel, TheIconTableGivesTheFirstRecordOfATypeAndTheButtonTakesItsPicture) {
    ASSERT_NE(OneSkillBattle(), nullptr);
    auto* icons = engine::GameObject::Find("/HUD/Icons")->GetComponent<SkillIconInfo>();
    engine::Sprite* laser = engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f});
    engine::Sprite* laser2 = engine::Sprite::Create(nullptr, {0, 0, 2, 2}, {0.5f, 0.5f});
    engine::Sprite* slash = engine::Sprite::Create(nullptr, {0, 0, 3, 3}, {0.5f, 0.5f});
    // Laser stands in the table twice, with different sprites, so the lookup must give the first
    // record and not the last.
    icons->m_SkillIconArray = {{SkillAttackType::Laser, laser}, {SkillAttackType::SlashAttack, slash},
                               {SkillAttackType::Laser, laser2}};
    struct Row {
        SkillAttackType type;
        engine::Sprite* icon;  // null: none
    };
    for (const Row& r : {Row{SkillAttackType::Laser, laser}, Row{SkillAttackType::SlashAttack, slash},
                         Row{SkillAttackType::PBAOE, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(r.type));
        const SkillIconInfo::SkillIconDisplayInfo* info = icons->GetInfoByType(r.type);
        // A type without a record gives a null info, which must be checked before the sprite is
        // read.
        EXPECT_EQ(info ? info->m_IconSprite.Get() : nullptr, r.icon);
    }
    SkillButton* b = Button("Skill1");
    m_Skill->skillAttackType = SkillAttackType::SlashAttack;
    // The picture is compared with no frame in between, so SetSkillInfo itself has to put it on
    // the button.
    b->SetSkillInfo(m_Skill, 1);
    EXPECT_EQ(b->image()->sprite(), slash);
    m_Skill->skillAttackType = SkillAttackType::PBAOE;  // no record: the picture stays
    b->SetSkillInfo(m_Skill, 1);
    EXPECT_EQ(b->image()->sprite(), slash);
}

}  // namespace
}  // namespace campaign_test
