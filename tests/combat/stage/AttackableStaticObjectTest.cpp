// Destructible scenery: damage through the shared formula, the sides that
// may attack it, death and its scheduled destruction, raising heals, the
// damage-text order, and its place in the nearest-target search.
#include "../unit/UnitFixture.h"

#include "combat/stage/AttackableStaticObject.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"

namespace unittest {
namespace {

// Builds box objects, lets the engine step, then hits, heals, kills or queries them and reads back
// HP, registry entry, events and lifetime. MakeObject fills in the fields while the object is
// inactive, and HpHit and Heal pack their numbers into the event parameters that a skill then
// carries. The tests share the list IAttackedStatic::livingAttackTargets, which a dead object
// leaves and which the target search test has to fill. Tests that hit or heal step the engine
// first, because HP is expected to stand at the maximum by then.
class DestructibleTest : public UnitFixture {
protected:
    // Components are added and fields set while the object is switched off, so activation already
    // finds the test's HP, resistance and sides. With the default empty list no side is named, and
    // a hostile search from side 1 counts as beyond the array.
    AttackableStaticObject* MakeObject(const engine::Vector3& at, int hp, int resist = 0,
                                       std::vector<uint8_t> sides = {}) {
        engine::GameObject* go = engine::GameObject::Create("Barrel");
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("Destructibles"));
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        auto* obj = go->AddComponent<AttackableStaticObject>();
        obj->maxHp = hp;
        obj->damageResist = resist;
        obj->attackableSide = std::move(sides);
        go->SetActive(true);
        return obj;
    }
    // An animation with one clip on the object itself.
    static engine::Animation* AddClip(engine::GameObject* go, const std::string& name, float length) {
        auto* anim = go->AddComponent<engine::Animation>();
        // With automatic play off, a later IsPlaying("Break") can only come from the death itself.
        anim->m_PlayAutomatically = false;
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName(name);
        clip->m_Length = length;
        // The raw pointer has to be handed over before the unique_ptr is moved on the next line,
        // since clip.get() would be null afterwards. The move leaves the clip at the same address,
        // so the animation's pointer still holds.
        anim->AddClip(clip.get(), name);
        engine::AssetStore::Adopt(std::move(clip));
        return anim;
    }
    // Compares addresses only, so it tells whether the object is listed and nothing about its HP
    // or state.
    static bool Registered(IAttacked* t) {
        const auto& list = *IAttackedStatic::livingAttackTargets;
        return std::find(list.begin(), list.end(), t) != list.end();
    }
    static SkillEvent HpHit(int damageAdd) {
        SkillEvent e = Hit(0, SkillEventEnum::HP_DAMAGE_SINGLE);
        e.para1 = damageAdd;
        return e;
    }
    static SkillEvent Heal(int hpAdd, bool raise) {
        SkillEvent e = Hit(0, SkillEventEnum::HEAL_SINGLE);
        e.para1 = hpAdd;
        e.para3 = raise ? 1 : 0;
        return e;
    }
};

TEST_F(DestructibleTest, TenHpAtResistFiftyDiesToOneHpDamageHitOfTen) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    AttackableStaticObject* barrel = MakeObject({0, 0, 2}, 10, 50);
    int changes = 0;
    barrel->hpMpChangedEvent.Add([&](AttackableStaticObject*) { ++changes; });
    Steps(2);
    ASSERT_EQ(barrel->curHp, 10);
    ASSERT_TRUE(Registered(barrel));
    // If a resistance of 50 halved a bare 10, the barrel would keep 5 HP. The hit must therefore
    // cost at least 10 after resistance, which is what the shared formula is expected to give.
    hero->executeSkillEvent(MakeSkill("Smash", {HpHit(10)}), 1, 0, 0);
    EXPECT_EQ(barrel->curHp, 0);
    EXPECT_TRUE(barrel->IsDead());
    EXPECT_FALSE(barrel->Targetable());
    EXPECT_FALSE(Registered(barrel));
    // The killing hit reports its HP change and the death together: one call, not two.
    EXPECT_EQ(changes, 1);
}

