// The computer controller's moves: a walk stuck at a wall turns into a
// navigation path, dispersal passes a blocker on the shorter side (ties go
// right), warned lines are evaded, and the wake-up dash keeps its window.
#include "tests/combat/ai/AiFixture.h"

#include "combat/actions/UnitActions.h"
#include <cmath>

#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/geometry/Vector3B.h"

namespace aitest {
namespace {

class AiMovementTest : public AiFixture {};

TEST_F(AiMovementTest, AWalkStuckAtAWallSwitchesToANavigationPath) {
    // A wall across the straight line, open at its ends.
    Wall({0, 1, 0}, {12, 2, 1});
    BuildNavMesh();
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {1, 0, 8}});
    Unit* ai = MakeAi({.name = "Walker", .at = {0, 0, -4}});
    UnitAI* c = Ai(ai);
    c->setTarget(hero);
    bool pathStarted = false;
    int stepsBeforePath = 0;
    for (int i = 0; i < 200 && ai->transform()->position().z < 1; ++i) {
        Steps(1);
        if (!pathStarted && c->pathMoveEnable) {
            pathStarted = true;
            EXPECT_TRUE(c->pathMoveFindResult);
            EXPECT_GT(c->pathMoveWayPoints.size(), 2u);  // a turning point at a wall end
        }
        if (!pathStarted) ++stepsBeforePath;
    }
    EXPECT_TRUE(pathStarted);
    EXPECT_LT(stepsBeforePath, 30);  // straight walk, then the first stuck step
    EXPECT_GT(ai->transform()->position().z, 1);  // came round the wall
}

TEST_F(AiMovementTest, TheStuckTestComparesTheRealMoveWithTheExpectedOne) {
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    struct Case {
        engine::Vector3 moved;  // real displacement for an expected (0, 0, 1)
        bool stuck;
    };
    const Case cases[] = {
        {{0, 0, 1}, false},      {{0, 0, 0.91f}, false}, {{0, 0, 0.89f}, true},
        {{0.04f, 0, 1}, false},  {{0.06f, 0, 1}, true},  {{0, 0.5f, 1}, false},  // height does not count
    };
    for (const Case& k : cases) {
        c->prevExpectMove = true;
        c->prevExpectMoveFromPos = ai->transform()->position() - k.moved;
        c->prevExpectMoveDeltaPos = {0, 0, 1};
        EXPECT_EQ(c->isExpectMoveAndFail(), k.stuck) << k.moved.x << "," << k.moved.z;
    }
    c->prevExpectMove = false;
    EXPECT_FALSE(c->isExpectMoveAndFail());
}

struct DisperseCase {
    const char* what;
    std::vector<engine::Vector3> blockers;  // positions of other units
    int type;                               // the dispersing type expected
    int side;                               // +1 right, -1 left, 0 straight
};

class AiDisperseTest : public AiFixture, public ::testing::WithParamInterface<DisperseCase> {};

TEST_P(AiDisperseTest, ABlockerIsPassedOnTheShorterSide) {
    const DisperseCase& k = GetParam();
    for (const engine::Vector3& at : k.blockers) unittest::UnitFixture::MakeUnit({.name = "Blocker", .side = 2, .at = at});
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    Script().Then(0.5f);
    int type = -1;
    const engine::Vector3 goal = c->getDispersedPos({0, 0, 10}, nullptr, type);
    EXPECT_EQ(type, k.type);
    if (k.side == 0) {
        EXPECT_EQ(goal, engine::Vector3(0, 0, 10));
    } else {
        EXPECT_EQ(goal.x > 0 ? 1 : -1, k.side) << goal.x;
        // The straight walk to the detour point clears every blocker it
        // passes by both body radii less the margin.
        const float len = Vector3B::HMagnitude(goal);
        const engine::Vector3 dir = goal / len;
        for (const engine::Vector3& at : k.blockers) {
            const float along = Vector3B::HDotProduct(at, dir);
            if (along <= 0 || along >= len) continue;
            EXPECT_GE(std::fabs(Vector3B::HCrossProduct(at, dir)), 0.5f + 0.5f - UnitAI::COLLISION_MARGIN - 1e-4f)
                << at.x << "," << at.z;
        }
        EXPECT_NEAR(c->lastDispersedExpireTime - engine::Time::time(), 0.5f, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, AiDisperseTest,
    ::testing::Values(DisperseCase{"nothing on the way", {}, 0, 0},
                      DisperseCase{"a unit beside the way", {{1.5f, 0, 2}}, 0, 0},
                      DisperseCase{"a unit a little right", {{0.3f, 0, 2}}, 1, -1},
                      DisperseCase{"a unit a little left", {{-0.3f, 0, 2}}, 1, 1},
                      DisperseCase{"a unit dead ahead: a tie goes right", {{0, 0, 2}}, 1, 1},
                      DisperseCase{"a unit right, a second on the left detour",
                                   {{0.3f, 0, 2}, {-0.6f, 0, 2.8f}, {-1.6f, 0, 2.8f}}, 1, 1}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AiMovementTest, TwoAisPassABlockerOnTheirShorterSides) {
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 8}});
    unittest::UnitFixture::MakeUnit({.name = "Blocker", .side = 2, .at = {0, 0, 0}});
    Unit* left = MakeAi({.name = "Left", .at = {-0.3f, 0, -3}});
    Unit* right = MakeAi({.name = "Right", .at = {0.3f, 0, -3}});
    Ai(left)->setTarget(hero);
    Ai(right)->setTarget(hero);
    float leftX = 0, rightX = 0;
    for (int i = 0; i < 100 && (leftX == 0 || rightX == 0); ++i) {
        Steps(1);
        if (leftX == 0 && left->transform()->position().z >= 0) leftX = left->transform()->position().x;
        if (rightX == 0 && right->transform()->position().z >= 0) rightX = right->transform()->position().x;
    }
    EXPECT_LT(leftX, -0.9f);  // passed the blocker's left, clear of its body
    EXPECT_GT(rightX, 0.9f);
}

