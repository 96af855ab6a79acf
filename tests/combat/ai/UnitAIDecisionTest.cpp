// The computer controller's combat decision: yielding to others already
// swinging, holding fire without a line of sight, continuing combos by the
// authored probabilities, never striking a target behind it.
#include "tests/combat/ai/AiFixture.h"

#include <cfloat>
#include <cmath>

#include "combat/actions/UnitActions.h"
#include "engine/core/time/Time.h"

namespace aitest {
namespace {

class AiDecisionTest : public AiFixture {
protected:
    // An AI with a jab combo and a player unit 1.2 ahead of it, in reach.
    void Duel(float targetZ = 1.2f, float yaw = 0) {
        moves = MeleeMoves();
        hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, targetZ}});
        ai = MakeAi({.name = "Ai", .at = {0, 0, 0}, .yaw = yaw, .moves = moves});
        c = Ai(ai);
    }
    // A unit of the AI's side that has just started swinging at the hero.
    void Swinger(float x) {
        Unit* s = unittest::UnitFixture::MakeUnit({.name = "Swinger", .side = 2, .at = {x, 0, 2.4f}});
        s->meleeWeaponMotion = moves;
        Steps(1);
        s->setPendingAction(ActionEnum::MELEE_ATTACK, moves->normalAttackSeq[0].Get(), 0, 0, 1);
        hero->TargetByList().push_back(s);
    }
    WeaponOnHandCategory* moves = nullptr;
    Unit* hero = nullptr;
    Unit* ai = nullptr;
    UnitAI* c = nullptr;
};

struct YieldCase {
    int swingers;
    std::vector<float> draws;  // the yield roll, then the wait when it yields
    bool attacks;
};

class AiYieldTest : public AiDecisionTest, public ::testing::WithParamInterface<YieldCase> {};

// With initiative 0.1 and n others swinging, a try attacks when 0.1 > draw × n:
// 0.05 a try with two others; alone it attacks without a roll.
TEST_P(AiYieldTest, TheInitiativeDecidesAgainstOthersAlreadySwinging) {
    const YieldCase& k = GetParam();
    Duel();
    for (int i = 0; i < k.swingers; ++i) Swinger(i == 0 ? -0.9f : 0.9f);
    c->setTarget(hero);
    c->delayAttackFlag = 1;  // the attack delay has run out
    c->delayAttackTime = 0;
    auto& script = Script();
    for (float d : k.draws) script.Then(d);
    Steps(1);
    EXPECT_EQ(ai->LatestActionEnum() == ActionEnum::MELEE_ATTACK, k.attacks);
    if (!k.attacks) {
        EXPECT_EQ(c->delayAttackFlag, 1);
        EXPECT_NEAR(c->delayAttackTime - engine::Time::fixedTime(), k.draws.back(), 1e-4);
    }
    EXPECT_EQ(m_Script->Misses(), 0);
    EXPECT_EQ(m_Script->Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Crowds, AiYieldTest,
                         ::testing::Values(YieldCase{0, {}, true}, YieldCase{2, {0.049f}, true},
                                           YieldCase{2, {0.051f, 0.5f}, false}, YieldCase{2, {0.9f, 0.8f}, false},
                                           YieldCase{1, {0.099f}, true}, YieldCase{1, {0.101f, 0.6f}, false}));

class AiLineOfSightTest : public AiDecisionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AiLineOfSightTest, AShooterHoldsFireWhileAWallStandsBetween) {
    const bool wall = GetParam();
    if (wall) Wall({0, 1, 0}, {10, 2, 0.5f});
    moves = MeleeMoves();
    hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 6}});
    ai = MakeAi({.name = "Shooter", .at = {0, 0, -6}, .moveSpeed = 0, .moves = moves});
    c = Ai(ai);
    c->isNormalAttackBullet = true;  // a shot reaching 20
    c->normalAttackRange = 20;
    c->aiPara.noDelayAttack = true;
    c->setTarget(hero);
    bool fired = false;
    for (int i = 0; i < 50 && !fired; ++i) {
        Steps(1);
        fired = ai->LatestActionEnum() == ActionEnum::MELEE_ATTACK;
    }
    EXPECT_EQ(fired, !wall);
    EXPECT_TRUE(c->lastLOSTest);
    EXPECT_EQ(c->lastLOSResult, !wall);
    if (wall) EXPECT_NEAR(c->lastLOSCollidePos.z, -0.25f, 0.05f);  // the wall's near face
}

