// Target relations, the area search (each target once), the single
// search's tie-break and the unit's cylinder for other searchers.
#include "UnitFixture.h"

#include "combat/stats/UnitTeam.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

class SearchTest : public UnitFixture {
protected:
    void SetUp() override {
        hero = MakeUnit({.name = "Hero", .side = 1});
        Steps(1);
    }
    std::vector<std::string> Names(const std::vector<IAttacked*>& found) {
        std::vector<std::string> n;
        for (IAttacked* t : found) n.push_back(t->gameObject()->GetName());
        return n;
    }
    Unit* hero = nullptr;
    // The box reaches forward from the hero: an enemy at z 7 is found, while z -3 and x 6 lie
    // outside.
    const engine::Vector3 box{3, 3, 10};
    const engine::Vector3 noSector{0, 0, 0};
};

TEST_F(SearchTest, RelationsSelectSidesTeamsAndSelf) {
    Unit* mate = MakeUnit({.name = "Mate", .side = 1, .at = {1, 0, 3}});
    Unit* friendly = MakeUnit({.name = "Friendly", .side = 1, .at = {-1, 0, 3}});
    MakeUnit({.name = "Neutral", .side = 0, .at = {0, 0, 5}});
    MakeUnit({.name = "Enemy", .side = 2, .at = {0, 0, 7}});
    UnitTeam team;
    team.Add(hero);
    team.Add(mate);
    hero->SetTeam(&team);
    mate->SetTeam(&team);
    (void)friendly;
    Steps(1);
    struct Case {
        SkillTargetEnum type;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {SkillTargetEnum::HOSTILE, {"Enemy"}},
        {SkillTargetEnum::FRIEND, {"Hero", "Mate", "Friendly"}},
        {SkillTargetEnum::TEAM, {"Hero", "Mate"}},
        {SkillTargetEnum::ALLY_EXCLUSIVE, {"Neutral"}},
        {SkillTargetEnum::EXCEPT_SELF, {"Mate", "Friendly", "Neutral", "Enemy"}},
        {SkillTargetEnum::NONE, {}},
    };
    // Friendly shares side 1 but has no team, so FRIEND lists it and TEAM does not; the hero
    // counts as his own friend and teammate.
    for (const Case& c : cases)
        EXPECT_EQ(Names(hero->searchAllTargetInArea(box, noSector, false, c.type)), c.found)
            << static_cast<int>(c.type);
    // The team is a local, so the units must let go of it before it goes out of scope.
    team.Remove(hero);
    team.Remove(mate);
    hero->SetTeam(nullptr);
    mate->SetTeam(nullptr);
}

TEST_F(SearchTest, SelfIsFoundWithoutAnyTestEvenWhenDeadOrUntouchable) {
    hero->characterController->SetEnabled(false);
    StatsOf(hero)->SetIsDead(true);
    EXPECT_EQ(hero->searchSingleTargetInArea(box, noSector, false, SkillTargetEnum::SELF), hero);
}

TEST_F(SearchTest, DeadTargetsAreFoundOnlyBySkillsForTheDeadAndNotOnceTheirBodyIsOff) {
    Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = {0, 0, 3}});
    Steps(1);
    StatsOf(enemy)->SetIsDead(true);
    EXPECT_TRUE(hero->searchAllTargetInArea(box, noSector, false, SkillTargetEnum::HOSTILE).empty());
    EXPECT_EQ(hero->searchAllTargetInArea(box, noSector, true, SkillTargetEnum::HOSTILE).size(), 1u);
    // The search finds units by their colliders, so switching the controller off hides the body
    // even from a skill for the dead.
    enemy->characterController->SetEnabled(false);
    EXPECT_TRUE(hero->searchAllTargetInArea(box, noSector, true, SkillTargetEnum::HOSTILE).empty());
}

TEST_F(SearchTest, ATargetWithTwoCollidersIsFoundOnce) {
    Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = {0, 0, 3}});
    engine::GameObject* shield = engine::GameObject::Create("Shield", enemy->transform());
    // The sphere shares the enemy's layer so that a search filtered by layer meets both colliders;
    // with only one there would be no duplicate to drop.
    shield->SetLayer(enemy->gameObject()->layer());
    shield->transform()->SetLocalPosition({0, 1, -0.5f});
    shield->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    Steps(1);
    EXPECT_EQ(hero->searchAllTargetInArea(box, noSector, false, SkillTargetEnum::HOSTILE).size(), 1u);
    // DAMAGE_MULTIPLE hits it once.
    SkillInfo* skill = MakeSkill("Sweep", {Hit(0, SkillEventEnum::DAMAGE_MULTIPLE)});
    skill->events[0].paraPos = box;
    int hits = 0;
    enemy->beingHitEvent.Add(engine::Delegate<void(IAttacker*, const AttackHitData*, SkillInfo*, int, const SkillEvent*)>(
        [&hits](IAttacker*, const AttackHitData*, SkillInfo*, int, const SkillEvent*) { ++hits; }));
    hero->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(hits, 1);
}