TEST_F(AiMovementTest, AWarnedLineIsEvadedAwayFromItsSide) {
    Unit* shooter = unittest::UnitFixture::MakeUnit({.name = "Shooter", .side = 1, .at = {-10, 0, 1}});
    Unit* friendShot = unittest::UnitFixture::MakeUnit({.name = "Friend", .side = 2, .at = {-10, 0, 1}});
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    const engine::Vector3 start{-10, 0, 1}, dir{1, 0, 0};
    struct Case {
        const char* what;
        Unit* source;
        bool analyze;
        float draw;
        bool evades;
    };
    // The unit stands 1 beside the line with plenty of room: evasion chance 0.8.
    const Case cases[] = {
        {"no reading of actions", shooter, false, 0.f, false},
        {"a line of its own side", friendShot, true, 0.f, false},
        {"the roll fails", shooter, true, 0.81f, false},
        {"the roll succeeds", shooter, true, 0.79f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->lastDispersedPosFlag = false;
        c->aiPara.analyzeAction = k.analyze;
        Script().Then(k.draw);
        c->warnDamageLine(k.source, start, dir, 20, true);
        EXPECT_EQ(c->lastDispersedPosFlag, k.evades);
        if (!k.evades) continue;
        EXPECT_LT(c->lastDispersedPos.z, 0);  // away from the line at z = 1
        EXPECT_FALSE(c->lastDispersedNeedDash);
        EXPECT_NEAR(c->lastDispersedExpireTime - engine::Time::time(), 10.f / 15 + 0.35f, 1e-4);
        // The goal takes effect as a walk toward it.
        int type = -1;
        EXPECT_EQ(c->getDispersedPos({0, 0, 10}, nullptr, type), c->lastDispersedPos);
        EXPECT_EQ(type, 1);
    }
}

TEST_F(AiMovementTest, AUnitSwingingWhenAShotIsWarnedDashesAwayDroppingItsBufferedStep) {
    WeaponOnHandCategory* moves = MeleeMoves();
    Unit* shooter = unittest::UnitFixture::MakeUnit({.name = "Shooter", .side = 1, .at = {-10, 0, 1}});
    Unit* ai = MakeAi({.name = "Ai", .moves = moves});
    UnitAI* c = Ai(ai);
    c->aiPara.analyzeAction = true;
    c->aiPara.dashOnArrowProb = 1;
    ai->setPendingAction(ActionEnum::MELEE_ATTACK, moves->normalAttackSeq[0].Get(), 0, 0, 1);
    Steps(1);
    ai->acceptingBufferedActionFlag = BufferedActionWindow::BUFFER;
    ai->setBufferedAction(ActionEnum::MELEE_ATTACK, moves->normalAttackSeq[1].Get(), 0, 1, 1);
    ASSERT_NE(ai->bufferedAction, nullptr);
    Script().Then(0.5f).Then(0.5f);  // evasion roll, dash roll
    c->warnDamageLine(shooter, {-10, 0, 1}, {1, 0, 0}, 20, true);
    EXPECT_EQ(ai->bufferedAction, nullptr);
    EXPECT_TRUE(c->lastDispersedNeedDash);
    EXPECT_EQ(c->delayAttackFlag, 2);
    // Swinging leaves no room along the line: the goal lies straight beside it.
    EXPECT_NEAR(c->lastDispersedPos.x, 0, 1e-4);
    EXPECT_LT(c->lastDispersedPos.z, 0);
}

struct WakeupCase {
    float sinceWakeup;  // seconds since the unit was last seen getting up
    bool dashes;
};

class AiWakeupTest : public AiFixture, public ::testing::WithParamInterface<WakeupCase> {};

// The window is the normal-attack delay (0.3 s for the jab) + 0.1 s.
TEST_P(AiWakeupTest, TheWakeUpDashComesOnlyWithinItsWindow) {
    const WakeupCase& k = GetParam();
    WeaponOnHandCategory* moves = MeleeMoves();
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 1.5f}});
    Unit* ai = MakeAi({.name = "Ai", .moves = moves});
    UnitAI* c = Ai(ai);
    ASSERT_NEAR(c->normalAttackDelay, 0.3f, 1e-6);
    c->stepSkillInfo = MakeSkill("Dash", {});
    c->aiPara.wakeupDashProb = 1;
    c->lastWakeupTime = engine::Time::time() - k.sinceWakeup;
    Script().Then(0.5f).Then(0.f).Then(0.f);
    c->onBeforeHit(hero);
    EXPECT_EQ(ai->LatestActionEnum() == ActionEnum::DASH_STEP, k.dashes);
    EXPECT_EQ(ai->protectAttackerFlag, k.dashes);
}

