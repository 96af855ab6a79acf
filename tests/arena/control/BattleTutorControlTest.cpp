/*
 * Runs the tutorial's control without a server and checks that it plays the server's part itself.
 * Its start routine makes unit 1; after that, stick input becomes snapshots in the room's action
 * queue, which the unit applies, and pickups, hits and level choices change the unit's attributes
 * at once. The same handlers move a lesson flow along, which runs in the frames and shows one
 * layer at a time. Tests either call handlers with no frame in between, to see one effect alone,
 * or run frames to let the flow react. The network queue stays empty except for the networked
 * level-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arena/control/BattleTutorControl.h"
#include "arena/control/TutorDestTrigger.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/MapObjects.h"
#include "arena/weapons/Pickups.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/UnitAttribEnum.h"
#include "realtime/net/NetCommandId.h"
#include "tests/arena/control/BattleControlFixture.h"

namespace {

using engine::Vector2;
using Zestrun::ActionEnum;
using Zestrun::BattleTutorControl;
using Zestrun::DummyUnit;

// The tutorial scene as far as the control needs it: the replica, the
// camera rig, the upgrade panel, nine layers, the info popup. The start
// routine runs in the first frames.
class BattleTutorControlTest : public ::testing::Test, protected arena_control::ControlFixture {
protected:
    // Adds no members, since the control's own start routine makes unit 1. That routine runs
    // inside the frames, so the scene has to be wired before the loop, and the unit can be fetched
    // only after it.
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        engine::GameObject* pivot = engine::GameObject::Create("CameraPivot");
        mainCamera = engine::GameObject::Create("Main Camera", pivot->transform());
        mainCamera->SetTag("MainCamera");
        mainCamera->AddComponent<engine::Camera>();
        outline = mainCamera->AddComponent<engine::OutlineEffect>();
        rig = pivot->AddComponent<Zestrun::BattleCameraController>();
        rig->m_TeamOutlineCamera = engine::Ref<engine::OutlineEffect>(outline);
        rig->m_CameraPivot = engine::Ref<engine::Transform>(pivot->transform());
        rig->m_MainCamera = engine::Ref<engine::Transform>(mainCamera->transform());
        control = engine::GameObject::Create("Tutor")->AddComponent<BattleTutorControl>();
        control->m_UpgradePanel = engine::Ref<engine::GameObject>(engine::GameObject::Create("UpgradePanel"));
        control->m_MoveControl = engine::Ref<engine::GameObject>(engine::GameObject::Create("MoveStick"));
        control->m_AttackControl = engine::Ref<engine::GameObject>(engine::GameObject::Create("AttackStick"));
        for (int i = 0; i < 9; ++i)
            control->m_TutorLayer.emplace_back(engine::GameObject::Create("Layer" + std::to_string(i)));
        popup = engine::GameObject::Create("SkillInfo")->AddComponent<Zestrun::UISkillInfoPopup>();
        control->m_SkillInfoPopup = engine::Ref<Zestrun::UISkillInfoPopup>(popup);
        for (int i = 0; i < 4 && !room->IsGameStart(); ++i) Frame();
        unit = room->UnitOf(1);
        ASSERT_NE(unit, nullptr);
        // Drops snapshots queued while starting, so a test sees only its own.
        room->m_UnitActionQueue.clear();
    }
    // Returns the live attributes: a set call changes the unit, while assigning the result to a
    // plain UnitAttrib takes a copy, which the tests use for before and after.
    Pb::UnitAttrib& Attrib() { return *unit->m_UnitAttrib; }
    Zestrun::Crystal* NewCrystal() {
        return engine::GameObject::Create("Crystal")->AddComponent<Zestrun::Crystal>();
    }
    Zestrun::ShootingTarget* NewTarget(uint32_t id) {
        auto* t = engine::GameObject::Create("Target" + std::to_string(id))->AddComponent<Zestrun::ShootingTarget>();
        t->EntityId = id;
        return t;
    }
    // One step of the control from a fresh reference; the snapshot it queued.
    Pb::CmdUnitSnapShot Step() {
        control->m_LastSnapShot.reset();
        room->m_UnitActionQueue.clear();
        // No frame runs between this and the read, so the unit has not yet taken the snapshot off
        // the queue.
        control->StepControl();
        EXPECT_EQ(room->m_UnitActionQueue.size(), 1u);
        return room->m_UnitActionQueue.empty() ? Pb::CmdUnitSnapShot() : *room->m_UnitActionQueue.back();
    }

    engine::GameObject* mainCamera = nullptr;
    engine::OutlineEffect* outline = nullptr;
    Zestrun::BattleCameraController* rig = nullptr;
    BattleTutorControl* control = nullptr;
    Zestrun::UISkillInfoPopup* popup = nullptr;
    DummyUnit* unit = nullptr;
};

TEST_F(BattleTutorControlTest, StartMakesUnitOneThatIsNotLocalAndNothingIsSent) {
    EXPECT_EQ(room->PlayerIndex, 1u);
    EXPECT_EQ(control->m_PlayerDummy.Get(), unit);
    EXPECT_FALSE(unit->IsLocal) << "the unit applies its own queued snapshots";
    EXPECT_NEAR(unit->transform()->position().x, -17.77f, 1e-4f);
    EXPECT_NEAR(unit->transform()->position().z, -20.0f, 1e-4f);
    EXPECT_EQ(Attrib().charinfoid(), 10009u);
    EXPECT_EQ(Attrib().gunattrib().guntype(), 20001u);
    EXPECT_TRUE(room->IsGameStart());
    EXPECT_FALSE(outline->enabled()) << "the team outline is off";
    EXPECT_FALSE(control->m_UpgradePanel->activeSelf());
    EXPECT_FALSE(control->m_AttackControl->activeSelf());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(control->m_MoveControl->activeSelf());
    EXPECT_EQ(control->ShownTutorLayer(), 0);

    // Walking: snapshots go into the replica's queue and move the unit; none is sent.
    const float x0 = unit->transform()->position().x;
    control->OnMoveJoystickValueChanged(Vector2(1, 0));
    // Twenty frames are 0.4 s, so passing 0.5 takes a speed above 1.25 units a second.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(unit->transform()->position().x, x0 + 0.5f);
    EXPECT_TRUE(TakeSent().empty());
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live();
    EXPECT_TRUE(!link || link->Generation() == 0) << "no connection is made";
}

TEST_F(BattleTutorControlTest, ServerDutiesArePlayedLocally) {
    struct Case {
        const char* name;
        uint32_t hp, crystals, packs, hits;
        uint32_t level, exp, skillPoints, hpAfter;
    };
    // A crystal is worth 2 experience, and 10 fill level 1: five crystals leave level 2,
    // experience 0 and one skill point. A pack heals 30 up to the maximum, so 50 becomes 80 but 90
    // stops at 100. A hit takes 10 and stops at 0, so 5 becomes 0 and the unsigned health does not
    // wrap.
    const Case cases[] = {
        {"two crystals", 100, 2, 0, 0, 1, 4, 0, 100},
        {"five crystals", 100, 5, 0, 0, 2, 0, 1, 100},
        {"a health pack at 90", 90, 0, 1, 0, 1, 0, 0, 100},
        {"a health pack at 50", 50, 0, 1, 0, 1, 0, 0, 80},
        {"a hit at 5", 5, 0, 0, 1, 1, 0, 0, 0},
        {"two hits at 100", 100, 0, 0, 2, 1, 0, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the one unit, so level, experience, points and health are put back each
        // time; the hit at 5 even leaves it at 0 health for the next case.
        Attrib().set_level(1), Attrib().set_exp(0), Attrib().set_skillpoint(0), Attrib().set_curhp(c.hp);
        control->m_UpgradePanel->SetActive(false);
        // These references turn false once their object is destroyed, which a raw pointer could
        // not show.
        std::vector<engine::Ref<engine::GameObject>> picked;
        for (uint32_t i = 0; i < c.crystals; ++i) {
            Zestrun::Crystal* crystal = NewCrystal();
            picked.emplace_back(crystal->gameObject());
            unit->PickCrystal(crystal);
        }
        for (uint32_t i = 0; i < c.packs; ++i) {
            auto* pack = engine::GameObject::Create("Pack")->AddComponent<Zestrun::HealthPack>();
            picked.emplace_back(pack->gameObject());
            unit->PickHealthPack(pack);
        }
        // The bullet index changes with i, so two hits are two bullets and not one reported twice.
        for (uint32_t i = 0; i < c.hits; ++i) unit->OnBeingHit(9, i, 0);
        EXPECT_EQ(Attrib().level(), c.level);
        EXPECT_EQ(Attrib().exp(), c.exp);
        EXPECT_EQ(Attrib().skillpoint(), c.skillPoints);
        EXPECT_EQ(Attrib().curhp(), c.hpAfter);
        EXPECT_EQ(control->m_UpgradePanel->activeSelf(), c.skillPoints > 0) << "the panel shows on the level-up";
        for (const auto& gone : picked) EXPECT_FALSE(gone) << "a picked object is destroyed";
    }
    auto* chest = engine::GameObject::Create("Chest")->AddComponent<Zestrun::WeaponChest>();
    unit->PickWeaponChest(chest);
    EXPECT_EQ(Attrib().gunattrib().guntype(), BattleTutorControl::kChestGunType);
    const int before = control->m_TrapPassedIndex;
    unit->TriggerTrap(nullptr);
    EXPECT_EQ(control->m_TrapPassedIndex, before + 1);
    // Nothing emptied the queue earlier, so this covers the start routine as well as the duties
    // above.
    EXPECT_TRUE(TakeSent().empty()) << "no duty asks a server";
}

TEST_F(BattleTutorControlTest, LevelChoicesRaiseTheirAttributeAndOnlyHawkEyeZoomsOut) {
    struct Case {
        int32_t choice;
        Zestrun::UnitAttribEnum shown;
        bool zoomsOut;
    };
    // Choice 2 raises hawk eye and 1 the gun damage; 3 and the out-of-range 0 both end at maximum
    // health.
    const Case cases[] = {{2, Zestrun::UnitAttribEnum::UAE_HAWK_EYE, true},
                          {1, Zestrun::UnitAttribEnum::UAE_BULLET_DAMAGE, false},
                          {3, Zestrun::UnitAttribEnum::UAE_HP_MAX, false},
                          {0, Zestrun::UnitAttribEnum::UAE_HP_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Clears the return flag that the hawk eye case, which comes first, leaves set; the later
        // cases expect it to be off.
        rig->CameraZoomIn();
        const Pb::UnitAttrib before = Attrib();
        Attrib().set_skillpoint(1);
        control->m_UpgradePanel->SetActive(true);
        control->LevelUpgradeTutor(c.choice);
        EXPECT_EQ(Attrib().skillpoint(), 0u);
        EXPECT_FALSE(control->m_UpgradePanel->activeSelf());
        EXPECT_EQ(popup->ShownType(), static_cast<uint32_t>(c.shown));
        EXPECT_EQ(Attrib().hawkeyelevel(), before.hawkeyelevel() + (c.choice == 2 ? 1u : 0u));
        EXPECT_EQ(Attrib().gunattrib().gundamagelevel(), before.gunattrib().gundamagelevel() + (c.choice == 1 ? 1u : 0u));
        const uint32_t hpGain = c.choice == 1 || c.choice == 2 ? 0 : BattleTutorControl::kHPUpgrade;
        EXPECT_EQ(Attrib().maxhp(), before.maxhp() + hpGain);
        // Current health rises with the maximum, so the choice also heals by the same amount.
        EXPECT_EQ(Attrib().curhp(), before.curhp() + hpGain);
        EXPECT_EQ(rig->m_IsCameraReturning, c.zoomsOut) << "the return to the far zoom";
    }
    // Without a skill point a tap changes nothing (the count does not wrap).
    const Pb::UnitAttrib before = Attrib();
    control->LevelUpgradeTutor(1);
    EXPECT_EQ(Attrib().SerializeAsString(), before.SerializeAsString());

    // The networked form still queues its frame for a connection that never comes.
    Attrib().set_skillpoint(1);
    control->LevelUpgrade(1);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, static_cast<uint16_t>(Zestrun::NetCommandId::SYS_PLAYER_UPGRADE_LEVEL));
    EXPECT_EQ(sent[0].As<Pb::CmdLevelUpgrade>().upgradetypeindex(), 1u);
    EXPECT_EQ(Zestrun::NetworkManager::I()->Generation(), 0u);
}

// Ids outside 1 to 3 (0, 4 and a negative id as stored unsigned) touch no count.
TEST_F(BattleTutorControlTest, PracticeTargetsCountOnlyTheirOwnIdsAndDieOnce) {
    // Counts are kept at id - 1, so 0 would land before the array and 4 just past it; the last two
    // are -1 and -2 as unsigned.
    for (const uint32_t id : {0u, 4u, static_cast<uint32_t>(-1), std::numeric_limits<uint32_t>::max() - 1}) {
        SCOPED_TRACE(id);
        control->ShootingTargetHit(NewTarget(id));
        EXPECT_EQ(control->m_TargetHitTime, (std::array<int32_t, 3>{0, 0, 0}));
        EXPECT_EQ(control->m_TrapPassedIndex, 0) << "nothing beside the counts is written";
    }
    Zestrun::ShootingTarget* target = NewTarget(2);
    int died = 0;
    target->DieEvent.AddListener([&died] { ++died; });
    auto* clips = target->gameObject()->AddComponent<engine::Animation>();
    engine::AnimationClip* hit = engine::Resources::Load<engine::AnimationClip>("Arena/Clips/TargetHit");
    ASSERT_NE(hit, nullptr);
    clips->AddClip(hit, "Hit");
    // The third hit destroys the target and the count jumps to TARGET_HP + 1, a value that marks
    // it as done; the fourth hit leaves it there.
    const int32_t expected[] = {1, 2, BattleTutorControl::TARGET_HP + 1, BattleTutorControl::TARGET_HP + 1};
    for (const int32_t count : expected) {
        // Stops the clip from the hit before, so that IsPlaying answers for this hit alone.
        clips->Stop();
        control->ShootingTargetHit(target);
        EXPECT_EQ(control->m_TargetHitTime[1], count);
        EXPECT_EQ(clips->IsPlaying("Hit"), count < BattleTutorControl::TARGET_HP) << "the clip plays below the last hit";
    }
    EXPECT_EQ(died, 1) << "destroyed once, later hits ignored";
    EXPECT_EQ(control->m_TargetHitTime[0] + control->m_TargetHitTime[2], 0);

    // A target whose object went before its destroying hit raises nothing.
    Zestrun::ShootingTarget* gone = NewTarget(3);
    int goneDied = 0;
    gone->DieEvent.AddListener([&goneDied] { ++goneDied; });
    control->ShootingTargetHit(gone);
    control->ShootingTargetHit(gone);
    // Two hits are in, so the next would be the destroying one; the object goes first.
    engine::Object::Destroy(gone->gameObject());
    control->ShootingTargetHit(gone);
    EXPECT_EQ(goneDied, 0);
}

TEST_F(BattleTutorControlTest, SticksBlocksAndTheHeldAttackButton) {
    // The camera turned by 90 degrees: the stick's up is the world's +x.
    mainCamera->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    control->m_BlockShot = false;
    control->OnAttackBtnPressed(true);
    unit->m_LastStateEndTime = 0;
    // A delay below zero makes the next bullet due now; with the last state expired as well,
    // nothing holds the shot back.
    control->m_NextBulletDelay = -1;
    Pb::CmdUnitSnapShot s = Step();
    EXPECT_EQ(s.curstate(), static_cast<uint32_t>(ActionEnum::MELEE_ATTACK)) << "the held button fires at rest";
    // No attack direction was given, so the shot goes along the stick's up, which the turned
    // camera maps to +x.
    EXPECT_NEAR(s.transformattrib().facevecx(), 1.0f, 1e-5f);
    EXPECT_NEAR(s.transformattrib().facevecz(), 0.0f, 1e-5f);
    EXPECT_EQ(s.playerindex(), 1u);
    EXPECT_EQ(s.frameindex(), room->FrameIndex());
    control->OnAttackBtnPressed(false);

    // A value arriving during the block is stored as zero, and stays so after it.
    mainCamera->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
    unit->m_LastStateEndTime = 0;
    control->m_BlockMove = true;
    control->OnMoveJoystickValueChanged(Vector2(0, 1));
    control->m_BlockMove = false;
    EXPECT_EQ(Step().curstate(), static_cast<uint32_t>(ActionEnum::IDLE));
    control->OnMoveJoystickValueChanged(Vector2(0, 0.2f));
    s = Step();
    EXPECT_EQ(s.curstate(), static_cast<uint32_t>(ActionEnum::WALK));
    EXPECT_NEAR(s.movevecz(), 1.0f, 1e-5f) << "any deflection is full speed";
    control->m_BlockShot = true;
    s = Step();
    EXPECT_NEAR(s.transformattrib().facevecz(), 1.0f, 1e-5f) << "while aiming is blocked the unit faces its walk";
    control->m_BlockShot = false;
    control->OnAttackJoystickValueChanged(Vector2(0, 0));

    // The same state on track is dropped; a fired shot never is.
    room->m_UnitActionQueue.clear();
    control->m_LastSnapShot.reset();
    // The first step has no reference and queues; the second, with the same frame index and state,
    // is on track and adds nothing.
    control->StepControl();
    control->StepControl();
    EXPECT_EQ(room->m_UnitActionQueue.size(), 1u);
}

TEST_F(BattleTutorControlTest, LayersShowOneAtATimeAndAMissingIndexShowsNone) {
    // Missing indices follow valid ones, so -1 must hide layer 4 and -7 must hide layer 0, not
    // just fail to show a new one. No frame runs, so the flow cannot show a layer of its own in
    // between.
    for (const int32_t index : {4, -1, 9, 100, 0, -7}) {
        SCOPED_TRACE(index);
        control->ShowTutorLayer(index);
        EXPECT_EQ(control->ShownTutorLayer(), index >= 0 && index < 9 ? index : -1);
        int shown = 0;
        for (const auto& layer : control->m_TutorLayer) shown += layer->activeSelf() ? 1 : 0;
        EXPECT_LE(shown, 1);
    }
}

// The lesson flow through its handlers: each layer in order, the eight-count
// reached by one destroyed target and two hit twice.
TEST_F(BattleTutorControlTest, TheFlowWalksTheLayersInOrderAndNeverGoesBack) {
    std::vector<int32_t> seen;
    // Runs frames and notes a layer when it changes; gaps with no layer shown are left out, so
    // `seen` holds just the order.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            const int32_t shown = control->ShownTutorLayer();
            if (shown >= 0 && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
        }
    };
    frames(3);
    control->OnMoveJoystickValueChanged(Vector2(0, 1));
    frames(2);
    control->OnMoveJoystickValueChanged(Vector2(0, 0));
    unit->PickCrystal(NewCrystal());
    frames(2);
    // With the first one this makes five crystals, 10 experience, which is the level-up that opens
    // the choice.
    for (int i = 0; i < 4; ++i) unit->PickCrystal(NewCrystal());
    frames(2);
    EXPECT_TRUE(control->m_BlockMove);
    control->LevelUpgradeTutor(1);
    frames(2);
    EXPECT_FALSE(control->m_BlockMove);
    // Four traps end the walking part; frames run after each so the flow can react to every step.
    for (int i = 0; i < 4; ++i) {
        unit->TriggerTrap(nullptr);
        frames(2);
    }
    EXPECT_TRUE(control->m_BlockMove);
    EXPECT_TRUE(control->m_AttackControl->activeSelf());
    control->OnAttackJoystickValueChanged(Vector2(1, 0));
    frames(2);
    Zestrun::ShootingTarget* targets[] = {NewTarget(1), NewTarget(2), NewTarget(3)};
    // Three hits destroy the first target, which then counts TARGET_HP + 1 = 4; the other two
    // count 2 each: 4 + 2 + 2 = 8, enough for layer 6.
    for (int i = 0; i < 3; ++i) control->ShootingTargetHit(targets[0]);
    for (int i = 0; i < 2; ++i) control->ShootingTargetHit(targets[1]), control->ShootingTargetHit(targets[2]);
    frames(2);
    EXPECT_EQ(control->ShownTutorLayer(), 6);
    // A null chest is accepted and still moves the flow on.
    unit->PickWeaponChest(nullptr);
    frames(2);
    control->ShootingTargetHit(targets[1]);
    control->ShootingTargetHit(targets[2]);
    frames(2);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The final tap counts only after the finish: an early one is cleared.
    control->OnTutorBGBtnClicked();
    // 110 frames are 2.2 s, long enough for the early tap to be cleared while layer 8 stays up.
    frames(110);
    EXPECT_FALSE(control->m_BGClicked);
    EXPECT_EQ(control->ShownTutorLayer(), 8);
}

TEST_F(BattleTutorControlTest, AWaypointCountsOnlyAUnitThenHandsOnToTheNext) {
    engine::GameObject* zone = engine::GameObject::Create("Waypoint1");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* waypoint = zone->AddComponent<Zestrun::TutorDestTrigger>();
    engine::GameObject* next = engine::GameObject::Create("Waypoint2");
    // Inactive until the waypoint before it is passed, so that they come up in order.
    next->SetActive(false);
    waypoint->m_NextTriggers.emplace_back(next);
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    auto* stoneCollider = stone->AddComponent<engine::BoxCollider>();
    // Called directly, so no physics step is needed and the collider passed in is the only
    // difference between the two entries.
    waypoint->OnZoneEntered(*stoneCollider);
    EXPECT_TRUE(zone->activeSelf()) << "not a unit";
    EXPECT_EQ(control->m_TrapPassedIndex, 0);
    engine::Collider* body = unit->gameObject()->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    // Checked first, so a unit on another layer shows here and not as a waypoint that fails to
    // count.
    ASSERT_EQ(unit->gameObject()->layer(), engine::LayerMask::NameToLayer("IOUnit"));
    waypoint->OnZoneEntered(*body);
    // The same counter that TriggerTrap moves, so waypoints and traps advance the lesson alike.
    EXPECT_EQ(control->m_TrapPassedIndex, 1);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(next->activeSelf());
}

}  // namespace