TEST_F(DestructibleTest, SidesOutsideTheArrayMayAttackIt) {
    struct Case {
        std::vector<uint8_t> sides;
        int side;
        SkillTargetEnum type;
        bool expected;
    };
    // The side is used as an index into the array. With {1, 1} side 2 has no entry and may attack,
    // while {1, 1, 0} gives it an entry of 0, which refuses it.
    const Case cases[] = {
        {{1, 1}, 2, SkillTargetEnum::HOSTILE, true},      // beyond the array
        {{1, 1, 0}, 2, SkillTargetEnum::HOSTILE, false},  // named and refused
        {{0, 1}, 1, SkillTargetEnum::HOSTILE, true},
        {{0, 1}, -1, SkillTargetEnum::HOSTILE, true},     // negative: as beyond the array
        {{}, 1, SkillTargetEnum::TEAM, false},             // not a hostile search
    };
    for (const Case& c : cases) {
        AttackableStaticObject* obj = MakeObject({0, 0, 0}, 5, 0, c.sides);
        EXPECT_EQ(obj->isTargetType(nullptr, c.side, c.type), c.expected) << "side " << c.side;
    }
}

TEST_F(DestructibleTest, DeathDestroysAfterTheLongerOfAnimationAndRemainTime) {
    struct Case {
        float remain;
        float dieClip;
        float stillThereAt;  // seconds after death
        float goneAt;        // seconds after death; negative: never
    };
    // The longer time wins: max(0, 1.5) is 1.5 s, so the object is there at 1.3 and gone at 1.7,
    // and max(2, 0.5) is 2 s, checked at 1.8 and 2.2. A remain time of -1 turns destruction off,
    // so the object must outlast its 1.5 s clip and still stand at 5 s.
    const Case cases[] = {{-1, 1.5f, 5, -1}, {0, 1.5f, 1.3f, 1.7f}, {2, 0.5f, 1.8f, 2.2f}};
    for (const Case& c : cases) {
        AttackableStaticObject* obj = MakeObject({5, 0, 5}, 3);
        engine::Animation* anim = AddClip(obj->gameObject(), "Break", c.dieClip);
        obj->targetAnimationComponent = anim;
        obj->dieAnimationName = "Break";
        obj->remainTimeAfterDie = c.remain;
        // The Ref turns false once the object is destroyed, so it can still be asked after obj
        // itself has become unusable.
        engine::Ref<engine::GameObject> go = obj->gameObject();
        Steps(1);
        obj->setDead(nullptr);
        EXPECT_TRUE(anim->IsPlaying("Break"));
        const float t0 = engine::Time::time();
        while (engine::Time::time() - t0 < c.stillThereAt) Steps(1);
        EXPECT_TRUE(go) << "remain " << c.remain;
        // There is no moment of destruction to wait for when goneAt is negative, and the loop
        // below would end at once and expect the object gone.
        if (c.goneAt < 0) continue;
        while (engine::Time::time() - t0 < c.goneAt) Steps(1);
        EXPECT_FALSE(go) << "remain " << c.remain;
    }
}

TEST_F(DestructibleTest, RaisingHealRevivesButKeepsItOutOfTheRegistryAndTheDestructionStands) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    AttackableStaticObject* gate = MakeObject({0, 0, 2}, 100);
    gate->remainTimeAfterDie = 1;
    engine::Ref<engine::GameObject> go = gate->gameObject();
    Steps(2);
    gate->setDead(nullptr);
    SkillEvent e = Heal(30, true);
    SkillInfo* skill = MakeSkill("Raise", {e});
    // The event is passed as the skill's own array element, so skill and event belong together.
    gate->receiveHeal(hero, skill, 1, &skill->events[0]);
    EXPECT_FALSE(gate->IsDead());
    EXPECT_TRUE(gate->Targetable());
    EXPECT_EQ(gate->curHp, 31);  // back at 1, then the heal
    EXPECT_FALSE(Registered(gate));
    // Runs past the remain time of 1 s that began with the death. The heal does not call the
    // destruction off, even though the gate is alive again.
    Steps(60);
    EXPECT_FALSE(go);
}

