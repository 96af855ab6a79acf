// The cannon: idle turning and the fire state on the skill's clock, the
// warning line, the checks of authored indexes and missing parts; and the
// rolling rock that keeps the speed of its curve.
#include "../unit/UnitFixture.h"

#include "combat/bullets/Bullet.h"
#include "combat/stage/Cannon.h"
#include "combat/stage/RockBallTrap.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

// Places a cannon or a rolling rock in the scene, runs engine time and checks what came out:
// recorded controller calls, spawned root objects, logged errors, curve time or speed. MakeCannon
// gives a short first idle and a very long later one, so a cannon fires once within a test unless
// the test changes those times. Mark and CountRoots work as a pair: an event spawns a named
// template, and the scene's roots are counted by that name. Where a test loops over cases, it
// either rebuilds the scene first or destroys its cannon at the end, so that counts start afresh.
class CannonTest : public UnitFixture {
protected:
    // A cannon at the origin facing +z, its turning base a child, side 2.
    Cannon* MakeCannon(SkillInfo* skill, bool withBase = true) {
        // The skill, side and idle times are set while the object is inactive, so activation sees
        // them complete. A test that changes a time afterwards must do so before its first step.
        engine::GameObject* go = engine::GameObject::Create("Cannon");
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("Scenery"));
        auto* cannon = go->AddComponent<Cannon>();
        if (withBase) cannon->turnBase = engine::GameObject::Create("Base", go->transform())->transform();
        cannon->fireSkillInfo = skill;
        cannon->sideId = 2;
        cannon->initialIdleStateTime = 0.1f;
        // Far longer than the tests run, so a second volley cannot disturb the counts.
        cannon->idleStateDuration = 60;
        go->SetActive(true);
        return cannon;
    }
    // The marker doubles as the name of the spawned object, which is how CountRoots finds it
    // again.
    SkillEvent Mark(float time, const std::string& marker) {
        SkillEvent e = Event(time, SkillEventEnum::FIRE_PARTICLE);
        e.paraPrefab = Template(marker)->transform();
        return e;
    }
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        // Matches the start of the name, so a suffix on a spawned copy does no harm, but one
        // marker must not be the beginning of another. Templates are not expected among these
        // roots: a test wants 0 for "Xa" while its template already exists.
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(prefix, 0) == 0 && go->IsAlive()) ++n;
        return n;
    }
    // The controller keeps its calls as strings, such as "warn:nearest:Cannon", and the whole
    // string has to match.
    static int CountCalls(Unit* u, const std::string& call) {
        const auto& calls = ControllerOf(u)->calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    void StepsFor(float seconds) {
        // The loop stops 1e-4 s short of the end, so a rounding error in the summed time does not
        // cost an extra step.
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-4f) Steps(1);
    }
};

TEST_F(CannonTest, TheNearestHostileInLineIsWarnedOnceAndTheOthersAsNotNearest) {
    // Made far to near, so the ray cast does not report them nearest first.
    Unit* far = MakeUnit({.name = "Far", .side = 1, .at = {0, 0, 9}});
    Unit* nearest = MakeUnit({.name = "Nearest", .side = 1, .at = {0, 0, 3}});
    Unit* mid = MakeUnit({.name = "Mid", .side = 0, .at = {0, 0, 6}});
    // Stands between the nearest and the middle unit but shares the cannon's side 2, so it must
    // get no warning although the line passes through it.
    Unit* ally = MakeUnit({.name = "Ally", .side = 2, .at = {0, 0, 4.5f}});
    SkillEvent warn = Event(0, SkillEventEnum::WARN_DAMAGE_LINE);
    warn.paraPos = {0, 1, 0};
    // Points 12 along +z from a height of 1, and the farthest unit stands at 9.
    warn.paraVelocity = {0, 0, 12};
    Cannon* cannon = MakeCannon(MakeSkill("Volley", {warn}));
    StepsFor(1.0f);
    EXPECT_EQ(cannon->state, Cannon::ActionState::IDLE);  // the one event played, idle again
    // One call of the nearest kind and none of the other: the closest unit must not be warned a
    // second time as part of the group.
    EXPECT_EQ(CountCalls(nearest, "warn:nearest:Cannon"), 1);
    EXPECT_EQ(CountCalls(nearest, "warn:other:Cannon"), 0);
    // Side 1 and side 0 are both hostile to side 2, and both units get the other kind of warning.
    for (Unit* u : {far, mid}) {
        EXPECT_EQ(CountCalls(u, "warn:other:Cannon"), 1) << u->gameObject()->GetName();
        EXPECT_EQ(CountCalls(u, "warn:nearest:Cannon"), 0) << u->gameObject()->GetName();
    }
    EXPECT_EQ(CountCalls(ally, "warn:other:Cannon") + CountCalls(ally, "warn:nearest:Cannon"), 0);
}