TEST_F(SearchTest, TheSingleSearchTakesTheNearestAndOnTiesTheEarlierCollider) {
    // Left and Right are equally far, the square root of 17 or about 4.12, so the order of
    // creation decides; Far at 8 loses on distance.
    MakeUnit({.name = "Left", .side = 2, .at = {-1, 0, 4}});
    MakeUnit({.name = "Right", .side = 2, .at = {1, 0, 4}});
    MakeUnit({.name = "Far", .side = 2, .at = {0, 0, 8}});
    Steps(1);
    IAttacked* t = hero->searchSingleTargetInArea(box, noSector, false, SkillTargetEnum::HOSTILE);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->GetName(), "Left");
}

TEST_F(SearchTest, TheBoxAndSectorBoundTheArea) {
    MakeUnit({.name = "Behind", .side = 2, .at = {0, 0, -3}});
    // Side stands at exactly 6, the radius of the sectors below, and at 90 degrees from forward.
    // Behind is at 180 degrees, so a half-angle of 45 leaves both out.
    MakeUnit({.name = "Side", .side = 2, .at = {6, 0, 0}});
    Steps(1);
    EXPECT_TRUE(hero->searchAllTargetInArea(box, noSector, false, SkillTargetEnum::HOSTILE).empty());
    // A full-circle sector of radius 6 finds both.
    EXPECT_EQ(Names(hero->searchAllTargetInArea({0, 0, 0}, {90, 180, 6}, false, SkillTargetEnum::HOSTILE)),
              (std::vector<std::string>{"Behind", "Side"}));
    // A forward half-angle of 45 degrees finds neither.
    EXPECT_TRUE(hero->searchAllTargetInArea({0, 0, 0}, {90, 45, 6}, false, SkillTargetEnum::HOSTILE).empty());
}

TEST_F(SearchTest, ClosestPointOnBoundsClampsToTheBodyCylinder) {
    // Puts the feet at the origin, so the cylinder spans y 0 to 2 with radius 0.5. For {3, 1, 4}
    // the horizontal distance is 5, and scaling by 0.5 / 5 gives {0.3, 1, 0.4}.
    hero->transform()->SetPosition({0, 0, 0});
    struct Case {
        engine::Vector3 from, expected;
    };
    const Case cases[] = {
        {{0, 5, 0}, {0, 2, 0}},        // above the head: the top
        {{0.2f, 1, 0.1f}, {0.2f, 1, 0.1f}},  // inside: the point itself
        {{3, 1, 4}, {0.3f, 1, 0.4f}},  // outside: on the surface
        {{0, -2, 2}, {0, 0, 0.5f}},    // below: the bottom rim
    };
    for (const Case& c : cases) {
        const engine::Vector3 p = hero->ClosestPointOnBounds(c.from);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

TEST_F(SearchTest, TheNormalAttackRangeIsTheFirstComboStepsReach) {
    // Start values other than false and 0 show that the call resets both outputs even when it
    // finds no weapon category.
    bool bullet = true;
    float delay = 5;
    EXPECT_EQ(hero->calcNormalAttackRange(bullet, delay), 0);  // no weapon category
    EXPECT_FALSE(bullet);
    EXPECT_EQ(delay, 0);
    auto* motion = Template("Moves")->AddComponent<WeaponOnHandCategory>();
    SkillInfo* jab = MakeSkill("Jab", {Hit(0.3f, SkillEventEnum::DAMAGE_SINGLE)});
    motion->normalAttackSeq = {jab};
    hero->meleeWeaponMotion = motion;
    bool expectBullet = false;
    float expectDelay = 0;
    const float expected = jab->calcAttackRange(expectBullet, expectDelay);
    // Rules out that the two ranges agree merely because both are 0, the result without a
    // category.
    EXPECT_GT(expected, 0);
    EXPECT_FLOAT_EQ(hero->calcNormalAttackRange(bullet, delay), expected);
    EXPECT_EQ(bullet, expectBullet);
    EXPECT_FLOAT_EQ(delay, expectDelay);
}

}  // namespace
}  // namespace unittest