TEST_F(DestructibleTest, HealsThatDoNotMatchTheStateDoNothing) {
    AttackableStaticObject* obj = MakeObject({0, 0, 2}, 50);
    // The prefab is set so that a damage text could be made, which gives the expected count of 0
    // below some meaning.
    obj->damageTextPrefab = Template("Number")->transform();
    int changes = 0;
    obj->hpMpChangedEvent.Add([&](AttackableStaticObject*) { ++changes; });
    Steps(1);
    SkillInfo* skill = MakeSkill("Heal", {Heal(10, false), Heal(10, true)});
    obj->receiveHeal(nullptr, skill, 1, &skill->events[0]);  // full HP
    obj->receiveHeal(nullptr, skill, 1, &skill->events[1]);  // raising a living object
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(obj->damageTextCount, 0);
    // Five below the maximum of 50, so a heal of 10 would reach 55 without the cap.
    obj->curHp = 45;
    obj->receiveHeal(nullptr, skill, 1, &skill->events[0]);
    EXPECT_EQ(obj->curHp, 50);  // capped at the maximum
    EXPECT_EQ(changes, 1);
}

TEST_F(DestructibleTest, TextsWithinTwoSecondsStackAndALaterOneStartsAgain) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    AttackableStaticObject* obj = MakeObject({0, 0, 2}, 1000);
    obj->damageTextPrefab = Template("Number")->transform();
    Steps(2);
    SkillInfo* skill = MakeSkill("Tap", {HpHit(1)});
    std::vector<int> orders;
    auto hit = [&] {
        // The count is read before the hit, so it is the value left by the text before. Each text
        // raises it by 2.
        orders.push_back(obj->damageTextCount);
        hero->executeSkillEvent(skill, 1, 0, 0);
    };
    hit();
    Steps(25);
    hit();
    Steps(25);
    hit();
    // 150 steps are the 3 s named below, longer than the two-second window, while the 25 steps
    // between the earlier hits are only 0.5 s.
    Steps(150);
    hit();
    // The order used by each text: 0, 2, 4, then 0 again after 3 s.
    orders.push_back(obj->damageTextCount);
    // The fourth reading is still 6, because waiting alone does not reset the count. The fourth
    // hit starts again at 0 and leaves 2, which is the last value.
    EXPECT_EQ(orders, (std::vector<int>{0, 2, 4, 6, 2}));
}

TEST_F(DestructibleTest, WithManyTargetsANearDestructibleBeatsAFarUnit) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    MakeUnit({.name = "FarFoe", .side = 2, .at = {0, 0, 40}});
    // A row at z -50 with x from -50 to 40. Its closest member is about 50 from the hero, farther
    // than the foe at 40 and the object at 20, so the row adds numbers without competing for
    // nearest.
    for (int i = 0; i < 31; ++i) MakeObject({-50.f + 3.f * static_cast<float>(i), 0, -50}, 10);
    AttackableStaticObject* near = MakeObject({0, 0, 20}, 10);
    Steps(2);
    // The 31 fillers and the near object make 32 by themselves, so the bound holds however the two
    // units are listed.
    ASSERT_GE(IAttackedStatic::livingAttackTargets->size(), 32u);
    UnitControllerBase* ctrl = hero->unitControllerComponent.Get();
    EXPECT_EQ(ctrl->searchNearestTarget(64, nullptr), near);
    near->setDead(nullptr);
    Steps(1);
    // Only the dead object is ruled out here; which target takes its place is left open.
    EXPECT_NE(ctrl->searchNearestTarget(64, nullptr), near);
}

}  // namespace
}  // namespace unittest
