// Bullets in flight on the arena's physics: penetration hits each target
// once, the single kinds pick the nearest in line, the multiple kinds widen
// to the area (each target once, even with two colliders), heals end a
// penetrating bullet, obstacles end it unless it passes them.

#include "combat/bullets/Bullet.h"
#include "combat/bullets/RotateAlongVelocity.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Log.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using engine::Vector3;

// Every shot is a copy of a freshly built template, flown by stepping the arena's physics. The
// attacker is on side 1, so targets on the default side 2 are hostile and those on side 1 are its
// team.
class BulletTest : public CombatFixture {
protected:
    // The collider is a trigger, so the bullet reports contacts without being pushed by them. A
    // large radius makes a resting bullet touch several targets at once.
    Bullet* Template(const Vector3& velocity, float life, bool penetrate, float radius = 0.1f) {
        engine::GameObject* go = engine::GameObject::Create("BulletTmpl");
        go->SetActive(false);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        Bullet* b = go->AddComponent<Bullet>();
        b->initLocalVelocity = velocity;
        b->lifeTime = life;
        b->penetrateUnit = penetrate;
        return b;
    }
    // Holds a single level entry. Levels count from 1, so level 1 reads levelInfoArray[0] and
    // anything higher is outside the skill.
    SkillInfo* Skill(SkillTargetEnum mask = SkillTargetEnum::HOSTILE) {
        auto* s = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
        s->levelInfoArray.resize(1);
        s->targetMask = mask;
        return s;
    }
    static SkillEvent Event(SkillEventEnum kind, int para1 = 0) {
        SkillEvent e;
        e.skillEventType = kind;
        e.para1 = para1;
        e.paraDamageType = DamageType::PHY_MELEE;
        return e;
    }
    // A target units would be: on a kinematic body, so that trigger contacts pair.
    TestTarget* BodyTarget(const Vector3& pos, int sideId = 2) {
        TestTarget* t = Target(pos, 1000, sideId);
        t->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return t;
    }
    // Low and high attack are both 100, leaving no spread that could make the damage vary between
    // runs. The level is fixed at 1, so tests that need another level or a rotation call init
    // themselves.
    Bullet* Fire(Bullet* tmpl, TestAttacker* src, SkillInfo* skill, const SkillEvent& e, const Vector3& at) {
        Bullet* b = Bullet::InstantiateFromCache(tmpl, at, engine::Quaternion::identity);
        b->gameObject()->SetActive(true);
        UnitBattleAttrib atk;
        atk.phyAtkLow = atk.phyAtkHigh = 100;
        b->init(src, skill, 1, &e, atk, Vector3::zero, 0);
        return b;
    }
};

// At speed 10 the bullet reaches z = 3 after about 0.3 s and z = 6 after about 0.6 s. Sixty steps
// are 1.2 s, which also covers the end of its 1 s life.
TEST_F(BulletTest, PenetratingBulletHitsEachTargetOnce) {
    TestTarget* near = BodyTarget({0, 0, 3});
    TestTarget* far = BodyTarget({0, 0, 6});
    TestAttacker* src = Attacker();
    Bullet* tmpl = Template({0, 0, 10}, 1.0f, true);
    // Flat 10 counted twice: 20 a hit.
    Bullet* b = Fire(tmpl, src, Skill(), Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {0, 0, 0});
    EXPECT_FALSE(b->enabled());  // flying costs no physics-step work
    // A Ref turns false once its object is destroyed, so the end of the bullet can be tested
    // without touching a dead pointer.
    engine::Ref<Bullet> alive = b;
    Step(60);
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_EQ(near->totalDamage(), 20);
    EXPECT_EQ(far->totalDamage(), 20);
    EXPECT_EQ(src->damages, (std::vector<int32_t>{20, 20}));
    EXPECT_EQ(near->stats()->CurHp(), 980);
    EXPECT_FALSE(alive);  // life ended, pool off: destroyed
}

// A resting bullet of radius 3 touches both targets in the same step, at distances 1 and about 2.
// Only the nearer one is hit, yet both are remembered, so the farther one is not hit later as a
// second choice.
TEST_F(BulletTest, SingleKindHitsTheNearestInLineAndRemembersBoth) {
    TestTarget* first = BodyTarget({0, 0, 1});
    TestTarget* second = BodyTarget({0.3f, 0, 2});
    Bullet* tmpl = Template({0, 0, 0}, 0.5f, true, 3.0f);
    Bullet* b = Fire(tmpl, Attacker(), Skill(), Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {0, 0, 0});
    Step(5);
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 0u);
    ASSERT_TRUE(b->IsAlive());
    EXPECT_TRUE(b->unitHittedIdsContains(first->GetInstanceID()));
    EXPECT_TRUE(b->unitHittedIdsContains(second->GetInstanceID()));
    // Together with the first 5 steps this is 0.7 s, beyond the life of 0.5 s, so the life end
    // must not hit the second target either.
    Step(30);
    EXPECT_EQ(second->hits.size(), 0u);
}