INSTANTIATE_TEST_SUITE_P(Window, AiWakeupTest,
                         ::testing::Values(WakeupCase{0.0f, true}, WakeupCase{0.39f, true}, WakeupCase{0.41f, false},
                                           WakeupCase{2.0f, false}));

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

struct FollowCase {
    float distance;    // from the leader, centre to centre
    bool walking;      // the follower is already walking
    int leaderSpeed;   // stats speed of the leader
    float speed;       // world speed expected, 0 = idles facing the leader
};

class AiFollowTest : public AiFixture, public ::testing::WithParamInterface<FollowCase> {};

// Both radii are 0.5 and the follower's own speed 20: it starts beyond
// 0.5 + 0.5 + 2, keeps walking beyond + 1, at full speed from + 2 and
// blending down to a quarter of its speed (or half the leader's) at + 1.5.
TEST_P(AiFollowTest, AFollowerKeepsItsDistanceAndSlowsNearItsLeader) {
    const FollowCase& k = GetParam();
    Unit* leader = MakeAi({.name = "Leader", .side = 1, .at = {0, 0, 0}, .moveSpeed = k.leaderSpeed});
    Unit* f = MakeAi({.name = "Follower", .side = 1, .at = {0, 0, -k.distance}});
    UnitAI* c = Ai(f);
    c->setFollowUnit(leader);
    if (k.walking) f->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
    c->onUpdateFollow();
    if (k.speed == 0) {
        EXPECT_EQ(f->LatestActionEnum(), ActionEnum::IDLE);
        return;
    }
    ASSERT_EQ(f->LatestActionEnum(), ActionEnum::WALK);
    const engine::Vector3 v = f->MoveActionVelocity();
    EXPECT_NEAR(v.magnitude(), k.speed, 1e-3);
    EXPECT_GT(v.z, 0);  // toward the leader
}

INSTANTIATE_TEST_SUITE_P(Distances, AiFollowTest,
                         ::testing::Values(FollowCase{2.9f, false, 100, 0}, FollowCase{3.1f, false, 100, 20},
                                           FollowCase{1.9f, true, 100, 0}, FollowCase{2.1f, true, 100, 5},
                                           FollowCase{2.75f, true, 100, 12.5f}, FollowCase{3.5f, true, 100, 20},
                                           FollowCase{2.1f, true, 20, 2}, FollowCase{2.1f, true, 0, 5}));

TEST_F(AiMovementTest, AStandingOrderWalksBackToTheSpawnPointAndWaitsThere) {
    Unit* ai = MakeAi({.name = "Guard", .at = {3, 0, 3}, .moveSpeed = 30});  // 6 a second
    UnitAI* c = Ai(ai);
    c->backgroundCommandType = CommandEnum::STAND;
    ai->transform()->SetPosition({8, 0, 3});  // pushed away
    for (int i = 0; i < 100; ++i) Steps(1);
    EXPECT_LT(Vector3B::HDistance(ai->transform()->position(), {3, 0, 3}), UnitAI::REACH_DISTANCE_OUTER);
    EXPECT_EQ(ai->LatestActionEnum(), ActionEnum::IDLE);
}