INSTANTIATE_TEST_SUITE_P(WallOrNone, AiLineOfSightTest, ::testing::Bool());

TEST_F(AiDecisionTest, TheSightAnswerIsReusedNearItsLineAndAskedAgainAwayFromIt) {
    Duel(6);
    c->setTarget(hero);
    EXPECT_TRUE(c->lineOfSightTest());
    // A wall raised now is not seen while both ends stay near the tested line ...
    engine::GameObject* wall = Wall({0, 1, 3}, {10, 2, 0.5f});
    hero->transform()->SetPosition({0.2f, 0, 5});
    EXPECT_TRUE(c->lineOfSightTest());
    // ... and is seen once the target leaves it.
    hero->transform()->SetPosition({1, 0, 6});
    EXPECT_FALSE(c->lineOfSightTest());
    // Blocked: the answer holds for a target beyond the wall, not before it.
    hero->transform()->SetPosition({1.0f, 0, 5.5f});
    engine::Object::DestroyImmediate(wall);
    EXPECT_FALSE(c->lineOfSightTest());
    hero->transform()->SetPosition({0.5f, 0, 2});
    EXPECT_TRUE(c->lineOfSightTest());
}

struct ComboCase {
    std::vector<float> probs;  // the authored combo probabilities
    int curSeq;                // the step being played
    float draw;
    bool continues;
};

