// The controllers' nearest-target searches: units before other targets,
// strict distances, the sphere pass of crowded battles.
#include "UnitFixture.h"

namespace unittest {
namespace {

// A plain attack target that is not a unit (a crate).
class Crate : public engine::Component, public IAttacked {
    // The filter methods below answer as permissively as they can, so in these tests a crate can
    // lose only through its distance or through not being a unit.
    BD_REFLECT_OBJECT(Crate)
public:
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    IUnitAttribCPN* UnitAttribComponent() const override { return nullptr; }
    bool Targetable() const override { return true; }
    bool IsGuestTarget() const override { return false; }
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    bool isPlayer() const override { return false; }
    std::vector<IAttacker*>& TargetByList() override { return by; }
    std::vector<IAttackedReferer*>& RefererList() override { return refs; }
    bool isTargetType(IAttacker*, int32_t, SkillTargetEnum) override { return true; }
    bool canSufferDamage(IAttacker*, int32_t) override { return true; }
    bool execBeforeHitEvent(IAttacker*) override { return false; }
    bool inUnitSearchArea(engine::Transform*, const engine::Vector3&, float, float, const engine::Vector3&,
                          const engine::Vector3&) override {
        return true;
    }
    engine::Vector3 ClosestPointOnBounds(const engine::Vector3& p) override { return p; }
    void receiveHeal(IAttacker*, SkillInfo*, int32_t, const SkillEvent*) override {}
    void onSufferDamage(IAttacker*, DamageResult, const AttackHitData*, SkillInfo*, int32_t, const SkillEvent*) override {}
    void addImpact(const engine::Vector3&) override {}
    std::vector<IAttacker*> by;
    std::vector<IAttackedReferer*> refs;
};

// The hero belongs to side 1 and stands where MakeUnit puts it by default; the tests treat that
// spot as the origin when they choose distances.
class ControllerBaseTest : public UnitFixture {
protected:
    void SetUp() override {
        hero = MakeUnit({.name = "Hero", .side = 1});
        Steps(1);
    }
    // Puts a crate into livingAttackTargets by hand, because Crate has no code that registers
    // itself. Without the push the list scan could not come across it.
    Crate* MakeCrate(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Crate");
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<Crate>();
        IAttackedStatic::livingAttackTargets->push_back(c);
        return c;
    }
    // Searches from the hero with the controller's own validity rule as the filter. The lambda
    // holds a plain controller pointer, so it must not outlive the hero.
    IAttacked* Nearest(float maxDist) {
        UnitControllerBase* c = ControllerOf(hero);
        return c->searchNearestTarget(maxDist, [c](IAttacked* t) { return c->defaultValidTarget(t); });
    }
    Unit* hero = nullptr;
};

// The crate is 2 away while A and B are both exactly 10 away, so distance alone would choose the
// crate. A is created before B and wins the tie, which means that an equal distance does not
// replace an earlier find.
TEST_F(ControllerBaseTest, UnitsArePreferredToNearerObjectsAndTiesKeepTheFirst) {
    MakeCrate({0, 0, 2});
    Unit* a = MakeUnit({.name = "A", .side = 2, .at = {0, 0, 10}});
    MakeUnit({.name = "B", .side = 2, .at = {10, 0, 0}});
    Steps(1);
    EXPECT_EQ(Nearest(20), static_cast<IAttacked*>(a));
    // Neither the own unit nor allies are hostile.
    MakeUnit({.name = "Ally", .side = 0, .at = {0, 0, 1}});
    // The ally is now the nearest unit at distance 1, yet A has to remain the answer, so the
    // validity filter must act before distances are compared.
    Steps(1);
    EXPECT_EQ(Nearest(20), static_cast<IAttacked*>(a));
}

TEST_F(ControllerBaseTest, ObjectsMustBeStrictlyInsideButAUnitAtTheLimitCounts) {
    MakeCrate({0, 0, 5});
    // With the crate at 5 and a limit of 5, a comparison that allowed equality would return the
    // crate here.
    EXPECT_EQ(Nearest(5), nullptr);
    Unit* u = MakeUnit({.name = "Edge", .side = 2, .at = {0, 0, 5}});
    Steps(1);
    // The unit stands on the same spot as the crate and the limit is unchanged, so the different
    // result comes only from being a unit.
    EXPECT_EQ(Nearest(5), static_cast<IAttacked*>(u));
    EXPECT_EQ(ControllerOf(hero)->searchNearestTargetUnit(5, nullptr), nullptr);  // units: strictly inside
    // A null filter is accepted. The tiny widening to 5.01 is enough to let the unit at 5 in.
    EXPECT_EQ(ControllerOf(hero)->searchNearestTargetUnit(5.01f, nullptr), u);
}

// The 31 enemies stand at x = 40 to 43, and the hero makes the 32nd living target. All of them are
// outside the first sphere but inside a search range of 64.
TEST_F(ControllerBaseTest, CrowdedBattlesSearchTheSphereFirst) {
    // 32 living targets: a sphere pass of radius 32 first.
    for (int i = 0; i < 31; ++i) MakeUnit({.name = "Far", .side = 2, .at = {40 + static_cast<float>(i) * 0.1f, 0, 0}});
    Steps(1);
    EXPECT_EQ(Nearest(32), nullptr);  // nothing inside 32: no list scan
    IAttacked* wide = Nearest(64);    // falls back to the list
    ASSERT_NE(wide, nullptr);
    // At distance 20 this unit lies inside the sphere of 32, so the first pass can already find
    // it, and it is also nearer than the enemies from 40 on.
    Unit* close = MakeUnit({.name = "Close", .side = 2, .at = {0, 0, 20}});
    Steps(1);
    EXPECT_EQ(Nearest(64), static_cast<IAttacked*>(close));
}

}  // namespace
}  // namespace unittest

// Registration and Reflect stand at global scope. The qualified name still reaches Crate because
// members of an unnamed namespace are visible in the namespace around it.
BD_REGISTER_TYPE(unittest::Crate)
void unittest::Crate::Reflect(engine::TypeBuilder<Crate>& type) {
    type.Base<engine::Component>().Implements<IAttacked>();
}
