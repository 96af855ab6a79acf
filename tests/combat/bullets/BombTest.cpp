// Bombs: the sphere search yields each target once (a target with two
// colliders is hit once), only living targets, by relation; buffs; the
// emitter's delays and its own short life.

#include "combat/bullets/Bomb.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/physics/BoxCollider.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using engine::Vector3;

// Arms bombs near small groups of targets, lets fixed steps run past the event time and counts
// what reached whom. A test fills in the bomb's event and position first and then calls init with
// the attacker, the skill and the level; from there time alone sets the bomb off. Reactions end up
// in a target's hits, reported amounts in the attacker's damages, and buffs in the target's stats.
// The emitter test goes one level up and follows the copies made from a template.
class BombTest : public CombatFixture {
protected:
    // The skill gets exactly one level, so a bomb armed with a level above 1 is outside it.
    SkillInfo* Skill(bool targetDead = false) {
        auto* s = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
        s->levelInfoArray.resize(1);
        s->targetDead = targetDead;
        return s;
    }
    // The third component of paraEulerAngles carries the search radius. The default delay of 0.1 s
    // is well covered by the ten steps of 0.02 s that the tests run.
    Bomb* MakeBomb(SkillEventEnum kind, float radius, float delay = 0.1f) {
        engine::GameObject* go = engine::GameObject::Create("Bomb");
        Bomb* b = go->AddComponent<Bomb>();
        b->autoDestroy = true;
        b->bombEvent.skillEventType = kind;
        b->bombEvent.eventTime = delay;
        b->bombEvent.paraDamageType = DamageType::PHY_MELEE;
        b->bombEvent.paraEulerAngles = {90, 180, radius};
        return b;
    }
};

TEST_F(BombTest, TwoColliderTargetIsHitOnce) {
    TestTarget* t = Target({1, 0, 0});
    engine::GameObject* arm = engine::GameObject::Create("Arm", t->transform());
    // The child gets the target layer as well, so that its collider counts in the search and the
    // target really is found twice.
    arm->SetLayer(kTargetLayer);
    arm->AddComponent<engine::BoxCollider>();
    TestTarget* other = Target({0, 0, 1.5f});
    TestTarget* ally = Target({-1, 0, 0}, 1000, 1);
    TestTarget* far = Target({9, 0, 0});
    TestAttacker* src = Attacker(100);
    Bomb* bomb = MakeBomb(SkillEventEnum::DAMAGE_MULTIPLE, 3);
    bomb->init(src, Skill(), 1, 0);
    EXPECT_EQ(bomb->attackerBattleAttrib.phyAtkLow, 100);  // taken when armed
    // A Ref turns empty when its object is destroyed, so the test can ask about the bomb without
    // touching the raw pointer.
    engine::Ref<Bomb> alive = bomb;
    Step(10);
    EXPECT_FALSE(alive);  // went off and destroyed itself
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_EQ(t->totalDamage(), 25);
    EXPECT_EQ(other->hits.size(), 1u);
    EXPECT_EQ(ally->hits.size(), 0u);
    EXPECT_EQ(far->hits.size(), 0u);
    // One report for each target hit, t and other; the ally inside the radius and the target at
    // distance 9 add none.
    EXPECT_EQ(src->damages, (std::vector<int32_t>{25, 25}));
}

// The bomb works from the attack values taken at init, so the attacker's death before the 0.1 s
// are up changes nothing.
TEST_F(BombTest, DeadSourceDoesNotStopItAndTargetDeadFindsNothing) {
    TestTarget* t = Target({1, 0, 0});
    TestTarget* corpse = Target({0, 0, 1});
    corpse->stats()->setDead(nullptr);
    TestAttacker* src = Attacker(100);
    Bomb* bomb = MakeBomb(SkillEventEnum::DAMAGE_MULTIPLE, 3);
    bomb->init(src, Skill(), 1, 0);
    src->stats()->setDead(nullptr);
    Step(10);
    EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_EQ(corpse->hits.size(), 0u);

    // The second bomb sits at z 5 with radius 3, which leaves the corpse at distance 4 and the
    // first target out of reach. The living t2 at distance 1 is the one it could hit, and a skill
    // for dead targets must pass it over.
    TestTarget* t2 = Target({1, 0, 5});
    Bomb* raise = MakeBomb(SkillEventEnum::DAMAGE_MULTIPLE, 3);
    raise->transform()->SetPosition({0, 0, 5});
    raise->init(Attacker(), Skill(true), 1, 0);
    Step(10);
    EXPECT_EQ(t2->hits.size(), 0u);
}

