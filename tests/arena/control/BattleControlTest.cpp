/*
 * Drives the player's own control in a small battle scene built by hand and checks what it sends
 * and shows. The stick and button handlers store the input, StepControl turns it into a snapshot
 * and any pending request, and the tests read these back from the send queue. SetUp leaves the
 * room without members, so the control's start-up waits; Start adds the own member and an enemy,
 * then runs frames until the control holds its unit. Other tests call the level-up, health and
 * buff handlers directly and look at the panel, the popup and the button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arena/control/BattleControl.h"
#include "arena/data/BulletInfo.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/hud/hud/SkillButton.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "realtime/net/NetCommandId.h"
#include "tests/arena/control/BattleControlFixture.h"

namespace {

using engine::Vector2;
using Zestrun::ActionEnum;
using Zestrun::BattleControl;
using Zestrun::DummyUnit;
using Id = Zestrun::NetCommandId;
constexpr uint16_t Cmd(Id id) { return static_cast<uint16_t>(id); }

// The battle scene as far as the control needs it: the replica with the
// own member 7, the camera rig, the upgrade panel, its hint animation,
// the low-HP warning, the info popup and the transform button.
class BattleControlTest : public ::testing::Test, protected arena_control::ControlFixture {
protected:
    // Makes no members, which the start-up test relies on: its control must find no unit yet.
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        engine::GameObject* pivot = engine::GameObject::Create("CameraPivot");
        engine::GameObject* main = engine::GameObject::Create("Main Camera", pivot->transform());
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        auto* rig = pivot->AddComponent<Zestrun::BattleCameraController>();
        rig->m_CameraPivot = engine::Ref<engine::Transform>(pivot->transform());
        rig->m_MainCamera = engine::Ref<engine::Transform>(main->transform());
        control = engine::GameObject::Create("Control")->AddComponent<BattleControl>();
        control->m_UpgradePanel = engine::Ref<engine::GameObject>(engine::GameObject::Create("UpgradePanel"));
        control->m_UpgradeAnimation = engine::Ref<engine::GameObject>(engine::GameObject::Create("UpgradeAnim"));
        control->m_LowHPWarn = engine::Ref<engine::GameObject>(engine::GameObject::Create("LowHP"));
        popup = engine::GameObject::Create("SkillInfo")->AddComponent<Zestrun::UISkillInfoPopup>();
        control->m_SkillInfoPopup = engine::Ref<Zestrun::UISkillInfoPopup>(popup);
        button = engine::GameObject::Create<engine::RectTransform>("Transform")->AddComponent<Zestrun::SkillButton>();
        control->m_TransformBtn = engine::Ref<Zestrun::SkillButton>(button);
    }
    // Runs the start-up with the own member (and an enemy 8 at x) present.
    void Start(float enemyX = 20) {
        room->InstantiateDummuUnit(arena_control::Member(7, 0, 0));
        room->InstantiateDummuUnit(arena_control::Member(8, enemyX, 0));
        own = room->UnitOf(7);
        ASSERT_NE(own, nullptr);
        // The start-up runs inside the frames, so the wait is a loop; five frames is the limit.
        for (int i = 0; i < 5 && !control->m_PlayerDummy; ++i) Frame();
        ASSERT_EQ(control->m_PlayerDummy.Get(), own);
        // Long reach, so auto-aim's aiming covers the cases' distances.
        auto gun = std::make_shared<Zestrun::BulletInfo>(*own->CurrentGunBulletInfo);
        // Set on a copy, so the bullet info the unit held before keeps its own range for anyone
        // else who holds it.
        gun->m_BulletRange = 20;
        own->CurrentGunBulletInfo = gun;
        // Removes the start-up's own messages, such as the ready report, so that Step can expect
        // exactly one frame.
        TakeSent();
    }
    // One step of the control from a fresh reference, so it always sends.
    Pb::CmdUnitSnapShot Step(uint16_t& id) {
        control->m_LastSnapShot.reset();
        control->StepControl();
        const auto sent = TakeSent();
        EXPECT_EQ(sent.size(), 1u);
        // EXPECT does not stop the test, so this keeps sent[0] off an empty list; `id` then keeps
        // the caller's value.
        if (sent.empty()) return {};
        id = sent[0].id;
        return sent[0].As<Pb::CmdUnitSnapShot>();
    }

    BattleControl* control = nullptr;
    Zestrun::UISkillInfoPopup* popup = nullptr;
    Zestrun::SkillButton* button = nullptr;
    DummyUnit* own = nullptr;
};

TEST_F(BattleControlTest, StartUpWaitsForTheOwnMemberThenSendsReadyOnce) {
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "BattleControl Init"), 1);
    EXPECT_FALSE(log.Contains("BattleControl Init Finished"));
    EXPECT_TRUE(room->IsGameStart());
    for (const auto& f : TakeSent()) EXPECT_NE(f.id, Cmd(Id::SYS_PLAYER_MOVE)) << "no unit, no snapshot";
    // The member arrives late; a single frame must be enough for the waiting start-up to go on.
    room->InstantiateDummuUnit(arena_control::Member(7, 0, 0));
    Frame();
    EXPECT_TRUE(log.Contains("BattleControl Init Finished"));
    EXPECT_TRUE(room->UnitOf(7)->IsLocal);
    auto sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].id, Cmd(Id::SYS_PLAYER_ROOM_READY));
    EXPECT_EQ(sent[0].As<Pb::CmdReadyLoading>().progress(), 100u);
    EXPECT_FALSE(control->m_UpgradePanel->activeSelf());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(log.Contains("Finish Cache Bullet"));
}

TEST_F(BattleControlTest, SticksButtonsAndAutoAimDecideFacingAndFiring) {
    Start();
    struct Case {
        const char* name;
        float enemyX;
        Vector2 move, face;
        bool attackHeld, autoAim;
        uint16_t id;
        ActionEnum state;
        float faceX, faceZ;  // expected world face vector
    };
    // The cases share one control and run in order. The stick fires at 0.4 but not at 0.3, and 0.4
    // still gives a face vector of length 1. The held button has no direction of its own, so it
    // keeps the +x of the case before. Auto-aim turns to the enemy at 11.4; at 11.6 it still
    // fires, but along the walk, and the standing case keeps the +z of the walking one. Moving a
    // case can change what the next one gets.
    const Case cases[] = {
        {"attack stick at 0.3", 20, {0, 0}, {0.3f, 0}, false, false, Cmd(Id::SYS_PLAYER_MOVE), ActionEnum::IDLE, 0, 0},
        {"attack stick at 0.4", 20, {0, 0}, {0.4f, 0}, false, false, Cmd(Id::SYS_PLAYER_BULLET_SHOT),
         ActionEnum::MELEE_ATTACK, 1, 0},
        {"attack held, stick released: the last direction", 20, {0, 0}, {0, 0}, true, false,
         Cmd(Id::SYS_PLAYER_BULLET_SHOT), ActionEnum::MELEE_ATTACK, 1, 0},
        {"walking", 20, {0, 1}, {0, 0}, false, false, Cmd(Id::SYS_PLAYER_MOVE), ActionEnum::WALK, 0, 0},
        {"auto-aim, enemy at 11.4", -11.4f, {0, 1}, {0, 0}, false, true, Cmd(Id::SYS_PLAYER_BULLET_SHOT),
         ActionEnum::MELEE_ATTACK, -1, 0},
        {"auto-aim, enemy at 11.6, walking", -11.6f, {0, 1}, {0, 0}, false, true, Cmd(Id::SYS_PLAYER_BULLET_SHOT),
         ActionEnum::MELEE_ATTACK, 0, 1},
        {"auto-aim, enemy at 11.6, standing", -11.6f, {0, 0}, {0, 0}, false, true, Cmd(Id::SYS_PLAYER_BULLET_SHOT),
         ActionEnum::MELEE_ATTACK, 0, 1},
    };
    for (const Case& c : cases) {
        room->UnitOf(8)->transform()->SetPosition(engine::Vector3(c.enemyX, 0, 0));
        own->m_LastStateEndTime = 0;  // every state of the last case expired
        control->OnAutoAimBtnPressed(c.autoAim);  // a release clears the aim: first
        control->OnMoveJoystickValueChanged(c.move);
        control->OnAttackJoystickValueChanged(c.face);
        control->OnAttackBtnPressed(c.attackHeld);
        uint16_t id = 0;
        const auto s = Step(id);
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(s.curstate(), static_cast<uint32_t>(c.state)) << c.name;
        EXPECT_NEAR(s.transformattrib().facevecx(), c.faceX, 1e-3f) << c.name;
        EXPECT_NEAR(s.transformattrib().facevecz(), c.faceZ, 1e-3f) << c.name;
        // Firing does not stop the walk: the auto-aim cases with the stick at (0, 1) report
        // MELEE_ATTACK and still a move of 1.
        EXPECT_NEAR(s.movevecz(), c.state == ActionEnum::WALK ? 1.0f : c.move.y, 1e-3f) << c.name;
        EXPECT_EQ(s.playerindex(), 7u);
        EXPECT_TRUE(DummyUnit::IsFinite(s)) << c.name;
    }
    control->OnAutoAimBtnPressed(false);
    EXPECT_EQ(control->m_FaceVector, Vector2(0, 0)) << "releasing auto-aim clears the aim";
}

TEST_F(BattleControlTest, NoSnapshotDuringAHitReactionAndNoTransformRequestWhileTransformed) {
    Start();
    own->ApplyPendingAction(0, 0, 0, 0, ActionEnum::BEING_HIT, 0);
    control->OnMoveJoystickValueChanged({1, 0});
    // With no reference to compare with, the silence cannot come from an on-track check, only from
    // the hit reaction.
    control->m_LastSnapShot.reset();
    control->StepControl();
    EXPECT_TRUE(TakeSent().empty());
    own->m_LastStateEndTime = 0;

    for (int transformed : {1, 0}) {
        own->m_Modifiers[4] = transformed;
        control->OnTransformBtnPressed(true);
        control->m_LastSnapShot.reset();
        control->StepControl();
        const auto sent = TakeSent();
        // Transformed, the step sends just the movement snapshot; otherwise there are two frames
        // and the transform request comes last.
        EXPECT_EQ(sent.size(), transformed ? 1u : 2u);
        EXPECT_EQ(sent.back().id, transformed ? Cmd(Id::SYS_PLAYER_MOVE) : Cmd(Id::SYS_PLAYER_TRANSFORM));
        // The press is used up either way, so a refused one does not fire later when the
        // transformation ends.
        EXPECT_FALSE(control->m_TryTransform);
    }
}

TEST_F(BattleControlTest, LowHPWarningAndTheLevelUpOfferAndChoice) {
    Start();
    struct HP {
        uint32_t cur;
        bool warn;
    };
    // The warning's edge lies between 33 and 34 of 100; the last value shows that it comes back
    // after going off.
    for (const HP h : {HP{30, true}, HP{34, false}, HP{33, true}}) {
        own->m_UnitAttrib->set_curhp(h.cur);
        control->UnitAttribChanged();
        EXPECT_EQ(control->m_LowHPWarn->activeSelf(), h.warn) << h.cur << " of 100";
    }
    own->m_UnitAttrib->set_curhp(100);
    own->m_UnitAttrib->set_skillpoint(1);

    // The three numbers are the types offered for choices 1 to 3, so choice 2 stands for type 9.
    control->GenerateLevelUpPanel(4, 9, 2);
    EXPECT_TRUE(control->m_UpgradePanel->activeSelf());
    control->LevelUpgrade(2);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, Cmd(Id::SYS_PLAYER_UPGRADE_LEVEL));
    // The message carries the choice, 2, and not the type, 9, which is what the popup shows.
    EXPECT_EQ(sent[0].As<Pb::CmdLevelUpgrade>().upgradetypeindex(), 2u);
    EXPECT_FALSE(control->m_UpgradePanel->activeSelf());
    EXPECT_EQ(popup->ShownType(), 9u);

    // The skill point is not set again here, so sending the choice above did not spend it on this
    // side.
    control->GenerateLevelUpPanel(5, 6, 7);
    control->LevelUpgrade(4);  // outside the offer: sent, panel hidden, no description
    EXPECT_EQ(TakeSent().size(), 1u);
    EXPECT_FALSE(control->m_UpgradePanel->activeSelf());
    EXPECT_EQ(popup->ShownType(), 9u);

    control->GenerateLevelUpPanel(5, 6, 7);
    control->GenerateLevelUpPanel(0, 0, 0);
    EXPECT_FALSE(control->m_UpgradePanel->activeSelf()) << "three zeros close the panel";

    // Each pass breaks one condition: first no health with a point to spend, then full health
    // without a point.
    for (uint32_t hp : {0u, 100u}) {
        own->m_UnitAttrib->set_curhp(hp);
        own->m_UnitAttrib->set_skillpoint(hp ? 0 : 1);
        control->LevelUpgrade(1);
        EXPECT_TRUE(TakeSent().empty()) << "dead or without a skill point";
    }
}

TEST_F(BattleControlTest, TheHintAnimationShowsAfterFiveSecondsOnlyBelowLevelTen) {
    Start();
    for (uint32_t level : {3u, 10u}) {
        own->m_UnitAttrib->set_level(level);
        control->GenerateLevelUpPanel(1, 2, 3);
        for (int i = 0; i < 240; ++i) Frame();  // 4.8 s
        EXPECT_FALSE(control->m_UpgradeAnimation->activeSelf()) << level;
        // Twenty more at 0.02 s make 5.2 s, past the five-second mark.
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(control->m_UpgradeAnimation->activeSelf(), level < 10) << level;
        // Ends this offer so the next level gets a fresh wait; the second pass expects the hint to
        // be gone at 4.8 s.
        control->GenerateLevelUpPanel(0, 0, 0);
    }
}

TEST_F(BattleControlTest, ATransformBuffStartsTheButtonsCoolDownAndReadinessStopsIt) {
    Start();
    auto buff = std::make_shared<Pb::AddBuff>();
    buff->set_buffindex(3);
    buff->set_effecttype(4);
    // The handler receives only the index, so the buff must already be in the map when it is
    // called.
    own->m_Buffs[3] = buff;
    ASSERT_TRUE(own->m_CharInfo);
    control->OnPlayerBuffChanged(3);
    // Compared with the character's own content value, so the check also holds for one with no
    // cool-down.
    EXPECT_EQ(button->IsCoolingDown(), own->m_CharInfo->m_TransformCoolDown > 0);
    EXPECT_FLOAT_EQ(button->Remaining(), static_cast<float>(own->m_CharInfo->m_TransformCoolDown));
    control->OnPlayerReady();
    EXPECT_FALSE(button->IsCoolingDown());
    button->StartCoolDown(1, 2);
    // Sixty frames are 1.2 s of game time, enough for this cool-down to end.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(button->IsCoolingDown()) << "the cool-down runs out with the game time";
}

TEST_F(BattleControlTest, AHeldButtonPressesOnceAndReleasesOnPointerUpOrWhenDisabled) {
    Start();
    button->OnPressed.AddListener([&] { control->OnTransformBtnPressed(true); });
    std::vector<bool> seen;
    button->OnPressed.AddListener([&] { seen.push_back(true); });
    button->OnReleased.AddListener([&] { seen.push_back(false); });
    engine::PointerEventData data;
    button->OnPointerDown(data);
    button->OnPointerDown(data);  // a second finger on a held button
    EXPECT_TRUE(control->m_TryTransform);
    button->OnPointerUp(data);
    button->OnPointerUp(data);
    button->OnPointerDown(data);
    // Disabling a held button releases it, so its listeners do not stay stuck in the pressed
    // state.
    button->SetEnabled(false);
    button->OnPointerDown(data);  // disabled: no press
    // Seven calls leave four entries: the second down, the second up and the down after disabling
    // add nothing, and each press has its release.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