// These targets have no body and lie outside the bullet's small collider, so their hits come from
// the area search when the life of 0.3 s runs out, at about step 15 of 20.
TEST_F(BulletTest, MultipleKindWidensToTheAreaAtLifeEndEachTargetOnce) {
    TestTarget* a = Target({1, 0, 0});
    TestTarget* b2 = Target({0, 0, 1.5f});
    // Two colliders: its own and an arm on the same layer.
    engine::GameObject* arm = engine::GameObject::Create("Arm", b2->transform());
    // The arm shares the target layer, so the search finds two colliders that belong to one target
    // and has to count them once.
    arm->SetLayer(kTargetLayer);
    arm->transform()->SetLocalPosition({0.4f, 0, 0});
    arm->AddComponent<engine::BoxCollider>();
    TestTarget* outside = Target({8, 0, 0});
    TestTarget* friendly = Target({-1, 0, 0}, 1000, 1);
    SkillEvent e = Event(SkillEventEnum::DAMAGE_MULTIPLE);
    // The third value is the reach. With 3, the targets at 1 and 1.5 are inside and the one at 8
    // is outside; the one at -1 is inside but on the attacker's side.
    e.paraEulerAngles = {90, 180, 3};
    Bullet* tmpl = Template({0, 0, 0}, 0.3f, false);
    engine::Ref<Bullet> b = Fire(tmpl, Attacker(), Skill(), e, {0, 0, 0});
    Step(20);
    EXPECT_FALSE(b);
    // A = 100 against defence 0: 25 a hit.
    EXPECT_EQ(a->hits.size(), 1u);
    EXPECT_EQ(b2->hits.size(), 1u);
    EXPECT_EQ(b2->totalDamage(), 25);
    EXPECT_EQ(outside->hits.size(), 0u);
    EXPECT_EQ(friendly->hits.size(), 0u);
}

TEST_F(BulletTest, HealFromAPenetratingTemplateEndsAtTheFirstTarget) {
    TestTarget* ally1 = BodyTarget({0, 0, 2}, 1);
    TestTarget* ally2 = BodyTarget({0, 0, 4}, 1);
    Bullet* tmpl = Template({0, 0, 10}, 1.0f, true);
    engine::Ref<Bullet> b =
        Fire(tmpl, Attacker(), Skill(SkillTargetEnum::TEAM), Event(SkillEventEnum::HEAL_SINGLE), {0, 0, 0});
    Step(60);
    EXPECT_EQ(ally1->heals, 1);
    EXPECT_EQ(ally2->heals, 0);
    EXPECT_FALSE(b);
}

// The two shots fly in lanes 3 units apart, so each meets only its own target. The first skill has
// no level buff and must leave no buff behind, although the event carries one; adjustBuffInfo
// would have fallen back to it.
TEST_F(BulletTest, DamageBulletAppliesOnlyTheLevelsBuff) {
    auto buff = [](int value) {
        auto* b = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
        b->modifierType = UnitAttribModifierEnum::PHY_DEF_ADD;
        b->modifierValue = value;
        b->duration = 10;
        return b;
    };
    TestTarget* t1 = BodyTarget({0, 0, 2});
    TestTarget* t2 = BodyTarget({3, 0, 2});
    SkillEvent e = Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10);
    e.paraBuffInfo = buff(-5);  // the event's own buff: not used by bullets
    SkillInfo* plain = Skill();
    Fire(Template({0, 0, 10}, 1.0f, false), Attacker(), plain, e, {0, 0, 0});
    SkillInfo* leveled = Skill();
    leveled->levelInfoArray[0].buffInfo = buff(-7);
    Fire(Template({0, 0, 10}, 1.0f, false), Attacker(), leveled, e, {3, 0, 0});
    Step(30);
    ASSERT_EQ(t1->hits.size(), 1u);
    EXPECT_TRUE(t1->stats()->buffArray.empty());
    // Exactly one buff, and the value of -7 below shows that it is the level's and that the
    // event's -5 was not added to it.
    ASSERT_EQ(t2->stats()->buffArray.size(), 1u);
    EXPECT_EQ(t2->stats()->getModifier(UnitAttribModifierEnum::PHY_DEF_ADD), -7);
}

