// The unit component: sides, the collider lookup, bullet layers, start,
// enable and disable, destruction and an inert template.
#include "UnitFixture.h"

#include <cmath>

#include "combat/stats/UnitTeam.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

// The cases fit sides grouped in twos: 0 with 1, 2 with 3, and 4 in the next group. By halves, 1
// and 2 give 0 and 1 and are hostile, while 2 and 3 both give 1 and are not. The pair 3 and 4
// shows that being neighbours is not enough for peace, and both orders of 0 and 1 are tried.
TEST(UnitSides, HostilityFollowsTheSidePairs) {
    struct Case {
        int a, b;
        bool hostile;
    };
    const Case cases[] = {{0, 1, false}, {1, 0, false}, {1, 2, true}, {0, 2, true}, {2, 2, false}, {1, 1, false},
                          {0, 0, false}, {2, 3, false}, {3, 4, true}};
    for (const Case& c : cases) EXPECT_EQ(Unit::isHostileSide(c.a, c.b), c.hostile) << c.a << "," << c.b;
}

TEST_F(UnitFixture, StartJoinsTheListsAndRequestsIdle) {
    Unit* u = MakeUnit({});
    Steps(1);
    // One step is enough for the whole start: the model is prepared, both living lists hold the
    // unit, and an idle action has been asked for.
    EXPECT_TRUE(u->OnStartDone());
    EXPECT_TRUE(u->PrepareModelDone());
    EXPECT_EQ(Unit::livingUnits->size(), 1u);
    EXPECT_EQ(IAttackedStatic::livingAttackTargets->size(), 1u);
    EXPECT_TRUE(u->Targetable());
    EXPECT_EQ(u->LatestActionEnum(), ActionEnum::IDLE);
    EXPECT_EQ(ControllerOf(u)->calls.front(), "onStart");
    // The mask holds one bit per layer number, so a unit on layer 8, say, is looked up as bit 256.
    // Starting a unit has to set the bit of its own layer, because the collider lookup depends on
    // it.
    EXPECT_NE(*Unit::allUnitsLayerMask & (1 << u->gameObject()->layer()), 0);
    // Another step passes before the requested idle is checked as the running action with its clip
    // name.
    Steps(1);
    ASSERT_NE(u->curAction, nullptr);
    EXPECT_EQ(u->curAction->actionEnum, ActionEnum::IDLE);
    EXPECT_EQ(u->curActionAnimationName, "Idle");
}

TEST_F(UnitFixture, ColliderLookupNeedsALayerSomeUnitUsed) {
    Unit* u = MakeUnit({});
    // An object on the enemy layer, which no unit has used yet, with a Unit.
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->SetLayer(engine::LayerMask::NameToLayer("UnitsEnemy"));
    auto* ball = other->AddComponent<engine::SphereCollider>();
    Steps(1);
    // The character controller sits on the unit's own object and is itself a collider, so it leads
    // straight back to the unit.
    EXPECT_EQ(Unit::getUnit(u->characterController.Get()), u);
    EXPECT_EQ(Unit::getUnit(ball), nullptr);
    // A child collider without a unit answers through its attached body.
    engine::GameObject* child = engine::GameObject::Create("Child", u->transform());
    // The child gets the unit's layer so that the layer condition is met and only the way from
    // part to unit is tested. It has no body of its own, so its collider belongs to the Rigidbody
    // that MakeUnit put on the unit.
    child->SetLayer(u->gameObject()->layer());
    auto* part = child->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(Unit::getUnit(part), u);
}

TEST_F(UnitFixture, BulletLayerFollowsTheUnitsLayer) {
    // The side picks the layer in MakeUnit: side 1 goes on "UnitsPlayer" and side 2 on
    // "UnitsEnemy". The player flag stays off, so the layer alone marks this unit as the player's.
    Unit* player = MakeUnit({.name = "P", .side = 1});
    Unit* enemy = MakeUnit({.name = "E", .side = 2});
    SkillEvent shot = Event(0, SkillEventEnum::FIRE_BULLET);
    engine::GameObject* rock = Template("Rock");
    shot.paraPrefab = rock->transform();
    SkillInfo* skill = MakeSkill("Throw", {shot});
    Steps(1);
    // The event is executed directly, without an action or a step, so the bullets must be in the
    // scene as soon as the call returns.
    player->executeSkillEvent(skill, 1, 0, 0);
    enemy->executeSkillEvent(skill, 1, 0, 0);
    int bullets = 0, npc = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // With position 0, rfind can match only at the start of the name, so a copy with something
        // added after "Rock" still counts. The template itself hangs under the inactive Templates
        // root and is not among the scene's roots.
        if (root->GetName().rfind("Rock", 0) != 0) continue;
        const std::string layer = engine::LayerMask::LayerToName(root->layer());
        bullets += layer == "Bullets";
        npc += layer == "NpcBullets";
    }
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(npc, 1);
}