TEST_F(AiMovementTest, PatrolGoalsAreReachablePointsAndWithoutAMeshTheUnitStops) {
    Unit* ai = MakeAi({.name = "Patrol"});
    UnitAI* c = Ai(ai);
    c->backgroundCommandType = CommandEnum::PATROL_WORLD;
    ai->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
    Steps(1);  // no navigation mesh: every try fails
    EXPECT_FALSE(c->hasPatrolPosition);
    EXPECT_EQ(ai->LatestActionEnum(), ActionEnum::IDLE);

    BuildNavMesh();
    Steps(1);
    ASSERT_TRUE(c->hasPatrolPosition);
    // 80 away is off the 60 x 60 floor: the goal is the reachable end.
    EXPECT_LE(std::fabs(c->patrolPosition.x), 30.01f);
    EXPECT_LE(std::fabs(c->patrolPosition.z), 30.01f);
    EXPECT_GT(Vector3B::HDistance(c->patrolPosition, {0, 0, 0}), 10);
    EXPECT_EQ(ai->LatestActionEnum(), ActionEnum::WALK);
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

TEST_F(AiMovementTest, AStandingUnitOnAPathCornerAsksForNoMotion) {
    Unit* ai = MakeAi({.name = "Rooted", .moveSpeed = 0});
    UnitAI* c = Ai(ai);
    const engine::Vector3 me = ai->transform()->position();
    c->pathMoveEnable = true;
    c->pathMoveWayPoints = {me, me + engine::Vector3(3, 0, 0)};
    c->pathMoveStepHeading = 0;
    ASSERT_TRUE(c->onUpdatePathMove());
    const engine::Vector3 v = ai->MoveActionVelocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
    EXPECT_EQ(v, engine::Vector3::zero);
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

// A unit that approaches its target through a closed ring of idle units
// must not walk in place: whether the ring holds it outside its reach or
// just inside the reach an idle unit keeps, it stands within 5 s at most.
TEST_F(AiMovementTest, AUnitHeldByACrowdStopsWalkingInPlace) {
    struct Case {
        const char* what;
        float ring;   // ring radius around the target
        float range;  // length of the walker's normal attack
    };
    const Case cases[] = {
        {"held outside its reach", 3.5f, 1.5f},
        {"held inside the idle reach, short of the walking one", 2.7f, 4.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 0}});
        std::vector<Unit*> ring;
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 30 * engine::Mathf::Deg2Rad;
            ring.push_back(MakeAi({.name = "Ring", .at = {k.ring * std::sin(a), 0, k.ring * std::cos(a)}}));
        }
        auto* moves = Template("Long")->AddComponent<WeaponOnHandCategory>();
        SkillEvent hit = Hit(0.3f, SkillEventEnum::DAMAGE_SINGLE);
        hit.paraPos = {1, 1, k.range};
        moves->normalAttackSeq = {MakeSkill("Reach", {hit})};
        Unit* walker = MakeAi({.name = "Walker", .at = {0.3f, 0, -k.ring - 4}, .moves = moves});
        UnitAI* c = Ai(walker);
        ASSERT_LT(c->normalAttackRange + hero->bodyRadius(), Vector3B::HDistance(walker->transform()->position(), {}));
        c->regularAttackTime = 1e9f;  // it never gets its turn to swing: only its moves count
        c->setTarget(hero);
        float longest = 0, since = engine::Time::time();
        engine::Vector3 anchor = walker->transform()->position();
        for (int i = 0; i < 500; ++i) {  // 10 s
            Steps(1);
            const float now = engine::Time::time();
            const engine::Vector3 at = walker->transform()->position();
            const bool walking = walker->curAction && walker->curAction->actionEnum == ActionEnum::WALK;
            if (!walking || Vector3B::HDistance(at, anchor) >= 0.5f) {
                anchor = at;
                since = now;
            }
            longest = std::max(longest, now - since);
        }
        EXPECT_LE(longest, 5.f);
        // It did come up to the ring.
        EXPECT_LT(Vector3B::HDistance(walker->transform()->position(), {}), k.ring + 2.5f);
        for (Unit* u : ring) engine::Object::Destroy(u->gameObject());
        engine::Object::Destroy(walker->gameObject());
        engine::Object::Destroy(hero->gameObject());
        Steps(1);
    }
}

}  // namespace
}  // namespace aitest
