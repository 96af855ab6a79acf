/*
 * Tests a unit of the arena from the messages it receives to what it shows: attributes and models,
 * buffs, snapshots and action states, movement, team colours and the billboard. The fixture loads
 * the real character and gun tables, so expected numbers depend on the content. A test makes a
 * unit with MakeUnit, gives it attributes, feeds it buffs or snapshots directly and steps frames
 * where movement, expiry or destruction needs time. A small replica registered with the network
 * layer tells the units which index is the player's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/hud/radar/UIUnitRadarCanvas.h"
#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/GunModule.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"

namespace {

using Zestrun::ActionEnum;
using Zestrun::DummyUnit;

constexpr uint32_t kRobot = 10006;      // no transform model
constexpr uint32_t kTransformer = 10010;  // robot and transform model
constexpr uint32_t kDragon = 3;
constexpr uint32_t kGun = 20001;        // reload 0.8 s, spreads 2/4/6, 1 per size level

// The room replica as far as the unit asks it: the own index and the room option.
class OwnIndexReplica : public Zestrun::IRoomReplica {
public:
    bool IsGameStart() const override { return true; }
    void Quit() override {}
    void CleanUp() override {}
    // No member is known under any index, so what a unit shows here comes from its own data and
    // the replica's PlayerIndex.
    Zestrun::IRoomMember* GetLobbyPlayer(uint32_t) override { return nullptr; }
    void InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo>) override {}
    void DestroyDummuUnit(uint32_t) override {}
    void UpdateRoomState(std::shared_ptr<Pb::RoomStateSync>) override {}
    void InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo>) override {}
    void DestroyCrystal(uint32_t) override {}
    void InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo>) override {}
    void DestroyHealthPack(uint32_t) override {}
    void InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo>) override {}
    void DestroyWeaponChest(uint32_t) override {}
    void InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo>) override {}
    void EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot>) override {}
    void ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo>) override {}
    void RevivePlayer(std::shared_ptr<Pb::CreateCharInfo>) override {}
    void AIControlTakeOver(uint32_t) override {}
};

// Full health and gun kGun. The gun's levels stay 0 until a test sets them. Each call makes a new
// message, so a test may change one without touching another unit's.
std::shared_ptr<Pb::UnitAttrib> Attrib(uint32_t charId, uint32_t level = 1, uint32_t speedLevel = 0) {
    auto a = std::make_shared<Pb::UnitAttrib>();
    a->set_charinfoid(charId);
    a->set_level(level);
    a->set_movespeedlevel(speedLevel);
    a->set_maxhp(100);
    a->set_curhp(100);
    a->mutable_gunattrib()->set_guntype(kGun);
    return a;
}

// The index identifies the buff for repeats and removal. In these tests type 1 makes invincible, 2
// and 3 both change the speed kept in modifier 3, 4 transforms, and 5 has a modifier of its own.
// Speed values are percentages: 100 doubles the speed.
std::shared_ptr<Pb::AddBuff> Buff(uint32_t index, uint32_t type, int32_t value) {
    auto b = std::make_shared<Pb::AddBuff>();
    b->set_buffindex(index);
    b->set_effecttype(type);
    b->set_effectvalue1(value);
    return b;
}

// Carries no player index, because the tests hand it straight to a unit. The place defaults to the
// origin and the error-correct flag stays off; it is returned by value so that a test can set the
// flag.
Pb::CmdUnitSnapShot Snapshot(uint32_t frame, ActionEnum state, float moveX, float moveZ, float faceX = 0,
                             float faceZ = 0, float x = 0, float z = 0) {
    Pb::CmdUnitSnapShot s;
    s.set_frameindex(frame);
    s.set_curstate(static_cast<uint32_t>(state));
    s.set_movevecx(moveX);
    s.set_movevecz(moveZ);
    s.mutable_transformattrib()->set_xpos(x);
    s.mutable_transformattrib()->set_zpos(z);
    s.mutable_transformattrib()->set_facevecx(faceX);
    s.mutable_transformattrib()->set_facevecz(faceZ);
    return s;
}

// The content's character and gun tables, a floor, and units made as the
// unit template makes them: controller, body and the unit component.
class DummyUnitTest : public ::testing::Test {
protected:
    // Component types are registered first, so that the content can name them when it is read, and
    // the loader is installed before the tables are asked for.
    void SetUp() override {
        (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::TrailRenderer>();
        (void)engine::TypeOf<engine::Outline>(), (void)engine::TypeOf<Zestrun::GunModule>();
        (void)engine::TypeOf<engine::SphereCollider>();
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        m_App.AddModule<engine::PhysicsWorld>();
        m_App.AddModule<engine::AnimationModule>();
        m_Loader.Install();
        const auto* chars = engine::Resources::Load<Zestrun::CharInfoRes>("Arena/Tables/CharInfoRes");
        const auto* guns = engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes");
        // Both tables are dereferenced below, so a missing one has to stop the test here.
        ASSERT_TRUE(chars && guns);
        Zestrun::StaticResManager::LoadTableFrom(*chars);
        Zestrun::StaticResManager::LoadTableFrom(*guns);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(100, 1, 100));
        // The box is 1 m high, so a centre at -0.5 puts its top at height 0.
        floor->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
        Zestrun::ArenaSeam::RegisterReplica(&m_Replica);
        // Unit 7 is therefore the player's own in these tests; units 8 and 9 are others.
        m_Replica.PlayerIndex = 7;
    }
    // The replica is a member declared after the application and is destroyed before it. Without
    // this call the seam would keep a pointer to a dead replica while the application still takes
    // its units down.
    void TearDown() override { Zestrun::ArenaSeam::UnregisterReplica(&m_Replica); }

    // A unit built whole before it is created, as a template copy is; `parts`
    // adds children while the tree is still inactive.
    DummyUnit* MakeUnit(uint32_t index, bool local = false, const std::function<void(DummyUnit*)>& parts = {}) {
        engine::GameObject* go = engine::GameObject::Create("Unit" + std::to_string(index));
        // On an active object the unit would wake inside AddComponent, as the test of the bare
        // unit shows by its log, before its index, IsLocal and extra parts were set.
        go->SetActive(false);
        go->AddComponent<engine::CharacterController>();
        // Kinematic, so forces and gravity do not move the body while the unit moves it.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<Zestrun::UIUnitRadarClient>();
        DummyUnit* unit = go->AddComponent<DummyUnit>();
        unit->PlayerIndex = index;
        unit->IsLocal = local;
        go->transform()->SetPosition(engine::Vector3(0, 1.1f, 0));
        // The default is an empty function, which must not be called. Children added here are
        // present when the unit wakes.
        if (parts) parts(unit);
        go->SetActive(true);
        return unit;
    }
    // A frame lasts one fixed step, so counted frames translate directly into simulated time.
    static void Frame() { engine::Application::StepFrame(engine::Time::fixedDeltaTime()); }
    static void Seconds(float s) {
        // Runs whole frames until the time is covered. The margin absorbs rounding: ten steps of
        // 0.02 may add up to slightly less than 0.2, and without it an eleventh frame would run.
        for (float t = 0; t < s - 1e-4f; t += engine::Time::fixedDeltaTime()) Frame();
    }
    static engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
    }
    // Includes inactive children, so the model that is not in use is counted too.
    static std::vector<engine::Animator*> Models(DummyUnit* u) {
        return u->gameObject()->GetComponentsInChildren<engine::Animator>(true);
    }

    engine::Application m_App;  // made first, gone last
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    OwnIndexReplica m_Replica;
};

// --- attributes ---------------------------------------------------------------

TEST_F(DummyUnitTest, LevelsGiveSizeAndSpeedAndTheDragonHasItsOwn) {
    // Size is 1 at levels 1 to 10 of these cases and 1.8 at 25 and 30; the dragon has 1.8 already
    // at level 1.
    const struct {
        uint32_t charId, level, speedLevel;
        float size, speed;
    } cases[] = {
        {kRobot, 1, 0, 1.0f, 6.9f},  {kRobot, 5, 0, 1.0f, 6.4f},   {kRobot, 2, 3, 1.0f, 7.0f},
        {kRobot, 10, 0, 1.0f, 5.75f}, {kRobot, 25, 0, 1.8f, 3.9f}, {kRobot, 30, 0, 1.8f, 3.25f},
        {kDragon, 1, 0, 1.8f, 5.5f},
    };
    for (const auto& c : cases) {
        // A new unit for each case, so no size or model carries over from the one before.
        DummyUnit* unit = MakeUnit(8);
        Frame();
        unit->ApplyUnitAttrib(Attrib(c.charId, c.level, c.speedLevel));
        EXPECT_FLOAT_EQ(unit->m_SizeScale, c.size) << c.level;
        EXPECT_NEAR(unit->m_MovementSpeed, c.speed, 1e-5f) << c.level;
        EXPECT_FLOAT_EQ(unit->transform()->localScale().x, c.size) << c.level;
        ASSERT_TRUE(unit->m_UnitAnimator) << c.level;
        // The dragon's model keeps its size while its body grows.
        EXPECT_NEAR(unit->m_UnitAnimator->transform()->lossyScale().x, c.charId == kDragon ? 1.0f : c.size, 1e-5f);
        engine::Object::Destroy(unit->gameObject());
    }
}

// Wire levels far past any match: the speed term is computed in 64 bits
// (UBSan stops the run on a 32-bit overflow) and clamps to the range.
TEST_F(DummyUnitTest, SpeedOfWireLevelsPastThirtyTwoBitsClampsWithoutOverflow) {
    // 0xFFFFFFFF would be -1 if read as signed, and 0x7FFFFFFF is the largest signed value; as
    // levels both must end at the lower bound 1. When level and speed level are both at their
    // maximum the gain outweighs the loss and the upper bound 7 holds. The last two cases show
    // that ordinary levels still give their usual speed.
    const struct {
        uint32_t level, speedLevel;
        float speed;
    } cases[] = {
        {0xFFFFFFFFu, 0, 1.0f}, {0x7FFFFFFFu, 0, 1.0f}, {0, 0xFFFFFFFFu, 7.0f}, {0xFFFFFFFFu, 0xFFFFFFFFu, 7.0f},
        {5, 0, 6.4f}, {2, 3, 7.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DummyUnit::LevelMoveSpeed(c.level, c.speedLevel), c.speed) << c.level << " " << c.speedLevel;
}

// A gun level of n uses entry n - 1 of the spread table plus the size level times the angle per
// size level. Level 0 gives 0 whatever the size, as the rear gun shows.
TEST_F(DummyUnitTest, GunValuesComeFromTheBulletRecordOrAreNeutralWithoutOne) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    auto a = Attrib(kRobot);
    a->mutable_gunattrib()->set_gunfrontlevel(2);  // entry 4 + 1 x 3
    a->mutable_gunattrib()->set_gunsidelevel(9);   // past the table: its last entry, 6 + 3
    a->mutable_gunattrib()->set_gunsizelevel(3);
    unit->ApplyUnitAttrib(a);
    EXPECT_FLOAT_EQ(unit->m_GunReloadTime, 0.8f);
    EXPECT_FLOAT_EQ(unit->FrontGunSpreadAngle, 7.0f);
    EXPECT_FLOAT_EQ(unit->SideGunSpreadAngle, 9.0f);
    EXPECT_FLOAT_EQ(unit->RearGunSpreadAngle, 0.0f);
    EXPECT_FLOAT_EQ(unit->RangeByBulletBody, 0.5f * 1.8f);
    ASSERT_TRUE(unit->m_UnitGunModule);
    EXPECT_GT(unit->FrontShootOffset, 0.0f) << "the aim line's depth";

    a = Attrib(kRobot);
    // No bullet record has this type. The same unit is used again, so the neutral values have to
    // replace those of the first gun and not just be left at their start.
    a->mutable_gunattrib()->set_guntype(99999);
    unit->ApplyUnitAttrib(a);
    EXPECT_FALSE(unit->CurrentGunBulletInfo);
    EXPECT_FLOAT_EQ(unit->m_GunReloadTime, 1.0f);
    EXPECT_FLOAT_EQ(unit->FrontGunSpreadAngle, 0.0f);
    EXPECT_FLOAT_EQ(unit->RangeByBulletBody, 0.0f);

    Zestrun::BulletInfo spread;  // the shape of the record the spread rule is written against
    spread.m_SpreadAngles = {0, 15, 30};
    spread.m_SpreadAnglePerZoom = 2;
    // Level 2 takes the second entry, 15, and size level 3 adds 3 x 2, which makes 21.
    EXPECT_FLOAT_EQ(DummyUnit::SpreadAngle(spread, 2, 3), 21.0f);
}

// A character change must leave exactly the new character's models: the
// old robot model and its gun go even when the transform model is in use,
// and the old transform model goes when the robot model is.
TEST_F(DummyUnitTest, ACharacterChangeDestroysBothOldModelsWhicheverIsInUse) {
    for (const bool transformed : {false, true}) {
        DummyUnit* unit = MakeUnit(8);
        Frame();
        unit->ApplyUnitAttrib(Attrib(kTransformer));
        // Both models exist from the start; a transformation switches between them.
        ASSERT_EQ(Models(unit).size(), 2u);
        if (transformed) {
            unit->AddBuff(Buff(1, 4, 1));
            // The change of model takes several frames. The limit turns a transformation that
            // never ends into a failed check below instead of an endless loop.
            for (int i = 0; i < 200 && unit->m_UnitAnimator != unit->m_TransformAnimator; ++i) Frame();
            ASSERT_EQ(unit->m_UnitAnimator, unit->m_TransformAnimator) << "the transformation ended";
        }
        // Kept for comparing addresses, not for use after the frame. The old gun lives until the
        // end of that frame, so the new one cannot be given the same address.
        Zestrun::GunModule* oldGun = unit->m_UnitGunModule.Get();
        unit->ApplyUnitAttrib(Attrib(kRobot));
        Frame();  // destroyed objects go at the end of the frame
        const std::vector<engine::Animator*> left = Models(unit);
        ASSERT_EQ(left.size(), 1u) << "transformed " << transformed;
        EXPECT_EQ(left[0], unit->m_RobotAnimator.Get());
        EXPECT_EQ(unit->m_UnitAnimator, unit->m_RobotAnimator);
        EXPECT_FALSE(unit->m_TransformAnimator);
        ASSERT_TRUE(unit->m_UnitGunModule);
        EXPECT_NE(unit->m_UnitGunModule.Get(), oldGun);
        // Counts inactive guns as well, so an old gun that was merely hidden would be found.
        EXPECT_EQ(unit->gameObject()->GetComponentsInChildren<Zestrun::GunModule>(true).size(), 1u);
        engine::Object::Destroy(unit->gameObject());
    }
}

TEST_F(DummyUnitTest, ACharacterWithoutARecordLeavesNoModelAndLogsItsId) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    // Capture starts after the valid character was applied, so the count covers the unknown one
    // alone.
    engine::LogCapture log;
    unit->ApplyUnitAttrib(Attrib(4242));
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot find Charinfo: 4242"), 1);
    EXPECT_TRUE(Models(unit).empty());
    EXPECT_FALSE(unit->m_UnitAnimator);
    // BEING_HIT would normally replace IDLE; without an animator the request has to leave the
    // recorded state alone.
    unit->SetAnimationState(ActionEnum::BEING_HIT, false);
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE) << "without an animator nothing is recorded";
}

TEST_F(DummyUnitTest, ALowerLevelIsStoredWithoutTheLevelUpEffect) {
    DummyUnit* unit = MakeUnit(8);
    engine::GameObject* fx = engine::GameObject::Create("LevelUp", unit->transform());
    unit->m_LevelUpFXEffect = fx;
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot, 4));
    EXPECT_EQ(unit->m_LastCharLevel, 4u);
    // Switched off by hand, so that from here on an active effect can come only from the level
    // changes that follow.
    fx->SetActive(false);
    unit->SyncLevelExpSp(2, 10, 1);
    EXPECT_EQ(unit->m_LastCharLevel, 2u);
    EXPECT_FALSE(fx->activeSelf()) << "no level-up effect for a lower level";
    EXPECT_NEAR(unit->m_MovementSpeed, DummyUnit::LevelMoveSpeed(2, 0), 1e-6f) << "applied again";
    // The comparison is with the last stored level, 2, and not with the highest one reached, so 3
    // shows the effect although the unit was at 4 before.
    unit->SyncLevelExpSp(3, 10, 1);
    EXPECT_TRUE(fx->activeSelf());
}

// --- buffs --------------------------------------------------------------------

TEST_F(DummyUnitTest, SpeedBuffsTakeTheStrongestGainAndLossAndTransformModeItsGain) {
    // Equal signs do not add up: of the gains 20 and 30 the larger counts, and the loss -40 is
    // added to it, giving -10 and a speed of 0.9 times the base. A plain sum would give 10. The
    // transform mode's gain competes in the same way: 10 from the buff and 20 from the form give
    // 20, not 30.
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kTransformer));
    unit->AddBuff(Buff(1, 2, 20));
    unit->AddBuff(Buff(2, 3, 30));
    unit->AddBuff(Buff(3, 2, -40));
    EXPECT_EQ(unit->m_Modifiers[3], -10);
    EXPECT_NEAR(unit->GetMovementSpeed(), unit->m_MovementSpeed * 0.9f, 1e-5f);
    // All three buffs go before the second part, so the modifier is worked out from the new buffs
    // alone.
    for (uint32_t i : {1u, 2u, 3u}) {
        auto r = std::make_shared<Pb::RemoveBuff>();
        r->set_buffindex(i);
        unit->RemoveBuff(r);
    }
    unit->AddBuff(Buff(4, 2, 10));
    unit->AddBuff(Buff(5, 4, 1));  // the character's gain in form is 20
    EXPECT_EQ(unit->m_Modifiers[3], 20);
    EXPECT_TRUE(unit->IsInTransformMode());
}

TEST_F(DummyUnitTest, RepeatedAndUnknownBuffsAndTypesWithoutASlotChangeNothing) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    std::vector<uint32_t> events;
    unit->BuffUpdateEvent.Add([&](uint32_t i) { events.push_back(i); });
    unit->AddBuff(Buff(1, 5, 10));
    // The first buff under an index wins even when the second is stronger, and the repeat raises
    // no event.
    unit->AddBuff(Buff(1, 5, 99));  // index held: ignored
    engine::LogCapture log;
    unit->AddBuff(Buff(2, 7, 50));
    // Types 7 and 4000000000 have no modifier to write to. Their buffs are still kept and
    // announced, and the two share one warning, so a stream of such messages does not fill the
    // log.
    unit->AddBuff(Buff(3, 4000000000u, 50));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "effect type"), 1) << "one warning";
    EXPECT_EQ(unit->m_Modifiers[5], 10);
    EXPECT_EQ(events, (std::vector<uint32_t>{1, 2, 3}));
    auto r = std::make_shared<Pb::RemoveBuff>();
    r->set_buffindex(77);
    // Removing an index that is not held must leave the three buffs in place.
    unit->RemoveBuff(r);
    EXPECT_EQ(unit->m_Buffs.size(), 3u);
}

TEST_F(DummyUnitTest, ATransformBuffWhileDeadKeepsTheRobotModel) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kTransformer));
    // Dies before the buff arrives, so the transformation has to be refused at its start and not
    // broken off halfway.
    unit->Die();
    unit->AddBuff(Buff(1, 4, 1));
    // Gives a transformation that was wrongly begun time to show itself.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(unit->m_UnitAnimator, unit->m_RobotAnimator);
    EXPECT_TRUE(unit->m_RobotAnimator->gameObject()->activeSelf());
    EXPECT_FALSE(unit->m_TransformAnimator->gameObject()->activeSelf());
}

TEST_F(DummyUnitTest, AnInvincibleUnitRaisesNoHit) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    int hits = 0;
    unit->BeingHitEvent.Add([&](uint32_t, uint32_t, uint32_t) { ++hits; });
    // The control case: without the buff the same call is counted, so the final count of 1 means
    // that just the second hit was held back.
    unit->OnBeingHit(9, 1, 0);
    unit->AddBuff(Buff(1, 1, 1));
    unit->OnBeingHit(9, 2, 0);
    EXPECT_EQ(hits, 1);
}

// --- snapshots and states -----------------------------------------------------

TEST_F(DummyUnitTest, ALocalUnitDropsOldFramesUnlessTheyCorrectAnError) {
    DummyUnit* unit = MakeUnit(7, true);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    unit->HandleNetworkMsg(Snapshot(10, ActionEnum::NONE, 0, 0, 0, 0, 3, 4));
    EXPECT_EQ(unit->m_LastFrameIndex, 10u);
    const engine::Vector3 at = unit->transform()->position();
    // Frame 9 is older than 10. Place, velocity and frame index must all stay, as a half-applied
    // snapshot would move the unit.
    unit->HandleNetworkMsg(Snapshot(9, ActionEnum::NONE, 1, 0, 0, 0, 8, 8));
    EXPECT_EQ(unit->m_LastFrameIndex, 10u);
    EXPECT_EQ(unit->transform()->position(), at);
    EXPECT_EQ(unit->m_CurVelocity, engine::Vector3::zero);
    auto corrected = Snapshot(3, ActionEnum::WALK, 0, 0, 0, 0, 8, 8);
    // The flag lets an older frame through. It also sets the last frame index back to 3, so
    // numbering goes on from the corrected frame.
    corrected.set_errorcorrect(true);
    unit->HandleNetworkMsg(corrected);
    EXPECT_FLOAT_EQ(unit->transform()->position().x, 8.0f);
    EXPECT_FLOAT_EQ(unit->transform()->position().z, 8.0f);
    EXPECT_EQ(unit->m_LastFrameIndex, 3u);
    // The correction moves the unit, but its WALK is not taken over: place and state are decided
    // separately.
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE) << "a local unit takes no WALK from the server";
}

TEST_F(DummyUnitTest, ARemoteUnitTakesStatesAsThePartsOfAnActionAllow) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    int changes = 0;
    unit->AnimationStateChangeEvent.Add([&] { ++changes; });

    // NONE with a move: turns and moves, keeps the state, raises nothing.
    unit->HandleNetworkMsg(Snapshot(1, ActionEnum::NONE, 1, 0, 1, 0));
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE);
    EXPECT_EQ(changes, 0);
    // The face vector (1, 0) points along x, which is a yaw of 90 degrees.
    EXPECT_NEAR(unit->StablizedFaceDirection(), 90.0f, 1e-3f) << "the remote unit's sample";
    EXPECT_NEAR(unit->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(unit->m_CurVelocity.x, unit->m_MovementSpeed);

    // A face vector of zero keeps the rotation.
    unit->HandleNetworkMsg(Snapshot(2, ActionEnum::WALK, 0, 1));
    EXPECT_NEAR(unit->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(unit->m_LastState, ActionEnum::WALK);

    // WALK never expires; IDLE replaces it at once.
    Seconds(2);
    unit->HandleNetworkMsg(Snapshot(3, ActionEnum::IDLE, 0, 0));
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE);
    EXPECT_EQ(unit->m_CurVelocity, engine::Vector3::zero);

    // A standing shot plays for the reload time; a WALK under it keeps it and strafes.
    unit->HandleNetworkMsg(Snapshot(4, ActionEnum::MELEE_ATTACK, 0, 0, 0, 1));
    // The end time is set from the gun's reload time, 0.8 s for kGun, counted from the moment the
    // snapshot is handled.
    EXPECT_FLOAT_EQ(unit->m_LastStateEndTime, engine::Time::time() + 0.8f);
    unit->HandleNetworkMsg(Snapshot(5, ActionEnum::WALK, 1, 0, 0, 1));
    EXPECT_EQ(unit->m_LastState, ActionEnum::MELEE_ATTACK);
    EXPECT_TRUE(unit->m_ShootStrafeOn);
    // The shot keeps the state while the move vector still sets the velocity, so the unit slides
    // sideways as it shoots.
    EXPECT_FLOAT_EQ(unit->m_CurVelocity.x, unit->m_MovementSpeed);
    EXPECT_FLOAT_EQ(unit->StablizedPosition().x, unit->transform()->position().x);
    Seconds(0.8f);
    EXPECT_EQ(unit->LatestActionEnum(), ActionEnum::IDLE);

    // BEING_HIT lasts one second.
    unit->HandleNetworkMsg(Snapshot(6, ActionEnum::BEING_HIT, 0, 0));
    Seconds(0.9f);
    EXPECT_EQ(unit->LatestActionEnum(), ActionEnum::BEING_HIT);
    // 0.9 s lies inside the second and the further 0.12 s ends just past it, at 1.02 s, with room
    // for frame rounding.
    Seconds(0.12f);
    EXPECT_EQ(unit->LatestActionEnum(), ActionEnum::IDLE);

    // A state outside the list is any other state: entered, never expiring.
    unit->HandleNetworkMsg(Snapshot(7, static_cast<ActionEnum>(77), 0, 0));
    EXPECT_EQ(static_cast<uint32_t>(unit->m_LastState), 77u);
    EXPECT_EQ(unit->m_LastStateEndTime, DummyUnit::kNeverExpires);
}

TEST_F(DummyUnitTest, ADeadUnitIgnoresSnapshotsAndDoesNotMoveUntilRevived) {
    DummyUnit* unit = MakeUnit(8);
    // Made before the first frame, as the collider has to be among the unit's own when it dies.
    engine::GameObject* hitBox = engine::GameObject::Create("Hit", unit->transform());
    engine::BoxCollider* box = hitBox->AddComponent<engine::BoxCollider>();
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    // The collider's address serves as the key for this velocity. It is set so that the check
    // after death has something to find cleared.
    unit->AddExtraVelocity(box, engine::Vector3(1, 0, 0));
    unit->Die();
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(unit->GetTotalExtraVelocity(), engine::Vector3::zero);
    const engine::Vector3 at = unit->transform()->position();
    // Offers a new state, a move and another place; none of the three may reach a dead unit.
    unit->HandleNetworkMsg(Snapshot(1, ActionEnum::WALK, 1, 0, 0, 0, 5, 5));
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(unit->transform()->position().x, at.x);
    EXPECT_EQ(unit->m_LastState, ActionEnum::DIE);
    unit->Revive(engine::Vector3(2, 1, 2));
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE);
    unit->HandleNetworkMsg(Snapshot(2, ActionEnum::WALK, 1, 0, 0, 0, 2, 2));
    Seconds(0.2f);
    // At 6.9 m/s for 0.2 s the unit covers about 1.4 m from x = 2, so 2.5 proves movement and
    // leaves room for the first frames.
    EXPECT_GT(unit->transform()->position().x, 2.5f);
}

TEST_F(DummyUnitTest, NonFiniteServerValuesAreDroppedWithOneWarningPerKind) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const engine::Vector3 at = unit->transform()->position();
    engine::LogCapture log;
    // The three snapshots put the bad value in the move, the face vector and the place in turn.
    // Each is dropped whole, so neither its frame index nor its WALK is kept, and they share one
    // warning.
    unit->HandleNetworkMsg(Snapshot(1, ActionEnum::WALK, nan, 0));
    unit->HandleNetworkMsg(Snapshot(2, ActionEnum::WALK, 0, 0, inf, 0));
    unit->HandleNetworkMsg(Snapshot(3, ActionEnum::WALK, 0, 0, 0, 0, 0, -inf));
    Pb::TransformAttrib place;
    place.set_xpos(nan);
    unit->ApplyTransformAttrib(place);
    // Sent twice to show that placements warn once as well, separately from snapshots.
    unit->ApplyTransformAttrib(place);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "snapshot of unit 8"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "placement of unit 8"), 1);
    EXPECT_EQ(unit->m_LastFrameIndex, 0u);
    EXPECT_EQ(unit->m_LastState, ActionEnum::IDLE);
    // A bad velocity would reach the position only when the unit moves, so one frame runs before
    // the position is checked.
    Frame();
    const engine::Vector3 now = unit->transform()->position();
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
    EXPECT_FLOAT_EQ(now.x, at.x);
}

// --- movement ----------------------------------------------------------------

TEST_F(DummyUnitTest, ExtraVelocitiesAddAcrossDirectionsAndNotAlongOne) {
    // Along one direction the larger velocity wins, whichever came first: 3 and 2 give 3.
    // Velocities at right angles are both kept, and opposite ones cancel: 3 and -2 give 1.
    const struct {
        engine::Vector3 a, b, sum;
    } cases[] = {
        {{3, 0, 0}, {2, 0, 0}, {3, 0, 0}},
        {{3, 0, 0}, {0, 0, 2}, {3, 0, 2}},
        {{3, 0, 0}, {-2, 0, 0}, {1, 0, 0}},
        {{2, 0, 0}, {3, 0, 0}, {3, 0, 0}},
    };
    DummyUnit* unit = MakeUnit(8);
    // Only the addresses matter, as the two keys under which the velocities are stored.
    int keyA = 0, keyB = 0;
    for (const auto& c : cases) {
        unit->ClearExtraVelocity();
        unit->AddExtraVelocity(&keyA, c.a);
        unit->AddExtraVelocity(&keyB, c.b);
        const engine::Vector3 e = unit->GetTotalExtraVelocity();
        EXPECT_NEAR((e - c.sum).magnitude(), 0.0f, 1e-5f) << c.a.x << "," << c.b.x << "," << c.b.z;
    }
    // The last case is still set, so removing the first key must leave exactly the second
    // velocity; the total is worked out from what remains.
    unit->RemoveExtraVelocity(&keyA);
    EXPECT_EQ(unit->GetTotalExtraVelocity(), cases[3].b);
}

TEST_F(DummyUnitTest, AHiddenUnitDoesNotMoveAndKeepsItsGravityOffWhenShown) {
    DummyUnit* unit = MakeUnit(8);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    // Turned on first, so that finding it off after the unit is shown again is a real change.
    unit->m_Rigibody->SetUseGravity(true);
    unit->SetVisible(false);
    unit->HandleNetworkMsg(Snapshot(1, ActionEnum::WALK, 1, 0));
    Seconds(0.2f);
    EXPECT_TRUE(unit->IsInvisible());
    // A hidden unit is parked 100 m below the origin, and the WALK must not carry it away from
    // there.
    EXPECT_EQ(unit->transform()->position(), engine::Vector3(0, -100, 0));
    unit->SetVisible(true);
    EXPECT_FALSE(unit->IsInvisible());
    EXPECT_FALSE(unit->m_Rigibody->useGravity());
    EXPECT_FLOAT_EQ(unit->transform()->position().y, 0.1f);
}

TEST_F(DummyUnitTest, ALocalUnitMovesBySpeedBuffAndSamplesItsOwnPosition) {
    DummyUnit* unit = MakeUnit(7, true);
    Frame();
    unit->ApplyUnitAttrib(Attrib(kRobot));
    unit->AddBuff(Buff(1, 2, 100));  // twice the speed
    // A local unit gets its move from this call and not from a snapshot.
    unit->ApplyPendingAction(1, 0, 1, 0, ActionEnum::WALK, 0);
    const float x0 = unit->transform()->position().x;
    Seconds(1);
    // The buff of 100 percent doubles the base speed of 6.9, so about 13.8 m are covered in one
    // second.
    EXPECT_NEAR(unit->transform()->position().x - x0, 2 * unit->m_MovementSpeed, 0.2f);
    EXPECT_TRUE(unit->m_LastFaceDirSampleExist);
    // The smoothed position may trail the real one, by at most what the unit covers in 0.3 s, here
    // about 4.1 m.
    EXPECT_NEAR(unit->StablizedPosition().x, unit->transform()->position().x, 0.3f * 2 * unit->m_MovementSpeed);
}

TEST_F(DummyUnitTest, AUnitWithoutAControllerLogsItsNameAndStaysStill) {
    // Capture has to start before the unit is added: the object is active, so the error is logged
    // inside AddComponent.
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Bare");
    DummyUnit* unit = go->AddComponent<DummyUnit>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unit Bare has no character controller"), 1);
    unit->ApplyUnitAttrib(Attrib(kRobot));
    // After the error the unit must still accept attributes and snapshots without a controller to
    // move.
    unit->HandleNetworkMsg(Snapshot(1, ActionEnum::WALK, 1, 0));
    const engine::Vector3 at = go->transform()->position();
    Seconds(0.2f);
    EXPECT_EQ(go->transform()->position(), at);
}

// --- team display and billboard -----------------------------------------------

TEST_F(DummyUnitTest, TeamDisplayColoursOutlinesRadarAndBillboard) {
    // The radar canvas the units' radar clients take their icon templates from.
    auto* radar = engine::GameObject::Create<engine::RectTransform>("Radar")->AddComponent<Zestrun::UIUnitRadarCanvas>();
    radar->m_RadarSameTeamTemplate = engine::GameObject::Create<engine::RectTransform>("Friend")->AddComponent<Zestrun::UIUnitRadarIcon>();
    radar->m_RadarEnemyTeamTemplate = engine::GameObject::Create<engine::RectTransform>("Foe")->AddComponent<Zestrun::UIUnitRadarIcon>();
    for (const uint32_t index : {7u, 8u}) {
        Zestrun::BattleUnitBillboard* billboard = nullptr;
        // The function runs inside MakeUnit, so billboard, captured by reference, is set by the
        // time the call returns.
        DummyUnit* unit = MakeUnit(index, false, [&](DummyUnit* u) {
            engine::GameObject* board = engine::GameObject::Create("Billboard", u->transform());
            billboard = board->AddComponent<Zestrun::BattleUnitBillboard>();
            billboard->m_TargetUnit = u;
            billboard->m_NameTxt = UiObject("Name", board)->AddComponent<engine::UIText>();
        });
        Frame();
        // This character has a second, inactive model, and the search for outlines includes it, so
        // the colour has to be right on both.
        unit->ApplyUnitAttrib(Attrib(kTransformer));
        unit->InitTeamDetail("Bo");
        // The fixture's own index is 7, so unit 7 takes the friend's colour and icon and unit 8
        // the enemy's.
        const bool same = index == 7;
        for (engine::Outline* o : unit->gameObject()->GetComponentsInChildren<engine::Outline>(true))
            EXPECT_EQ(o->colorIndex, same ? 0 : 1) << index;
        EXPECT_EQ(unit->m_RadarIcon->m_RadarObjectTemplate,
                  same ? radar->m_RadarSameTeamTemplate : radar->m_RadarEnemyTeamTemplate);
        EXPECT_EQ(billboard->m_NameTxt->text(), same ? "<color=lime>Bo</color>" : "<color=red>Bo</color>");
    }
}

TEST_F(DummyUnitTest, BillboardShowsLevelAndClampedHealthAndMarksOnlyTheOwnSlowLink) {
    for (const uint32_t index : {7u, 9u}) {
        Zestrun::BattleUnitBillboard* billboard = nullptr;
        DummyUnit* unit = MakeUnit(index, false, [&](DummyUnit* u) {
            engine::GameObject* board = engine::GameObject::Create("Billboard", u->transform());
            billboard = board->AddComponent<Zestrun::BattleUnitBillboard>();
            billboard->m_TargetUnit = u;
            billboard->m_LevelTxt = UiObject("Level", board)->AddComponent<engine::UIText>();
            billboard->m_HPTxt = UiObject("HP", board)->AddComponent<engine::UIText>();
            billboard->m_PlayerHPBar = UiObject("Bar", board)->AddComponent<engine::Image>();
            billboard->m_BadConnection = engine::GameObject::Create("Slow", board->transform());
        });
        Frame();

        auto a = Attrib(kRobot, 3);
        // With a maximum of 0 there is no share of health to show, so the level is written while
        // the health text stays empty.
        a->set_maxhp(0);
        unit->ApplyUnitAttrib(a);
        EXPECT_EQ(billboard->m_LevelTxt->text(), "Lv 3");
        EXPECT_EQ(billboard->m_HPTxt->text(), "") << "MaxHP 0 leaves the rest";
        // Changes the message the unit holds, which by itself redraws nothing; the SyncCurHp that
        // follows brings the billboard up to date.
        unit->m_UnitAttrib->set_maxhp(100);
        unit->SyncCurHp(150);
        EXPECT_EQ(billboard->m_HPTxt->text(), "HP 150/100");
        // The text shows the real 150, while the bar stops at full width. Health 25 of 100 then
        // gives a quarter.
        EXPECT_FLOAT_EQ(billboard->m_PlayerHPBar->transform()->localScale().x, 1.0f);
        unit->SyncCurHp(25);
        EXPECT_FLOAT_EQ(billboard->m_PlayerHPBar->transform()->localScale().x, 0.25f);

        // Just above the limit: 0.101 counts as slow and 0.1 does not. The mark belongs to the
        // player's own link, so unit 9 stays unmarked at the same reading.
        Zestrun::NetworkManager::I()->m_ConnectionSpeed = 0.101f;
        unit->InitTeamDetail("Bo");
        Frame();
        EXPECT_EQ(billboard->m_BadConnection->activeSelf(), index == 7) << index;
        Zestrun::NetworkManager::I()->m_ConnectionSpeed = 0.1f;
        // The mark is given 3.1 s to go out after the reading has improved.
        Seconds(3.1f);
        EXPECT_FALSE(billboard->m_BadConnection->activeSelf()) << index;
    }
}

}  // namespace