TEST_F(UnitFixture, InactiveOnStartDoneRunsTheWholeStartThenHides) {
    engine::GameObject* go = nullptr;
    {
        Unit* u = MakeUnit({});
        // This has to come before the first step, since the flag is read when the start finishes.
        u->setInactiveOnStartDone();
        go = u->gameObject();
    }
    Steps(1);
    Unit* u = go->GetComponent<Unit>();
    EXPECT_FALSE(go->activeSelf());
    // Being inactive does not take a unit off the living list. It only stops being targetable, and
    // it becomes so again as soon as it is activated, with no step in between.
    EXPECT_EQ(Unit::livingUnits->size(), 1u);
    EXPECT_EQ(u->LatestActionEnum(), ActionEnum::IDLE);
    EXPECT_FALSE(u->Targetable());
    go->SetActive(true);
    EXPECT_TRUE(u->Targetable());
    EXPECT_TRUE(u->forceAcceptActionAfterDisable);
}

TEST_F(UnitFixture, DisablingTellsEveryHolderAtOnceAndDestroyingLeavesAllLists) {
    Unit* u = MakeUnit({});
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* ref = holder->AddComponent<TestReferer>();
    UnitTeam team;
    // The team and the unit are told about each other in two separate calls. The team is a local
    // object, so the unit is destroyed further down while the team still exists.
    team.Add(u);
    u->SetTeam(&team);
    Steps(1);
    // A holder registers by adding itself to this list. Disabling the unit notifies the holders
    // and empties the list, so one loss gives exactly one notice.
    u->RefererList().push_back(ref);
    u->gameObject()->SetActive(false);
    EXPECT_FALSE(u->Targetable());
    EXPECT_EQ(ref->lost, 1);
    EXPECT_TRUE(u->RefererList().empty());
    u->gameObject()->SetActive(true);
    // Destroying at once, not at the end of a frame, lets the lists be checked without another
    // step. All three must have dropped the unit by the time the call returns, or they would keep
    // a dangling pointer.
    engine::Object::DestroyImmediate(u->gameObject());
    EXPECT_TRUE(Unit::livingUnits->empty());
    EXPECT_TRUE(IAttackedStatic::livingAttackTargets->empty());
    EXPECT_TRUE(team.units.empty());
}

TEST_F(UnitFixture, ATemplateWithoutStatsOrControllerStaysInert) {
    // The capture is set up before the object exists so that no message is missed.
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* u = go->AddComponent<Unit>();
    Steps(2);
    // Two steps ran but only one error is expected, so the failed start must not report again on
    // each step.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bare"), 1);
    EXPECT_FALSE(u->OnStartDone());
    EXPECT_TRUE(Unit::livingUnits->empty());
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

TEST_F(UnitFixture, ALockedUnitsStatsAndControllerRunButItsActionsWait) {
    Unit* u = MakeUnit({});
    Steps(3);
    // At 0.02 s a step the lock lasts about 10 steps. The first check comes after 5 steps, 0.1 s,
    // inside the lock; the second comes after 15 steps, 0.3 s, well past its end.
    u->addControlDisabledTime(0.2f);
    const int updates = ControllerOf(u)->updates;
    const float played = u->curActionPlayedTime;
    Steps(5);
    // The controller goes on getting one update per step during the lock, while the played time of
    // the action stands still.
    EXPECT_EQ(ControllerOf(u)->updates, updates + 5);
    EXPECT_FLOAT_EQ(u->curActionPlayedTime, played);
    Steps(10);  // the lock ends in a step, and actions run again
    EXPECT_FALSE(u->ControlDisabled());
    EXPECT_GT(u->curActionPlayedTime, played);
    // A disabled controller is not updated.
    ControllerOf(u)->SetEnabled(false);
    const int before = ControllerOf(u)->updates;
    Steps(3);
    EXPECT_EQ(ControllerOf(u)->updates, before);
}

TEST_F(UnitFixture, AWalkerTurnsOnlyWhenItsHeadingIsMoreThanADegreeOff) {
    Unit* u = MakeUnit({});
    Steps(2);
    const float half = 0.5f * engine::Mathf::Deg2Rad;
    // The sine and cosine of half a degree give a direction 0.5 degrees off the unit's heading of
    // 0, which is under the threshold, so the yaw must stay where it was.
    u->setPendingAction(ActionEnum::WALK, engine::Vector3(std::sin(half), 0, std::cos(half)));
    Steps(1);
    EXPECT_NEAR(u->transform()->eulerAngles().y, 0, 1e-3f);
    // Straight along x is a yaw of 90 degrees. The full turn is expected within a single step, so
    // the heading is set and not eased towards.
    u->setPendingAction(ActionEnum::WALK, engine::Vector3(1, 0, 0));
    Steps(1);
    EXPECT_NEAR(u->transform()->eulerAngles().y, 90, 1e-2f);
}

}  // namespace
}  // namespace unittest