TEST_F(CannonTest, EventsPlayOnceEachOnTheSkillClockThenTheLongIdleFollows) {
    // Xb and Xc share a time and play in array order in one window.
    SkillInfo* skill = MakeSkill("Salvo", {Mark(0, "Xa"), Mark(0.1f, "Xb"), Mark(0.1f, "Xc"), Mark(0.3f, "Xd")});
    Cannon* cannon = MakeCannon(skill);
    cannon->idleStateDuration = 1.0f;
    StepsFor(0.08f);
    EXPECT_EQ(CountRoots("Xa"), 0);  // still in the first idle (0.1 s)
    // Now at about 0.68 s. The skill started at 0.1 s and its last event, at 0.3 on the skill's
    // clock, came at about 0.4 s.
    StepsFor(0.6f);
    EXPECT_EQ(CountRoots("Xa") + CountRoots("Xb") + CountRoots("Xc") + CountRoots("Xd"), 4);
    EXPECT_EQ(cannon->state, Cannon::ActionState::IDLE);
    EXPECT_FALSE(cannon->firstIdle);
    // Now at about 1.18 s. The second idle began near 0.4 s and lasts 1 s, so the next volley is
    // due near 1.4 s.
    StepsFor(0.5f);
    EXPECT_EQ(CountRoots("Xa"), 1);  // the later idle lasts 1 s
    // At about 1.98 s the second volley, from 1.4 to 1.7 s, is complete. The earlier objects are
    // still there, so the counts add up to 2.
    StepsFor(0.8f);
    EXPECT_EQ(CountRoots("Xa"), 2);
    EXPECT_EQ(CountRoots("Xd"), 2);
}

TEST_F(CannonTest, IndexesOutsideTheirRangesSkipTheEventWithAnErrorNamingTheSkill) {
    engine::GameObject* shell = Template("Shell");
    // The shell gets a collider, a body and a Bullet so that it is a full bullet template, which
    // leaves the index as the reason for skipping the event.
    shell->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    shell->AddComponent<engine::Rigidbody>();
    shell->AddComponent<Bullet>();
    struct Case {
        SkillEventEnum kind;
        int para1;
        int para3;
        bool bullet;  // the template is the bullet
    };
    const Case cases[] = {
        {SkillEventEnum::PARTICLE_EMIT_ON, 3, 0, false},
        {SkillEventEnum::PARTICLE_EMIT_ON, -1, 0, false},
        {SkillEventEnum::PARTICLE_EMIT_OFF, 3, 0, false},
        {SkillEventEnum::ATTACH_BULLET, 4, 0, true},
        {SkillEventEnum::DETACH_BULLET, 7, 0, false},
        {SkillEventEnum::FIRE_BULLET, 1, 0, true},    // one bullet event: index 1 is beyond it
        {SkillEventEnum::FIRE_BULLET, -1, 0, true},
        {SkillEventEnum::ATTACH_BULLET, 0, 2, true},  // bullet event of ATTACH_BULLET is para3
    };
    for (const Case& c : cases) {
        SkillEvent e = Event(0, c.kind);
        e.para1 = c.para1;
        e.para3 = c.para3;
        e.paraPrefab = c.bullet ? shell->transform() : Template("Spark")->transform();
        SkillInfo* skill = MakeSkill("UnitSkillOnCannon", {e});
        // Leaves index 0 as the only valid bullet event, so 1 is the first value beyond the end
        // and 2 and -1 are outside as well.
        skill->bulletEvents.resize(1);
        Cannon* cannon = MakeCannon(skill);
        // Capture starts after the cannon is built, so only messages from the event call are
        // counted.
        engine::LogCapture log;
        // Called directly without stepping, so the cannon's own clock has no part in the result.
        cannon->executeSkillEvent(skill, 1, 0, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "UnitSkillOnCannon"), 1)
            << "kind " << static_cast<int>(c.kind) << " para1 " << c.para1;
        // The event must be dropped before anything is spawned, not merely reported.
        EXPECT_EQ(CountRoots("Shell") + CountRoots("Spark"), 0);
        engine::Object::Destroy(cannon->gameObject());
    }
}