class AiComboTest : public AiDecisionTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(AiComboTest, AComboContinuesByItsProbabilityAndEndsWhereTheTableEnds) {
    const ComboCase& k = GetParam();
    Duel();
    c->aiPara.comboProbArray = k.probs;
    ai->setPendingAction(ActionEnum::MELEE_ATTACK, moves->normalAttackSeq[0].Get(), 0, 0, 1);
    Steps(1);
    ASSERT_EQ(ai->LatestActionEnum(), ActionEnum::MELEE_ATTACK);
    ai->curAction->SetNormalAttackSeq(k.curSeq);
    c->setTarget(hero);
    ai->acceptingBufferedActionFlag = BufferedActionWindow::BUFFER;  // the step's buffer window is open
    Script().Then(k.draw);
    Steps(1);
    if (k.continues) {
        ASSERT_EQ(ai->BufferedActionEnum(), ActionEnum::MELEE_ATTACK);
        EXPECT_EQ(ai->bufferedAction->NormalAttackSeq(), k.curSeq + 1);
        EXPECT_EQ(c->delayAttackFlag, 0);
    } else {
        EXPECT_EQ(ai->bufferedAction, nullptr);
        EXPECT_EQ(c->delayAttackFlag, 2);  // no new roll for 0.6 s
        EXPECT_NEAR(c->delayAttackTime - engine::Time::fixedTime(), UnitAI::NO_COMBO_DELAY_TIME, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AiComboTest,
    ::testing::Values(ComboCase{{1.0f, 0.4f, 0.3f, 0.2f}, 0, 0.39f, true}, ComboCase{{1.0f, 0.4f, 0.3f, 0.2f}, 0, 0.41f, false},
                      ComboCase{{1.0f, 0.4f, 0.3f, 0.2f}, 2, 0.19f, true}, ComboCase{{1.0f, 0.4f, 0.3f, 0.2f}, 3, 0.0f, false},
                      // A short table: steps past its end have probability 0.
                      ComboCase{{1.0f}, 0, 0.0f, false}, ComboCase{{}, 0, 0.0f, false}));

TEST_F(AiDecisionTest, ATargetBehindIsNotStruckButTurnedTo) {
    Duel(-1.5f);
    c->aiPara.noDelayAttack = true;
    c->setTarget(hero);
    Steps(1);
    EXPECT_NE(ai->LatestActionEnum(), ActionEnum::MELEE_ATTACK);
    // It turns at one full turn per second, so within half a second it faces
    // the target and strikes.
    bool struck = false;
    for (int i = 0; i < 30 && !struck; ++i) {
        Steps(1);
        struck = ai->LatestActionEnum() == ActionEnum::MELEE_ATTACK;
    }
    EXPECT_TRUE(struck);
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

TEST_F(AiDecisionTest, SkillRangesComeFromTheSkillsAndSelfSkillsReachTwelve) {
    SkillInfo* self = MakeSkill("Roar", {Event(0.2f, SkillEventEnum::ACCEPT_BUFFER_ACTION)});
    self->targetMask = SkillTargetEnum::SELF;
    SkillEvent far = Hit(0.4f, SkillEventEnum::DAMAGE_SINGLE);
    far.paraPos = {1, 1, 3};
    SkillInfo* slash = MakeSkill("Slash", {far});
    CharInfo* info = MakeCharInfo("Skilled");
    info->skillAttacks = {self, slash};
    Unit* u = MakeAi({.name = "Skilled", .info = info});
    UnitAI* s = Ai(u);
    ASSERT_TRUE(s->skillAttackRange.has_value());
    EXPECT_EQ(*s->skillAttackRange, (std::vector<float>{UnitAI::SELF_SKILL_USE_DISTANCE, 0.5f + 3}));
    EXPECT_FLOAT_EQ(s->maxSkillAttackRange, 3.5f);  // only targeting skills count

    Unit* plain = MakeAi({.name = "Plain"});
    EXPECT_FALSE(Ai(plain)->skillAttackRange.has_value());
    EXPECT_EQ(Ai(plain)->maxSkillAttackRange, -1);
}

TEST_F(AiDecisionTest, TheDistanceFromAnAttacksAreaIsMeasuredFromTheBody) {
    Duel(1);
    SkillEvent box = Hit(0.3f, SkillEventEnum::DAMAGE_SINGLE);
    box.paraPos = {1, 1, 2};  // half width 1, length 2 ahead of the hero
    hero->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));  // facing the AI
    struct Case {
        engine::Vector3 aiAt;  // the AI's position in the hero's frame (x right, z ahead)
        float dist;            // both radii 0.5
    };
    const Case cases[] = {
        {{0, 0, 1}, -1.0f},                      // inside: as deep as both bodies
        {{0, 0, 5}, 2.0f},                       // 3 beyond the far end
        {{3, 0, 1}, 1.0f},                       // 2 beside it
        {{3, 0, 5}, std::sqrt(13.f) - 1.0f},     // off a corner
    };
    for (const Case& k : cases) {
        ai->transform()->SetPosition(hero->transform()->TransformPoint(k.aiAt));
        EXPECT_NEAR(c->getDistFromAttackEvent(hero, box), k.dist, 1e-3) << k.aiAt.x << "," << k.aiAt.z;
    }
    EXPECT_EQ(c->getDistFromAttackEvent(hero, Event(0.1f, SkillEventEnum::ACCEPT_BUFFER_ACTION)), FLT_MAX);
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

struct ThreatCase {
    const char* what;
    float heroHitTime;  // when the hero's swing hits, 0 = the hero does not swing
    bool attacks;
};

class AiThreatTest : public AiDecisionTest, public ::testing::WithParamInterface<ThreatCase> {};

// The AI's own jab hits 0.3 s after it starts; it reads the hero's swing.
TEST_P(AiThreatTest, AnAiDoesNotSwingIntoAHitThatLandsFirst) {
    const ThreatCase& k = GetParam();
    Duel(1.2f);
    hero->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    c->aiPara.analyzeAction = true;
    c->aiPara.noDelayAttack = true;
    if (k.heroHitTime > 0) {
        SkillEvent hit = Hit(k.heroHitTime, SkillEventEnum::DAMAGE_SINGLE);
        hit.paraPos = {1, 1, 1.5f};
        hero->setPendingAction(ActionEnum::MELEE_ATTACK, MakeSkill("HeroJab", {hit}), 180, 0, 1);
        Steps(1);
        ASSERT_EQ(hero->LatestActionEnum(), ActionEnum::MELEE_ATTACK);
    }
    c->setTarget(hero);
    Steps(1);
    EXPECT_EQ(ai->LatestActionEnum() == ActionEnum::MELEE_ATTACK, k.attacks);
}

INSTANTIATE_TEST_SUITE_P(Swings, AiThreatTest,
                         ::testing::Values(ThreatCase{"hero idle", 0, true}, ThreatCase{"hero hits first", 0.3f, false},
                                           ThreatCase{"own hit lands first", 0.5f, true}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace aitest