// A bomb's target reacts only to an amount: NOEFFECT and a MISS of nothing
// make no reaction and no report.
TEST_F(BombTest, OnlyAnAmountMakesTheTargetReact) {
    struct Case {
        const char* name;
        DamageResult answer;
        size_t reactions;
    };
    const Case cases[] = {
        {"hit", DamageResult(25), 1},
        {"no effect", DamageResult(DamageResult::NOEFFECT), 0},
        {"miss of 0", DamageResult(DamageResult::MISS), 0},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target returns the prepared answer, and its hits then count reactions, not attempts.
        TestTarget* t = AnsweringTarget({1, 0, z}, c.answer);
        TestAttacker* src = Attacker(100);
        Bomb* bomb = MakeBomb(SkillEventEnum::DAMAGE_MULTIPLE, 3);
        bomb->transform()->SetPosition({0, 0, z});
        bomb->init(src, Skill(), 1, 0);
        Step(10);
        EXPECT_EQ(t->hits.size(), c.reactions);
        EXPECT_EQ(src->damages.size(), c.reactions);
        // Moving on by 10 units keeps the targets of earlier rounds outside the radius of 3.
        z += 10;
    }
}

TEST_F(BombTest, BuffBombBuffsEveryTargetAndOtherKindsDoNothing) {
    TestTarget* a = Target({1, 0, 0});
    TestTarget* b = Target({-1, 0, 0});
    auto* buff = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
    buff->modifierType = UnitAttribModifierEnum::PHY_DEF_ADD;
    buff->modifierValue = -10;
    buff->duration = 5;
    Bomb* bomb = MakeBomb(SkillEventEnum::BUFF_MULTIPLE, 3);
    bomb->bombEvent.paraBuffInfo = buff;
    bomb->init(Attacker(), Skill(), 1, 0);
    Bomb* inert = MakeBomb(SkillEventEnum::HEAL_MULTIPLE, 3);
    // Without autoDestroy the bomb is still there to be asked whether it went off, which separates
    // "went off without effect" from "never went off".
    inert->autoDestroy = false;
    inert->init(Attacker(), Skill(), 1, 0);
    Step(10);
    EXPECT_EQ(a->stats()->buffArray.size(), 1u);
    EXPECT_EQ(b->stats()->buffArray.size(), 1u);
    EXPECT_EQ(a->hits.size() + b->hits.size(), 0u);
    EXPECT_TRUE(inert->hasGoneOff());  // no autoDestroy: it stays
}

// The skill has one level and the bomb is armed with 4. Nobody is hit, and the single error
// carries the name of the skill's object, so that the entry can be traced.
TEST_F(BombTest, LevelOutsideTheSkillIsSkippedWithAnError) {
    TestTarget* t = Target({1, 0, 0});
    Bomb* bomb = MakeBomb(SkillEventEnum::DAMAGE_MULTIPLE, 3);
    SkillInfo* skill = Skill();
    skill->gameObject()->SetName("Quake");
    engine::LogCapture log;
    bomb->init(Attacker(), skill, 4, 0);
    Step(10);
    EXPECT_EQ(t->hits.size(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Quake"), 1);
}

TEST_F(BombTest, EmitterSpreadsItsBombsAndGoesAway) {
    engine::GameObject* tmplGo = engine::GameObject::Create("BombTmpl");
    Bomb* tmpl = tmplGo->AddComponent<Bomb>();
    tmpl->bombEvent.skillEventType = SkillEventEnum::DAMAGE_MULTIPLE;
    tmpl->bombEvent.eventTime = 0.2f;
    engine::GameObject* emitterGo = engine::GameObject::Create("Emitter");
    BombEmitter* emitter = emitterGo->AddComponent<BombEmitter>();
    // The list counts in milliseconds while eventTime is in seconds, so 500 with an event time of
    // 0.2 gives 0.7 s.
    for (float ms : {0.0f, 500.0f, 1000.0f}) emitter->_bombList.push_back({tmpl, ms});
    engine::Ref<engine::GameObject> emitterAlive = emitterGo;
    emitter->init(Attacker(), Skill(), 1, 0);
    std::vector<Bomb*> copies;
    // The copies are found among the scene's roots, so they do not hang below the emitter and
    // outlive it. The template is a root too and has to be left out.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (Bomb* b = root->GetComponent<Bomb>(); b && b != tmpl) copies.push_back(b);
    ASSERT_EQ(copies.size(), 3u);
    // Each goes off at its event time plus its delay: 0.2, 0.7, 1.2 s.
    std::vector<int> goneAtStep(3, -1);
    // At 0.02 s a step the expected times fall on steps 10, 35 and 60, and 70 steps cover the
    // last. Step 6 is 0.12 s, just past the emitter's 0.1 s. For each copy the first step at which
    // it has gone off is kept.
    for (int step = 1; step <= 70; ++step) {
        Step(1);
        if (step == 6) EXPECT_FALSE(emitterAlive);  // gone 0.1 s after emitting
        for (size_t i = 0; i < 3; ++i)
            if (goneAtStep[i] < 0 && copies[i]->hasGoneOff()) goneAtStep[i] = step;
    }
    EXPECT_NEAR(goneAtStep[0], 10, 1);
    EXPECT_NEAR(goneAtStep[1], 35, 1);
    EXPECT_NEAR(goneAtStep[2], 60, 1);
}

}  // namespace
}  // namespace combat_test