TEST_F(BulletTest, NoEffectResultStillMakesTheTargetReact) {
    // A dead target answers NOEFFECT to damage; a bullet (unlike a bomb)
    // still lets it react, with no MP gain and no damage report.
    TestTarget* t = BodyTarget({0, 0, 2});
    t->stats()->setDead(nullptr);
    SkillInfo* skill = Skill();
    // Lets the skill accept a dead target, so that the hit gets as far as the target's answer.
    skill->targetDead = true;
    TestAttacker* src = Attacker();
    Fire(Template({0, 0, 10}, 1.0f, false), src, skill, Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {0, 0, 0});
    Step(30);
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_TRUE(t->hits[0].result.isNoEffect());
    EXPECT_TRUE(src->damages.empty());  // no MP gain, no damage report
}

// The target reacts to a hit and to NOEFFECT, not to a MISS of nothing;
// only an amount is reported to the source.
TEST_F(BulletTest, WhatTheTargetAnswersDecidesItsReaction) {
    // Each row pairs a fixed answer with the number of reactions at the target and of damage
    // reports at the source.
    struct Case {
        const char* name;
        DamageResult answer;
        size_t reactions, reports;
    };
    const Case cases[] = {
        {"hit", DamageResult(25), 1, 1},
        {"no effect", DamageResult(DamageResult::NOEFFECT), 1, 0},
        {"miss of 0", DamageResult(DamageResult::MISS), 0, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTarget* t = AnsweringTarget({x, 0, 2}, c.answer);
        t->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        TestAttacker* src = Attacker();
        Fire(Template({0, 0, 10}, 1.0f, false), src, Skill(), Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {x, 0, 0});
        Step(30);
        EXPECT_EQ(t->hits.size(), c.reactions);
        EXPECT_EQ(src->damages.size(), c.reports);
        // Targets of earlier rows stay in the scene, so each row moves 5 units aside to keep its
        // shot clear of them.
        x += 5;
    }
}

// Resting or falling straight down, a bullet's line runs along its yaw:
// the nearest in line is measured from one unit behind it.
TEST_F(BulletTest, WithoutHorizontalSpeedTheLineFollowsTheYaw) {
    struct Case {
        float yaw;
        Vector3 velocity;
        bool west;  // the target at -x is the nearest in line
    };
    // Yaw 90 faces +x, so the measuring point lies at x = -1: the west target at -2 is 1 away, the
    // east one at 2 is 3 away, and west wins. Yaw 270 mirrors this. The falling rows must give the
    // same result, since a vertical velocity has no horizontal direction to follow.
    const Case cases[] = {
        {90, {0, 0, 0}, true}, {270, {0, 0, 0}, false}, {90, {0, -10, 0}, true}, {270, {0, -10, 0}, false}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " falling " << (c.velocity.y != 0));
        TestTarget* east = BodyTarget({2, 0, z});
        TestTarget* west = BodyTarget({-2, 0, z});
        // Radius 3 reaches both targets, each 2 away, so their distance from the bullet itself
        // cannot decide between them.
        Bullet* b = Bullet::InstantiateFromCache(Template(c.velocity, 0.5f, true, 3.0f), {0, 0, z},
                                                 engine::Quaternion::Euler(0, c.yaw, 0));
        b->gameObject()->SetActive(true);
        const SkillEvent e = Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10);
        b->init(Attacker(), Skill(), 1, &e, UnitBattleAttrib{}, Vector3::zero, 0);
        Step(5);
        EXPECT_EQ(west->hits.size(), c.west ? 1u : 0u);
        EXPECT_EQ(east->hits.size(), c.west ? 0u : 1u);
        // Keeps the targets of the earlier rows out of the next bullet's radius.
        z += 20;
    }
}

// With targetDead set, the area search at the life end still yields only
// living targets.
TEST_F(BulletTest, TheAreaSearchOfATargetDeadSkillFindsNoDeadTarget) {
    // Both targets are 2 from the bullet, within the reach of 3, so being alive is the only
    // difference that can decide the result.
    TestTarget* living = Target({2, 0, 0});
    TestTarget* corpse = Target({-2, 0, 0});
    corpse->stats()->setDead(nullptr);
    SkillInfo* skill = Skill();
    skill->targetDead = true;
    SkillEvent e = Event(SkillEventEnum::DAMAGE_MULTIPLE);
    e.paraEulerAngles = {90, 180, 3};
    engine::Ref<Bullet> b = Fire(Template({0, 0, 0}, 0.3f, false), Attacker(), skill, e, {0, 0, 0});
    Step(20);
    EXPECT_FALSE(b);  // its life ended
    EXPECT_EQ(living->hits.size(), 1u);
    EXPECT_EQ(corpse->hits.size(), 0u);
}

