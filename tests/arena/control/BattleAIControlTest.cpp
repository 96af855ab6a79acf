/*
 * Checks how a bot chooses where to go, follows its path and aims, by calling the control's
 * decisions one at a time on two units set up by hand. Each test places the units, gives them guns
 * and perhaps a path, calls one decision and compares the position, flags or direction it yields.
 * Paths are handed in as corner lists because the room has no navigation mesh, and the last test
 * relies on that to make path searches fail. Some tests write the control's path index, history
 * and shot delay directly to reach a state without running frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "arena/data/BulletInfo.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "tests/arena/control/BattleControlFixture.h"

namespace {

using engine::Vector3;
using Zestrun::BattleAIControl;
using Zestrun::BulletInfo;
using Zestrun::DummyUnit;
using Cmd = BattleAIControl::CommandEnum;

// The obstacle boxes are put on this layer and the bullets' mask has its bit set, 1 << 9. The two
// must agree or the evasion ray would pass through the boxes.
constexpr int kObstacleLayer = 9;

// Headings are measured from +z towards +x, so 0 is straight ahead of the target, 90 its right and
// 180 behind it. For example, heading 60 at distance 8 is about (6.93, 0, 4).
Vector3 AtHeading(float degrees, float distance) {
    const float r = degrees * 3.14159265f / 180.0f;
    return Vector3(std::sin(r) * distance, 0, std::cos(r) * distance);
}

// Bot 8 and target 9 with hand-set figures: both guns range 10, front
// offset 1, no body range, body radius 1 (full reach 12, side reach 11),
// bullets stopped by the obstacle layer. The target stands at the origin
// facing +z. No frames run.
class BotThinkingTest : public ::testing::Test, protected arena_control::ControlFixture {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use bot, target and
    // control without checking them. Neither unit has the room's own player index, 7.
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        room->InstantiateDummuUnit(arena_control::Member(8, 0, 8));
        room->InstantiateDummuUnit(arena_control::Member(9, 0, 0));
        bot = room->UnitOf(8);
        target = room->UnitOf(9);
        ASSERT_TRUE(bot && target);
        Gun(*bot, {});
        Gun(*target, {10});
        target->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
        control = bot->gameObject()->AddComponent<BattleAIControl>();
        control->AssignPlayerAI(bot);
    }
    // Puts a whole new BulletInfo on the unit, so a later call replaces the spreads and minimum
    // range of an earlier one. An empty spread list means that no side or rear evasion can be
    // worked out from this gun.
    static void Gun(DummyUnit& unit, std::vector<float> spreads, float minRange = 0) {
        auto info = std::make_shared<BulletInfo>();
        info->m_BulletRange = 10;
        info->m_BulletSpeed = 20;
        info->m_MinAttackRange = minRange;
        info->m_SpreadAngles = std::move(spreads);
        info->m_BulletObstacleLayerMask = 1 << kObstacleLayer;
        unit.CurrentGunBulletInfo = info;
        unit.FrontShootOffset = 1;
        unit.RangeByBulletBody = 0;
        unit.m_BodyRadius = 1;
        unit.m_LastFaceDirSampleExist = false;
    }
    // Level 0 stands for no gun on that side. Only the target's levels are set, since it is the
    // target's fire that the bot evades.
    void Guns(uint32_t front, uint32_t side, uint32_t rear) {
        auto* g = target->m_UnitAttrib->mutable_gunattrib();
        g->set_gunfrontlevel(front);
        g->set_gunsidelevel(side);
        g->set_gunrearlevel(rear);
    }
    static void Obstacle(const Vector3& at) {
        engine::GameObject* box = engine::GameObject::Create("Obstacle");
        box->SetLayer(kObstacleLayer);
        box->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.6f, 1, 0.6f));
        box->transform()->SetPosition(at);
    }

    DummyUnit* bot = nullptr;
    DummyUnit* target = nullptr;
    BattleAIControl* control = nullptr;
};

// Beyond the full reach of 12 the bot heads for the target itself. Within it, too little distance
// makes it back off, and a side sector covered by a gun makes it evade. At 11.5 it is inside the
// full reach but outside the side reach of 11, so it goes on towards the target.
TEST_F(BotThinkingTest, TheAttackPositionFollowsReachMinimumRangeAndTheTargetsGunSectors) {
    using F = BattleAIControl::PathDestinationFlag;
    struct Case {
        const char* name;
        Vector3 bot;
        uint32_t front, side, rear;
        float minRange;
        bool escapePath;
        Vector3 expected;
        int32_t flags;
    };
    // The right gun points at heading 90, so 35 degrees forward of it is 55. The distance is the
    // smaller of 11 and 12, which gives about (9.01, 0, 6.31).
    const Vector3 evade = AtHeading(55, 11);  // 35 degrees forward of the right gun, min(12 - 1, 11 + 1)
    // With a minimum range of 5, a bot at 4 retreats. At 6.5 it does so only if its present path
    // already carries ESCAPING, so a retreat once begun is not dropped just past the limit. The
    // row without such a path sets all gun levels to 0, which keeps evasion out of the result.
    const Case cases[] = {
        {"target 30 away", Vector3(0, 0, 30), 1, 1, 1, 0, false, Vector3(0, 0, 0), F::DEFAULT},
        {"minimum range 5 at 4", Vector3(0, 0, 4), 1, 1, 1, 5, false, Vector3(0, 0, 10), F::COMBAT | F::ESCAPING},
        {"minimum range at 6.5 while escaping", Vector3(0, 0, 6.5f), 1, 1, 1, 5, true, Vector3(0, 0, 13.5f),
         F::COMBAT | F::ESCAPING},
        {"minimum range at 6.5", Vector3(0, 0, 6.5f), 0, 0, 0, 5, false, Vector3(0, 0, 0), F::COMBAT},
        {"60 degrees right, side gun", AtHeading(60, 8), 1, 1, 1, 0, false, evade, F::COMBAT | F::EVADE_BY_ANGLE},
        {"60 degrees right, no side gun", AtHeading(60, 8), 1, 0, 1, 0, false, Vector3(0, 0, 0), F::COMBAT},
        {"behind, no rear gun", AtHeading(180, 8), 1, 1, 0, 0, false, Vector3(0, 0, 0), F::COMBAT},
        {"60 degrees right, outside the side reach", AtHeading(60, 11.5f), 1, 1, 1, 0, false, Vector3(0, 0, 0),
         F::COMBAT},
    };
    for (const Case& c : cases) {
        Guns(c.front, c.side, c.rear);
        Gun(*bot, {}, c.minRange);
        bot->transform()->SetPosition(c.bot);
        // The path of an earlier row must not carry over, because its ESCAPING flag would change
        // the answer.
        control->ClearPath();
        if (c.escapePath) control->SetPath(Vector3(0, 0, 20), F::COMBAT | F::ESCAPING, 0, -1, {c.bot, Vector3(0, 0, 20)});
        // No row expects -1, so a call that left the flags unwritten would fail.
        int32_t flags = -1;
        const Vector3 at = control->ThinkAttackPos(target, flags);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(at.z, c.expected.z, 1e-3f) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

// The ray runs from the target along heading 55 through the middle of the box. Half the box's
// width is 0.3, and along this slanted ray that makes about 0.37, so the near face is hit at about
// 5.63, within the tolerance around 5.7.
TEST_F(BotThinkingTest, AnObstacleOnTheEvasionRayMovesThePointOrCancelsIt) {
    Guns(1, 1, 1);
    bot->transform()->SetPosition(AtHeading(60, 8));
    Obstacle(AtHeading(55, 6));
    int32_t flags = 0;
    Vector3 at = control->ThinkAttackPos(target, flags);
    EXPECT_NEAR(std::sqrt(at.x * at.x + at.z * at.z), 5.7f, 0.1f) << "the near face of the obstacle";
    EXPECT_TRUE(flags & BattleAIControl::EVADE_BY_ANGLE);
    // The limit is 1 + 2 x 1 = 3, and this box is hit at about 1.63. The first box is still there
    // but lies farther out, so the nearer hit decides.
    Obstacle(AtHeading(55, 2));  // nearer than the front offset + 2 x the bot's radius
    // flags still holds EVADE_BY_ANGLE from the call before, so the check below also shows that
    // the call overwrites the flags and does not add to them.
    at = control->ThinkAttackPos(target, flags);
    EXPECT_NEAR(at.x, 0, 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
    EXPECT_FALSE(flags & BattleAIControl::EVADE_BY_ANGLE);
}

// Level L reads entry L - 1, limited to the last one. The {30, 10} rows pin the offset: level 1
// must read 30 and stay, level 2 must read 10 and evade, while reading entry L would make level 1
// evade.
TEST_F(BotThinkingTest, AGunLevelPastTheSpreadTableTakesItsLastEntryAndNoEntriesMeanNoEvasion) {
    bot->transform()->SetPosition(AtHeading(60, 8));
    struct Case {
        std::vector<float> spreads;
        uint32_t sideLevel;
        bool evades;
    };
    const Case cases[] = {
        {{10, 12}, 5, true},       // past the end: the last, 12
        {{10, 12, 30}, 5, false},  // past the end: the last, 30 (not below 22.5)
        {{30, 10}, 1, false},      // entry L - 1 = 0
        {{30, 10}, 2, true},
        {{}, 1, false},
    };
    for (const Case& c : cases) {
        Gun(*target, c.spreads);
        Guns(1, c.sideLevel, 1);
        int32_t flags = 0;
        control->ThinkAttackPos(target, flags);
        EXPECT_EQ((flags & BattleAIControl::EVADE_BY_ANGLE) != 0, c.evades)
            << c.spreads.size() << " entries, level " << c.sideLevel;
    }
}

// The same place is tried with 9 and with 10 equal samples, so only the length of the history
// differs. With 9 the bot keeps heading along +z for corner 1. With 10 it gives that corner up and
// turns along +x towards corner 2.
TEST_F(BotThinkingTest, TheStuckTestSkipsACornerOnlyAfterTenSamplesWithoutProgress) {
    const std::vector<Vector3> corners = {Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(10, 0, 10)};
    for (int samples : {9, 10}) {
        control->SetPath(Vector3(10, 0, 10), BattleAIControl::DEFAULT, 0, -1, corners);
        bot->transform()->SetPosition(Vector3(0, 0, 9.9f));  // progress measure 1, within 0.2 x 10 of the corner
        for (int i = 0; i < samples; ++i) control->m_WalkPathHistory.push_back(1.0f);
        Vector3 move;
        EXPECT_FALSE(control->MoveAlongPath(move));
        EXPECT_EQ(control->m_PathCornerIndex, samples == 10 ? 2 : 1) << samples << " samples";
        if (samples == 10)
            EXPECT_GT(move.x, 0.9f) << "heads for the next corner";
        else
            EXPECT_GT(move.z, 0.99f);
    }
    // Progress still falling: no skip even with a full history.
    control->SetPath(Vector3(10, 0, 10), BattleAIControl::DEFAULT, 0, -1, corners);
    // The older samples are larger than the present measure of 1, so the bot counts as still
    // getting closer and keeps its corner.
    for (int i = 0; i < 15; ++i) control->m_WalkPathHistory.push_back(1.1f);  // it was farther
    Vector3 move;
    control->MoveAlongPath(move);
    EXPECT_EQ(control->m_PathCornerIndex, 1);
    // The history was already at 15 when MoveAlongPath added its own sample, so the size stays the
    // same.
    EXPECT_EQ(control->m_WalkPathHistory.size(), 15u) << "the oldest sample makes room";
}

// The path runs along the z axis, so the sideways distance is simply |x|: 0.5 is within the limit
// of 1 and 1.5 is beyond it. With two corners an index of 2 leaves no segment to measure against,
// and the answer is false at the same place that was away with index 1.
TEST_F(BotThinkingTest, APathIsAwayOnceTheBotStraysMoreThanOneFromItsSegment) {
    struct Case {
        Vector3 at;
        int32_t cornerIndex;
        bool away;
    };
    const Case cases[] = {
        {Vector3(0.5f, 0, 5), 1, false},
        {Vector3(1.5f, 0, 5), 1, true},
        {Vector3(-1.5f, 0, 12), 1, true},  // beside the line past the corner
        {Vector3(1.5f, 0, 5), 2, false},   // past the last corner
    };
    for (const Case& c : cases) {
        control->SetPath(Vector3(0, 0, 10), BattleAIControl::DEFAULT, 0, -1, {Vector3(0, 0, 0), Vector3(0, 0, 10)});
        // Set after SetPath so that the row's index is the one IsAwayPath sees.
        control->m_PathCornerIndex = c.cornerIndex;
        bot->transform()->SetPosition(c.at);
        EXPECT_EQ(control->IsAwayPath(), c.away) << c.at.x << "," << c.at.z << " corner " << c.cornerIndex;
    }
    control->ClearPath();
    EXPECT_FALSE(control->IsAwayPath()) << "no path";
}

// The bot stands at -x and the target at the origin, so a straight shot goes along +x with z at 0.
// The target moves along +z, so a clearly positive z in the aim can only come from leading it.
TEST_F(BotThinkingTest, AimingLeadsAMovingTargetOnlyWhenPredictingAndAShotIsDue) {
    target->transform()->SetPosition(Vector3(0, 0, 0));
    bot->transform()->SetPosition(Vector3(-8, 0, 0));
    target->m_CurVelocity = Vector3(0, 0, 5);
    struct Case {
        bool predict;
        float nextShotIn;
        bool leads;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 1, false}}) {
        control->m_IsPredictShoot = c.predict;
        // The delay is a point in time, not a length: the present time means that a shot is due,
        // one second later that it is not.
        control->m_NextBulletDelay = engine::Time::time() + c.nextShotIn;
        Vector3 aim;
        ASSERT_TRUE(control->ShootTarget(target, aim));
        EXPECT_EQ(aim.z > 0.01f, c.leads) << c.predict << " " << c.nextShotIn;
        EXPECT_NEAR(aim.x * aim.x + aim.z * aim.z, 1, 1e-4f);
    }
    // The limit is 12 + 2 = 14 and the bot is at 15. The call still returns true but gives a zero
    // direction, so a caller has to look at the aim as well as the result.
    bot->transform()->SetPosition(Vector3(-15, 0, 0));  // past full reach + 2
    // Starts as a non-zero vector so that the zero below must have been written by the call.
    Vector3 aim(1, 0, 0);
    EXPECT_TRUE(control->ShootTarget(target, aim));
    EXPECT_EQ(aim, Vector3::zero);
}

// A failed search has to leave the control as idle as before: no command and no valid path. The
// move order that follows fails for the same reason, and ProcessAI must then drop the command by
// itself.
TEST_F(BotThinkingTest, EightFailedWanderTriesLeaveNoCommandAndTheBotsActionFlagIsNeverSet) {
    // No navigation mesh in this room: every try fails.
    EXPECT_FALSE(control->SearchRandomWorldPos());
    EXPECT_EQ(control->CurrentAutoPlayCommand(), Cmd::NONE);
    EXPECT_FALSE(control->IsPathValid());
    control->SetMoveToPosition(Vector3(3, 0, 3));
    Pb::CmdUnitSnapShot s;
    // Starts as true, so ProcessAI has to clear it and cannot pass by leaving it alone.
    bool action = true;
    control->ProcessAI(s, action);
    EXPECT_FALSE(action);
    EXPECT_EQ(control->CurrentAutoPlayCommand(), Cmd::NONE) << "a failed path makes the bot idle, then NONE";
    // Even with nothing to do, the snapshot is filled in: it carries the bot's own index, and its
    // numbers are finite.
    EXPECT_EQ(s.playerindex(), 8u);
    EXPECT_TRUE(DummyUnit::IsFinite(s));
}

}  // namespace
