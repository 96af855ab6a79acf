/*
 * Flies bullets through a small physics world, one fixed step at a time, and checks when they end,
 * whom they hit and how they are pooled. Tests build an inactive template, Fire takes a copy from
 * BulletManager, places it and starts it with InitBullet, and Step or StepsUntil moves time on.
 * Units push the hits they receive into one shared list, which the tests compare as a whole. The
 * gun tests build on the same fixture but fire through a gun module, then search the scene for the
 * bullets it made. Most expected numbers follow from a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/BulletManager.h"
#include "arena/weapons/GunModule.h"
#include "arena/weapons/MapObjects.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"

namespace {

using Zestrun::BaseBullet;
using Zestrun::BulletInfo;
using Zestrun::DummyUnit;

// The victim is the index of the unit that was hit; the other three come from the hit event. The
// defaulted comparison lets a test compare whole lists, so a missing, extra or reordered hit
// fails.
struct Hit {
    uint32_t victim, shooter, bullet, sub;
    bool operator==(const Hit&) const = default;
};

// A flat world on the project's layers, a room replica (own index 7) and
// bullets made from templates built here, as the bullet templates are
// authored: a body without gravity and a small trigger on "IOBullet".
class BulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        m_App.AddModule<engine::PhysicsWorld>();
        room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
        room->PlayerIndex = 7;
        floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("IOFloor"));
        floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(200, 1, 200));
        // The box is 1 high and centred at -0.5, which puts the walking surface at y = 0.
        floor->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
    }

    // Kind chooses the bullet class under test. The object is switched off before anything is
    // added, so the template stays a source for copies and does not take part in the world itself.
    template <class Kind = Zestrun::SnipingBullet>
    Kind* Template(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("IOBullet"));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* trigger = go->AddComponent<engine::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.1f);
        return go->AddComponent<Kind>();
    }
    // Range over speed gives the flight time the tests reckon with: 10 at speed 20 is 0.5 s, or 25
    // steps.
    static std::shared_ptr<BulletInfo> Record(int32_t range, float speed) {
        auto r = std::make_shared<BulletInfo>();
        r->m_BulletInfoId = 1;
        r->m_BulletRange = range;
        r->m_BulletSpeed = speed;
        return r;
    }
    // A unit standing at x on the unit layer, whose hits are recorded.
    DummyUnit* Unit(uint32_t index, float x, float z = 0) {
        engine::GameObject* go = engine::GameObject::Create("Unit" + std::to_string(index));
        go->SetLayer(engine::LayerMask::NameToLayer("IOUnit"));
        // With this radius a bullet coming along the x axis meets the unit half a unit before its
        // x.
        go->AddComponent<engine::CharacterController>()->SetRadius(0.5f);
        auto* unit = go->AddComponent<DummyUnit>();
        unit->PlayerIndex = index;
        go->transform()->SetPosition(engine::Vector3(x, 1, z));
        // The event carries only shooter, bullet and sub index, so the handler captures the unit's
        // own index to record who was hit.
        unit->BeingHitEvent.Add([this, index](uint32_t s, uint32_t b, uint32_t sub) { hits.push_back({index, s, b, sub}); });
        return unit;
    }
    // Goes through the pool as the game code does, and puts the copy in place before InitBullet
    // starts the flight. The 0 after the shooter is the target's index, meaning no target; the
    // homing test calls InitBullet itself to pass one. The record may be null for a landmine,
    // which needs neither range nor speed.
    BaseBullet* Fire(BaseBullet* kind, const std::shared_ptr<BulletInfo>& record, uint32_t shooter,
                     const engine::Vector3& from, const engine::Vector3& direction, uint32_t bullet = 1, uint32_t sub = 0) {
        BaseBullet* b = Zestrun::BulletManager::CreateBullet(kind);
        b->transform()->SetPosition(from);
        b->InitBullet(record, shooter, 0, bullet, sub, direction, 0, 1, 0);
        return b;
    }
    // Each frame lasts exactly one fixed step, so counting calls counts physics steps.
    static void Step() { engine::Application::StepFrame(engine::Time::fixedDeltaTime()); }
    // Returns the number of the step in which the bullet ended, counting from 1, or -1 if it
    // outlived the limit. The flag can still be read afterwards because an ended bullet goes back
    // to the pool and is not freed.
    static int StepsUntil(const BaseBullet* b, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (b->m_IsDestroyed) return i;
        }
        return -1;
    }

    engine::Application m_App;  // made first, gone last
    Zestrun::LobbyManager* room = nullptr;
    engine::GameObject* floor = nullptr;
    std::vector<Hit> hits;
};

TEST_F(BulletTest, TheRangeCheckSleepsTheFlightTimeLessThreeStepsThenMeasuresEachStep) {
    // Range 10 at speed 20: asleep for 0.44 s (22 steps), whatever the bullet does meanwhile.
    BaseBullet* b = Fire(Template("Shot"), Record(10, 20), 7, engine::Vector3(0, 5, 0), engine::Vector3(1, 0, 0));
    // This step is one of the 22 asleep. The 22 counted below therefore end in step 23, the first
    // that measures, although the bullet was out of range from the second step on.
    Step();
    b->transform()->SetPosition(engine::Vector3(0, 5, 50));  // far past its range at once
    EXPECT_EQ(StepsUntil(b, 40), 22) << "measured first in the step after the sleep";

    // Range 1 at speed 100: the flight is shorter than three steps, so it measures from the first step.
    BaseBullet* quick = Fire(Template("Quick"), Record(1, 100), 7, engine::Vector3(0, 5, 0), engine::Vector3(1, 0, 0));
    // The flight takes 0.01 s, less than the 0.06 s of three steps, so no sleep is left. One step
    // at speed 100 covers 2 units, already past the range of 1.
    EXPECT_EQ(StepsUntil(quick, 10), 1);

    // Flying on its own, a bullet ends in the first step 10 units out.
    BaseBullet* free = Fire(Template("Free"), Record(10, 20), 7, engine::Vector3(0, 5, 0), engine::Vector3(0, 0, 1));
    // At 0.4 units a step the bullet reaches 10 after 25 steps; the upper bound leaves one step of
    // slack.
    const int steps = StepsUntil(free, 40);
    EXPECT_GE(steps, 25);
    EXPECT_LE(steps, 26);
}

TEST_F(BulletTest, ABulletPassesItsShooterHitsTheNextUnitAndEndsAtAWallOneStepBack) {
    Unit(3, 2);
    Unit(8, 5);
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1, 4, 4));
    wall->transform()->SetPosition(engine::Vector3(0, 1, 6));
    // Runs the world once with the units and the wall in place before the first shot.
    Step();
    auto record = Record(30, 10);
    // Shooter 3, bullet 4 and sub index 2 all differ, so a swapped argument would show up in the
    // recorded hit. Unit 3 stands at x = 2, in the line of fire before unit 8 at x = 5.
    BaseBullet* b = Fire(Template("Shot"), record, 3, engine::Vector3(0, 1, 0), engine::Vector3(1, 0, 0), 4, 2);
    StepsUntil(b, 100);
    EXPECT_EQ(hits, (std::vector<Hit>{{8, 3, 4, 2}})) << "player 3's bullet flies through player 3";

    // Player 0 has no shooter test; a wall ends a bullet without a hit.
    hits.clear();
    engine::GameObject* boom = engine::GameObject::Create("Boom");
    boom->SetActive(false);
    auto* wallShot = Template("WallShot");
    wallShot->m_ExplodeFX = boom;
    BaseBullet* w = Fire(wallShot, record, 0, engine::Vector3(0, 1, 0), engine::Vector3(0, 0, 1));
    // The wall is 4 deep around z = 6, so its near face is at z = 4. In 100 steps the bullet
    // covers 20 of its 30 units, so an end within the limit cannot come from the range.
    ASSERT_GT(StepsUntil(w, 100), 0);
    EXPECT_TRUE(hits.empty());
    // The same path as the first shot, but now unit 3 is not the shooter: it takes the hit, and
    // the bullet does not get as far as unit 8.
    BaseBullet* zero = Fire(Template("Zero"), record, 0, engine::Vector3(0, 1, 0), engine::Vector3(1, 0, 0));
    StepsUntil(zero, 100);
    EXPECT_EQ(hits, (std::vector<Hit>{{3, 0, 1, 0}}));
}

TEST_F(BulletTest, AFlameHitsEveryUnitItPassesButItsShooterAndEndsOnlyByRange) {
    Unit(7, 0);
    Unit(8, 2);
    Unit(9, 4);
    Step();
    // At 0.2 units a step the range of 6 takes 30 steps. Had the flame ended at the unit at x = 4,
    // it would have needed about 20 at most, so the step count below tells the two endings apart.
    BaseBullet* f = Fire(Template<Zestrun::FlameBullet>("Flame"), Record(6, 10), 7, engine::Vector3(0, 1, 0),
                         engine::Vector3(1, 0, 0), 5, 1);
    const int steps = StepsUntil(f, 100);
    EXPECT_EQ(hits, (std::vector<Hit>{{8, 7, 5, 1}, {9, 7, 5, 1}}));
    EXPECT_GE(steps, 30) << "it ended by its range";
}

TEST_F(BulletTest, ALandmineIgnoresTheUnitThatLaidItAndEndsTwoSecondsAfterItIsLaid) {
    DummyUnit* owner = Unit(8, 0);
    Step();
    auto* kind = Template<Zestrun::LandmineBullet>("Mine");
    // A mine has no record and no direction; it lies where it is put. Its sub index constant is
    // the 101 expected in the hit below.
    BaseBullet* mine = Fire(kind, nullptr, 8, engine::Vector3(0, 0.2f, 0), engine::Vector3::zero, 21,
                            Zestrun::LobbyManager::kLandmineSubIndex);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(mine->m_IsDestroyed) << "the unit that laid it stands on it";
    EXPECT_TRUE(hits.empty());
    // The owner has to leave before unit 9 takes its place, so that the mine meets only the
    // newcomer. By the check 22 steps, or 0.44 s, have passed, well short of the two seconds, so
    // only the hit can have ended it.
    owner->transform()->SetPosition(engine::Vector3(20, 1, 0));
    Unit(9, 0);
    Step();
    Step();
    EXPECT_TRUE(mine->m_IsDestroyed);
    EXPECT_EQ(hits, (std::vector<Hit>{{9, 8, 21, 101}}));

    // Laid 10 units from the owner's new place, so no unit touches it and time alone ends it. Two
    // seconds are 100 steps, and the tolerance allows one step either way.
    BaseBullet* idle = Fire(kind, nullptr, 8, engine::Vector3(30, 0.2f, 0), engine::Vector3::zero);
    const int steps = StepsUntil(idle, 200);
    EXPECT_NEAR(steps * engine::Time::fixedDeltaTime(), 2.0f, 0.03f);
}

TEST_F(BulletTest, AMortarPassesWallsForItsFirstThirdOfASecondThenExplodesOnAnything) {
    auto* kind = Template<Zestrun::MortarBullet>("Mortar");
    // Both models are children of the template, so they are copied along with it and a shell shows
    // its own explosion.
    engine::GameObject* model = engine::GameObject::Create("Model", kind->transform());
    engine::GameObject* blast = engine::GameObject::Create("Blast", kind->transform());
    kind->m_BulletModel = model;
    kind->m_ExplosionModel = blast;
    // The upward kick: 78.48 x (20 / 10) x 0.5.
    auto* shell = static_cast<Zestrun::MortarBullet*>(
        Fire(kind, Record(20, 10), 7, engine::Vector3(0, 1, 0), engine::Vector3(1, 0, 0)));
    EXPECT_NEAR(shell->Velocity().y, 78.48f, 1e-3f);
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    auto* wallBox = wall->AddComponent<engine::BoxCollider>();
    // One touch falls before a third of a second and one after it: 0.2 s is 10 steps, 0.36 s is
    // 18.
    const struct {
        float at;      // seconds after the shot when the wall is touched
        bool explodes;
    } cases[] = {{0.2f, false}, {0.36f, true}};
    for (const auto& c : cases) {
        // Fired far from the wall and high above the floor, so the shell meets nothing on its own
        // and the only touches are those made by hand below.
        auto* s = static_cast<Zestrun::MortarBullet*>(
            Fire(kind, Record(20, 10), 7, engine::Vector3(50, 30, 50), engine::Vector3(1, 0, 0)));
        while (s->m_AliveTimer < c.at - 1e-4f) Step();
        // The wait above stops a hair short of the wanted time, because summed float steps may
        // land just under 0.2 and would cost another step. The wall is on no special layer, so the
        // grace time applies to it.
        s->OnBulletHit(*wallBox);
        EXPECT_EQ(s->m_ExplosionModel->activeSelf(), c.explodes) << c.at;
        if (!c.explodes) {
            // Still at 0.2 s, so it is the floor and not the age of the shell that makes the
            // difference.
            s->OnBulletHit(*floor->GetComponent<engine::BoxCollider>());
            EXPECT_TRUE(s->m_ExplosionModel->activeSelf()) << "the floor explodes it at once";
        }
        // The explosion shows for 0.1 s, about 5 steps, before the shell counts as destroyed; the
        // limit of 10 gives twice that.
        EXPECT_GT(StepsUntil(s, 10), 0) << "back in the pool 0.1 s later";
    }
}

TEST_F(BulletTest, ABubbleStopsOnAStopLayerOnlyAfterItsFirstSixHundredthsOfASecond) {
    auto* kind = Template<Zestrun::BubbleBullet>("Bubble");
    const int stopLayer = engine::LayerMask::NameToLayer("IOFloor");
    // The mask holds one bit per layer, so the layer's index is shifted into place and not stored
    // as it is.
    kind->stopLayers = engine::LayerMask(1 << stopLayer);
    auto* early = static_cast<Zestrun::BubbleBullet*>(
        Fire(kind, Record(10, 10), 7, engine::Vector3(0, 5, 0), engine::Vector3(1, 0, 0)));
    Step();
    // The bubble flies at y = 5, far above the floor, so the touch is handed to it. After one step
    // it is 0.02 s old and must ignore the touch; after three it is 0.06 s old and must stop.
    early->OnBulletHit(*floor->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(early->m_HitStopObject);
    Step();
    Step();
    early->OnBulletHit(*floor->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(early->m_HitStopObject);
    // Stopping only takes away the speed.
    EXPECT_EQ(early->Velocity(), engine::Vector3::zero);
}

TEST_F(BulletTest, AHomingBulletSteersOnlyToATargetWithinReach) {
    // The bullet starts at z = 0 and flies along x, so the targets are 10 and 15.5 away at the
    // shot: one inside the homing reach, one beyond it.
    for (const auto& [index, z, steers] : {std::tuple{8u, 10.0f, true}, std::tuple{9u, 15.5f, false}}) {
        DummyUnit* target = Unit(index, 0, z);
        auto member = std::make_unique<Zestrun::LobbyManager::LobbyPlayer>();
        member->m_Unit = target;
        // The bullet is given only the target's index, so the unit has to be entered in the room's
        // player map under it.
        room->m_LobbyPlayerMap[index] = std::move(member);
        auto* kind = Template<Zestrun::HomingBullet>("Homing" + std::to_string(index));
        kind->m_TurningForce = 6;
        BaseBullet* b = Zestrun::BulletManager::CreateBullet(kind);
        b->transform()->SetPosition(engine::Vector3(0, 1, 0));
        b->InitBullet(Record(10, 10), 7, index, 1, 0, engine::Vector3(1, 0, 0), 0, 1, 0);
        for (int i = 0; i < 10; ++i) Step();
        // The shot has no z speed of its own, so after 0.2 s anything above 0.5 comes from
        // steering towards the target.
        EXPECT_EQ(b->Velocity().z > 0.5f, steers) << index;
        // Clears the target away so that it plays no part in the next round.
        target->transform()->SetPosition(engine::Vector3(100, 1, 100));
    }
}

TEST_F(BulletTest, AReturnedBulletIsPooledUntilThePoolIsGone) {
    auto* kind = Template("Shot");
    BaseBullet* b = Fire(kind, Record(10, 20), 7, engine::Vector3(0, 5, 0), engine::Vector3(1, 0, 0));
    b->ShowDestroyFX();
    // The second call must not return the bullet again: a copy pooled twice could be handed out
    // for two shots at once.
    b->ShowDestroyFX();  // once per flight
    Step();
    EXPECT_EQ(Zestrun::BulletManager::CreateBullet(kind), b) << "the same copy again";
    Zestrun::BulletManager::ReturnBullet(b);
    // From here on there is no pool. Returning a bullet must then destroy it, or it would stay in
    // the scene with no owner.
    engine::Object::Destroy(Zestrun::BulletManager::I()->gameObject());
    Step();
    EXPECT_TRUE(Zestrun::BulletManager::IsDestroyed());
    // Copied directly, since asking the manager for a bullet would need the pool that was just
    // destroyed.
    BaseBullet* fresh = engine::Instantiate(kind);
    // The id is taken while the bullet lives, because the pointer must not be followed once the
    // object is gone.
    const int32_t id = fresh->GetInstanceID();
    Zestrun::BulletManager::ReturnBullet(fresh);
    Step();
    EXPECT_FALSE(engine::Object::IsAliveId(id));
}

// A landmine slot left empty below the count must place nothing, as an id
// past the end does; both log the id.
TEST_F(BulletTest, LandminesArePlacedByLevelAndSlotAndAnEmptySlotPlacesNothing) {
    auto* mine = Template<Zestrun::LandmineBullet>("Mine");
    for (const char* name : {"L1", "L2", "L3"}) {
        engine::GameObject* fx = engine::GameObject::Create(name);
        fx->SetActive(false);
        mine->m_LevelFXEffect.push_back(fx);
    }
    // Slot 0 holds the mine and slot 1 is empty, so the count is 2: slot 1 tests the empty entry
    // and slot 2 the one past the end.
    room->m_LandmineTemplates = {mine, nullptr};
    // The message gives only x and z. The height of 0.2 checked below is set by the room, not by
    // the sender.
    auto lay = [&](uint32_t id, uint32_t level, uint32_t slot) {
        auto m = std::make_shared<Pb::CreateLandmineInfo>();
        m->set_landmineentityid(id);
        m->set_landminelevel(level);
        m->set_landmineinfoid(slot);
        m->set_playerindex(8);
        m->set_xpos(4);
        m->set_zpos(5);
        room->InstantiateLandmine(m);
    };
    // Looks for active landmines among the scene's root objects, leaving out the template, so it
    // sees a mine however it was placed.
    auto placed = [&] {
        std::vector<BaseBullet*> out;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* b = go->GetComponent<Zestrun::LandmineBullet>(); b && b != mine && go->activeSelf()) out.push_back(b);
        return out;
    };
    // Set up before the first call so that it catches each line the calls below write.
    engine::LogCapture log;
    // Level 0 is refused although slot 0 is filled; the next two calls have a valid level but no
    // template.
    lay(30, 0, 0);
    lay(31, 2, 1);
    lay(32, 2, 2);
    EXPECT_TRUE(placed().empty());
    // The log names the slot, 1 or 2, and not the entity ids 31 and 32.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "landmine 1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "landmine 2"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "landmine 0"), 0) << "level 0 is not even logged";
    lay(33, 3, 0);
    const std::vector<BaseBullet*> laid = placed();
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0]->m_BulletIndex, 33u);
    EXPECT_EQ(laid[0]->m_BulletSubIndex, 101u);
    EXPECT_EQ(laid[0]->m_PlayerIndex, 8u);
    EXPECT_FLOAT_EQ(laid[0]->transform()->position().y, 0.2f);
    // The list keeps one place per level, so level n is found at n - 1. Here place 2 holds the
    // shown effect, while place 0 stays null because that effect was not made.
    ASSERT_EQ(laid[0]->m_CachedLevelFXEffect.size(), 3u);
    EXPECT_TRUE(laid[0]->m_CachedLevelFXEffect[2] && laid[0]->m_CachedLevelFXEffect[2]->activeSelf()) << "level 3 shows effect 2";
    EXPECT_FALSE(laid[0]->m_CachedLevelFXEffect[0]);
}

TEST_F(BulletTest, APracticeTargetTellsTheShooterItKnowsAndEndsTheBullet) {
    DummyUnit* shooter = Unit(7, 0);
    auto member = std::make_unique<Zestrun::LobbyManager::LobbyPlayer>();
    member->m_Unit = shooter;
    // Only player 7 is entered in the room. Shooter 55 is not, so there is no unit to tell when
    // its bullet strikes.
    room->m_LobbyPlayerMap[7] = std::move(member);
    std::vector<uint32_t> targets;
    shooter->HitShootingTargetEvent.Add([&](Zestrun::ShootingTarget* t) { targets.push_back(t->EntityId); });
    for (const auto& [id, x] : {std::pair{1u, 4.0f}, std::pair{2u, -4.0f}}) {
        engine::GameObject* go = engine::GameObject::Create("Target" + std::to_string(id));
        go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1, 2, 1));
        go->AddComponent<Zestrun::ShootingTarget>()->EntityId = id;
        go->transform()->SetPosition(engine::Vector3(x, 1, 3));
    }
    Step();
    BaseBullet* known = Fire(Template("Shot"), Record(20, 10), 7, engine::Vector3(4, 1, 0), engine::Vector3(0, 0, 1));
    BaseBullet* stranger = Fire(Template("Other"), Record(20, 10), 55, engine::Vector3(-4, 1, 0), engine::Vector3(0, 0, 1));
    // In 30 steps the bullets could fly 6 of their 20 units, and the targets' near faces are 2.5
    // away. An end by now therefore comes from the target and not from the range.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(targets, std::vector<uint32_t>{1}) << "the unknown shooter's hit reports nothing";
    EXPECT_TRUE(known->m_IsDestroyed && stranger->m_IsDestroyed);
}

// --- the gun ---------------------------------------------------------------------

class GunTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        engine::GameObject* robot = engine::GameObject::Create("Robot");
        engine::GameObject* aim = engine::GameObject::Create("AimLine", robot->transform());
        aim->transform()->SetLocalPosition(engine::Vector3(0, 1, 0.8f));
        aim->AddComponent<engine::TrailRenderer>();
        gun = robot->AddComponent<Zestrun::GunModule>();
        shot = Template("Shot");
        record = std::make_shared<BulletInfo>();
        record->m_BulletInfoId = 20001;
        // At speed 1 this range lasts 50 s, so no bullet ends during a test and the counts show
        // just what was fired.
        record->m_BulletRange = 50;
        record->m_BulletSpeed = 1;
        record->m_BulletModelDetail = shot->gameObject();
        BulletInfo::BulletLevelSetting one, two;
        // An entry's second value is its angle in degrees and its third the delay in seconds.
        // Level 1 fires one bullet at once and one after 0.05 s; level 2 fires two at once, 10
        // degrees to either side, and one after 0.2 s.
        one.m_AngleSetting = {{engine::Vector3::zero, 0, 0}, {engine::Vector3::zero, 0, 0.05f}};
        two.m_AngleSetting = {{engine::Vector3::zero, -10, 0}, {engine::Vector3::zero, 10, 0}, {engine::Vector3::zero, 0, 0.2f}};
        record->m_BulletLevelSetting = {one, two};
        // The table gets a copy, so the record must be complete here; changing it later would not
        // reach the gun.
        Zestrun::StaticResManager::LoadTable(std::vector<BulletInfo>{*record});
    }
    // Pooled bullets stay in the scene, so the ended and inactive ones are left out, as is the
    // template.
    std::vector<BaseBullet*> Flying() const {
        std::vector<BaseBullet*> out;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (BaseBullet* b = go->GetComponent<BaseBullet>(); b && b != shot && !b->m_IsDestroyed && go->activeSelf())
                out.push_back(b);
        return out;
    }
    // Level 0 leaves a side of the gun without a barrel, and level n uses the record's setting n -
    // 1.
    static Pb::GunAttrib Gun(uint32_t front, uint32_t side, uint32_t rear, uint32_t size = 0) {
        Pb::GunAttrib g;
        g.set_guntype(20001);
        g.set_gunfrontlevel(front);
        g.set_gunsidelevel(side);
        g.set_gunrearlevel(rear);
        g.set_gunsizelevel(size);
        return g;
    }

    Zestrun::GunModule* gun = nullptr;
    Zestrun::SnipingBullet* shot = nullptr;
    std::shared_ptr<BulletInfo> record;
};

TEST_F(GunTest, SideBarrelsFireRightThenLeftWithSubIndexesCountingAcrossThem) {
    gun->Activate(7, 0, 3, engine::Vector3(0, 0, 1), Gun(0, 2, 0, 7), 0, 0);
    std::vector<BaseBullet*> now = Flying();
    ASSERT_EQ(now.size(), 4u) << "two due at once from each side point";
    for (BaseBullet* b : now) {
        EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.8f) << "size level 7";
        EXPECT_EQ(b->m_BulletIndex, 3u);
        const float x = b->transform()->forward().x;
        // The gun aims along +z, so the right barrel faces +x and the left one -x. The 10 degree
        // spread still leaves x at about 0.98 on the right, well above 0.9.
        EXPECT_EQ(b->m_BulletSubIndex < 2, x > 0.9f) << "right first (sub 0, 1), then left (2, 3)";
    }
    // 12 steps are 0.24 s, past the 0.2 s delay, so each side has added its third bullet.
    for (int i = 0; i < 12; ++i) Step();
    std::vector<uint32_t> subs;
    for (BaseBullet* b : Flying()) subs.push_back(b->m_BulletSubIndex);
    // Sorted because the order of objects in the scene is not what is tested; each sub index must
    // occur exactly once.
    std::sort(subs.begin(), subs.end());
    EXPECT_EQ(subs, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5})) << "the delayed ones in the order they came due";
}

TEST_F(GunTest, ADelayedEntryFiresInTheThirdStepAndANewShotCancelsIt) {
    gun->Activate(7, 0, 1, engine::Vector3(1, 0, 0), Gun(1, 0, 0), 0, 0);
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    Step();
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 2u) << "0.05 s is due at 0.06 s";

    // Two side barrels fire two bullets each at once and hold back one each for 0.2 s. The next
    // shot comes a single step later, while both are still waiting.
    gun->Activate(7, 0, 2, engine::Vector3(1, 0, 0), Gun(0, 2, 0), 0, 0);
    Step();
    gun->Activate(7, 0, 3, engine::Vector3(1, 0, 0), Gun(1, 0, 0), 0, 0);
    // 0.3 s is longer than either delay, so a held-back bullet that was not cancelled would have
    // appeared.
    for (int i = 0; i < 15; ++i) Step();
    int second = 0, third = 0;
    for (BaseBullet* b : Flying()) {
        // Counted by bullet index, because the bullets of the first shot are still flying too.
        second += b->m_BulletIndex == 2;
        third += b->m_BulletIndex == 3;
    }
    EXPECT_EQ(second, 4) << "the 0.2 s entries of shot 2 were cancelled";
    EXPECT_EQ(third, 2);
}

TEST_F(GunTest, AGunKindWithoutARecordFiresNothing) {
    Pb::GunAttrib none = Gun(1, 1, 1);
    none.set_guntype(999);
    // Cleared so that no record kept from before can stand in for the missing one. All three
    // barrels are at level 1, so with a record this shot would fire.
    gun->m_CachedBulletInfo = nullptr;
    gun->Activate(7, 0, 1, engine::Vector3(1, 0, 0), none, 0, 0);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(GunTest, TheFlameThrowerFiresFiveBulletsAtItsAngles) {
    auto* flamer = engine::GameObject::Create("Flamer")->AddComponent<Zestrun::GunModuleDF>();
    flamer->Activate(7, 0, 6, engine::Vector3(0, 0, 1), Gun(1, 0, 0), 0, 0);
    std::vector<BaseBullet*> five = Flying();
    // Level 1 of the record would fire only one bullet at once, so the five angles come from this
    // gun module itself.
    ASSERT_EQ(five.size(), 5u);
    const float angles[] = {0, -10, 10, -20, 20};
    for (BaseBullet* b : five) {
        const engine::Vector3 f = b->transform()->forward();
        // The aim is +z, so atan2 of x over z gives the turn away from it, and the factor turns
        // radians into degrees. The sub index picks the expected angle, which fixes the order as
        // well: 0 straight ahead, then pairs spreading outwards.
        EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, angles[b->m_BulletSubIndex], 1e-2f) << b->m_BulletSubIndex;
    }
}

}  // namespace