TEST_F(BulletTest, EnemyBulletLayersLeaveOutIgnoredLayers) {
    // The layer names and the table of ignored layer pairs come from the project settings, so they
    // must be applied before the mask is read.
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    const int npcBullets = engine::LayerMask::NameToLayer("NpcBullets");
    // An unknown layer name gives -1, which would make the comparison below meaningless.
    ASSERT_GE(npcBullets, 0);
    const int32_t mask = Bullet::CollideLayerMask();
    // Goes through all 32 layers in both directions: a bit is clear exactly when that layer
    // ignores the bullets' layer, so neither a missing nor an extra bit passes.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ((mask & (1 << layer)) == 0, engine::Physics::GetIgnoreLayerCollision(layer, npcBullets)) << layer;
}

TEST_F(BulletTest, RotatesAlongItsVelocity) {
    engine::GameObject* go = engine::GameObject::Create("Arrow");
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    go->AddComponent<RotateAlongVelocity>();
    // Equal parts along x and z point halfway between the axes, which is a yaw of 45 degrees.
    body->SetVelocity({5, 0, 5});
    Step(2);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 45, 0.5f);
}

TEST_F(BulletTest, LevelOutsideTheSkillSkipsTheHitWithAnError) {
    TestTarget* t = BodyTarget({0, 0, 2});
    SkillInfo* skill = Skill();
    // The error must name the skill, so it gets a name that the log can be searched for.
    skill->gameObject()->SetName("Needle");
    Bullet* b = Bullet::InstantiateFromCache(Template({0, 0, 10}, 1.0f, false), {0, 0, 0}, engine::Quaternion::identity);
    b->gameObject()->SetActive(true);
    const SkillEvent e = Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10);
    // Captured from before init, so an error counts whether it is logged there or at the contact.
    engine::LogCapture log;
    // The skill has one level entry, so level 3 has no data to hit with.
    b->init(Attacker(), skill, 3, &e, UnitBattleAttrib{}, Vector3::zero, 0);
    Step(30);
    EXPECT_TRUE(t->hits.empty());
    EXPECT_GE(log.Count(engine::LogLevel::Error, "Needle"), 1);
    EXPECT_EQ(t->stats()->CurHp(), 1000);
}

// The ally stands in front of the enemy. A non-penetrating bullet must not be used up by a target
// its skill rejects, so it flies on and hits the enemy at about 0.4 s. Thirty steps are 0.6 s,
// less than its life of 1 s, so it is the hit that ends it.
TEST_F(BulletTest, RejectedTargetIsRememberedAndNotHit) {
    TestTarget* ally = BodyTarget({0, 0, 2}, 1);
    TestTarget* enemy = BodyTarget({0, 0, 4}, 2);
    Bullet* tmpl = Template({0, 0, 10}, 1.0f, false);
    engine::Ref<Bullet> b = Fire(tmpl, Attacker(), Skill(), Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {0, 0, 0});
    Step(30);
    EXPECT_EQ(ally->hits.size(), 0u);
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_FALSE(b);  // a non-penetrating bullet ends at its target
}

TEST_F(BulletTest, ObstaclesEndABulletUnlessItPassesThem) {
    // The kinematic body lets the wall pair with the bullet's trigger. The box is 4 wide, so shots
    // at x = 0 and x = 1 both cross it.
    auto wall = [](const Vector3& pos, bool trigger) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 0.5f});
        box->SetIsTrigger(trigger);
        return go;
    };
    wall({0, 0, 2}, true);   // a trigger that is no target changes nothing
    wall({0, 0, 5}, false);  // solid scenery
    engine::Ref<Bullet> stopped = Fire(Template({0, 0, 10}, 2.0f, false), Attacker(), Skill(),
                           Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {0, 0, 0});
    Bullet* passing = Template({0, 0, 10}, 2.0f, false);
    // Set on the template before firing, because the shot is a copy of it.
    passing->penetrateObstacle = true;
    Bullet* flying = Fire(passing, Attacker(), Skill(), Event(SkillEventEnum::HP_DAMAGE_SINGLE, 10), {1, 0, 0});
    Step(30);  // 0.6 s: past both walls
    EXPECT_FALSE(stopped);
    // The solid wall ends at z = 5.25 and the shot should be near 6 by now. With a life of 2 s,
    // neither bullet can have ended from age.
    ASSERT_TRUE(flying->IsAlive());
    EXPECT_TRUE(flying->hitObstacle);
    EXPECT_GT(flying->transform()->position().z, 5.5f);
}

}  // namespace
}  // namespace combat_test