TEST_F(CannonTest, ACannonWithoutFireSkillOrBaseLogsAndStaysStill) {
    for (const bool withSkill : {false, true}) {
        Rebuild();
        // Capture starts before the cannon is made, so an error logged on activation is counted
        // too.
        engine::LogCapture log;
        // Exactly one part is missing in each run: the skill with the base present, or the base
        // with the skill present.
        Cannon* cannon = MakeCannon(withSkill ? MakeSkill("Shot", {}) : nullptr, withSkill ? false : true);
        // A cannon that turned would move its curve time off 0, so the check of prevCurveX below
        // shows that it stood still.
        cannon->eulerYCurve = engine::AnimationCurve::Linear(0, 0, 1, 90);
        StepsFor(0.5f);
        EXPECT_EQ(cannon->state, Cannon::ActionState::NONE);
        EXPECT_EQ(cannon->prevCurveX, 0.f);
        // A count of 1 over half a second means the error is not repeated at each step.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, withSkill ? "turnBase" : "fireSkillInfo"), 1);
    }
}

TEST_F(CannonTest, TheBaseTurnsAlongItsCurveWhichWrapsOnlyWithTwoKeysOrMore) {
    struct Case {
        engine::AnimationCurve curve;
        float after;   // seconds of idle
        float curveX;  // expected curve time
    };
    const Case cases[] = {
        {engine::AnimationCurve::Linear(0, 0, 1, 90), 0.5f, 0.5f},
        {engine::AnimationCurve::Linear(0, 0, 1, 90), 1.3f, 0.3f},   // wrapped once
        {engine::AnimationCurve({engine::Keyframe(0, 30)}), 1.3f, 1.3f},  // one key: grows on
    };
    for (const Case& c : cases) {
        Rebuild();
        Cannon* cannon = MakeCannon(MakeSkill("Shot", {}));
        // Longer than any case runs, so the cannon stays in its first idle for the whole
        // measurement.
        cannon->initialIdleStateTime = 10;
        cannon->eulerYCurve = c.curve;
        Steps(1);  // start
        StepsFor(c.after);
        EXPECT_NEAR(cannon->prevCurveX, c.curveX, 0.03f);
        const float yaw = cannon->turnBase->localEulerAngles().y;
        // Evaluated at the cannon's own curve time instead of the expected one. An error of 0.03
        // in time is 2.7 degrees on this slope of 90 per second, which would break the 1 degree
        // limit.
        EXPECT_NEAR(yaw, c.curve.Evaluate(cannon->prevCurveX), 1.0f);
    }
}

// Sets up a heavy sphere with a speed curve and measures how fast it rolls, with and without its
// speed being kept up.
class RockTest : public UnitFixture {
protected:
    RockBallTrap* MakeRock(engine::AnimationCurve speed, bool maintain) {
        engine::GameObject* go = engine::GameObject::Create("Rock");
        go->SetActive(false);
        // The height equals the radius of 0.5, so the rock starts resting on a floor at height 0.
        go->transform()->SetPosition({0, 0.5f, -20});
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        go->AddComponent<engine::Rigidbody>()->SetMass(5);
        auto* rock = go->AddComponent<RockBallTrap>();
        rock->speedOverLife = std::move(speed);
        rock->maintainSpeed = maintain;
        go->SetActive(true);
        return rock;
    }
    static float HorizontalSpeed(RockBallTrap* r) {
        engine::Vector3 v = r->gameObject()->GetComponent<engine::Rigidbody>()->velocity();
        // Dropped so that falling or bouncing does not count as rolling speed.
        v.y = 0;
        return v.magnitude();
    }
};

TEST_F(RockTest, TheRockIsLaunchedForwardAndFollowsItsSpeedCurve) {
    struct Case {
        bool maintain;
        float minSpeed, maxSpeed;  // horizontal speed after 1.5 s
    };
    // Kept up, it reaches the curve's 6 within the tolerance; left alone it
    // never gets faster than its launch speed of 2.
    for (const Case c : {Case{true, 4.95f, 7.05f}, Case{false, 0, 2.05f}}) {
        Rebuild();
        // The curve rises from 2 to 6 in one second. At 1.5 s it is past its last key, so the
        // value to hold is 6, and the accepted band is 6 plus or minus 1.05.
        RockBallTrap* rock = MakeRock(engine::AnimationCurve::Linear(0, 2, 1, 6), c.maintain);
        Steps(2);
        EXPECT_NEAR(HorizontalSpeed(rock), 2, 0.3f);
        while (rock->life < 1.5f) Steps(1);
        EXPECT_GE(HorizontalSpeed(rock), c.minSpeed) << "maintain " << c.maintain;
        EXPECT_LE(HorizontalSpeed(rock), c.maxSpeed) << "maintain " << c.maintain;
        // The start is at z -20, so this asks for more than one metre of travel.
        EXPECT_GT(rock->transform()->position().z, -19);  // rolled along its own forward
        EXPECT_NEAR(rock->transform()->position().x, 0, 0.1f);
    }
}

}  // namespace
}  // namespace unittest
