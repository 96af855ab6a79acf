// The attack-target registry: collider lookup by layer, the lost and
// replaced notices, the search-area tests, hit reactions by pain defence
// and the damage text.

#include "combat/data/AttackHitInfo.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/core/time/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using engine::Vector3;

// One TestTarget and one child object are enough here, because the lookup result depends only on
// the collider's layer and on what stands above it in the hierarchy.
TEST_F(CombatFixture, ColliderLookupNeedsATargetLayer) {
    TestTarget* t = Target({0, 0, 0});
    auto* own = t->gameObject()->GetComponent<engine::Collider>();
    EXPECT_EQ(IAttackedStatic::getIAttacked(own), t);
    // A child collider finds the target on its parent.
    engine::GameObject* child = engine::GameObject::Create("Arm", t->transform());
    // The child needs the target layer itself, since the layer of its parent does not count for
    // it; moving only the child to another layer below is enough to lose the target.
    child->SetLayer(kTargetLayer);
    auto* arm = child->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(IAttackedStatic::getIAttacked(arm), t);
    // The same collider on a layer no target uses finds nothing.
    child->SetLayer(kTargetLayer + 1);
    EXPECT_EQ(IAttackedStatic::getIAttacked(arm), nullptr);
    // The second collider adds no second entry: the registry holds targets, not colliders.
    EXPECT_EQ(IAttackedStatic::livingAttackTargets->size(), 1u);
    // Immediate destruction lets the next line see the registry emptied without stepping a frame.
    engine::Object::DestroyImmediate(t->gameObject());
    EXPECT_TRUE(IAttackedStatic::livingAttackTargets->empty());
    EXPECT_NE(*IAttackedStatic::allAttackedLayerMask & (1 << kTargetLayer), 0);  // the mask only grows
}

// A holder that records the order it is told in.
class Holder : public IAttackedReferer {
public:
    // The log is held by reference and shared, so one vector shows the order across several
    // holders. It must outlive them.
    Holder(std::vector<int>& log, int id) : m_Log(log), m_Id(id) {}
    engine::GameObject* gameObject() const override { return nullptr; }
    engine::Transform* transform() const override { return nullptr; }
    // The holder records the call but does not touch the target's referer list, which is why that
    // list still has 3 entries after a replace.
    void replaceTarget(IAttacked*, IAttacked* n) override {
        m_Log.push_back(m_Id);
        replacedWith = n;
    }
    void onTargetLost(IAttacked*) override { m_Log.push_back(m_Id); }
    IAttacked* replacedWith = nullptr;

private:
    std::vector<int>& m_Log;
    int m_Id;
};

// Replace walks the list from the back (3, 2, 1) and the lost notice from the front (1, 2, 3).
// Only the lost notice empties the lists.
TEST_F(CombatFixture, LostNoticeGoesInListOrderAndReplaceLastFirst) {
    TestTarget* a = Target({0, 0, 0});
    TestTarget* b = Target({5, 0, 0});
    std::vector<int> log;
    Holder h1(log, 1), h2(log, 2), h3(log, 3);
    a->referers = {&h1, &h2, &h3};
    // A null entry has to pass through the notices without being called, and is cleared with the
    // rest.
    a->targetBy = {nullptr};
    IAttackedStatic::notifyReplaceTarget(a, b);
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(h1.replacedWith, b);
    EXPECT_EQ(a->referers.size(), 3u);  // replacing leaves the list to the holders
    // Cleared so that the second check sees the calls of the lost notice alone.
    log.clear();
    IAttackedStatic::notifyTargetLost(a);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(a->referers.empty());
    EXPECT_TRUE(a->targetBy.empty());
}

// Each row leaves either the box or the sector at zero, so the other shape alone decides the
// result.
struct AreaCase {
    const char* name;
    Vector3 delta;      // target in the searcher's frame
    Vector3 box;        // half-width, half-height, length
    Vector3 sector;     // vertical angle, horizontal half-angle, radius
    bool inside;
};

// A target of radius 0.5 and height 2 against a searcher of radius 0.5 and height 2.
const AreaCase kAreas[] = {
    {"box reaches a target ahead", {0, 0, 3.4f}, {1, 1, 3}, {0, 0, 0}, true},
    {"box too short", {0, 0, 4.1f}, {1, 1, 3}, {0, 0, 0}, false},
    {"box does not reach behind", {0, 0, -1.5f}, {1, 1, 3}, {0, 0, 0}, false},
    {"box covers an overlapping target behind", {0, 0, -0.8f}, {1, 1, 3}, {0, 0, 0}, true},
    {"sector all around reaches behind", {0, 0, -2.5f}, {0, 0, 0}, {90, 180, 2}, true},
    {"narrow sector misses the side", {3, 0, 0.5f}, {0, 0, 0}, {90, 30, 5}, false},
    {"narrow sector widened by the target's width", {0.8f, 0, 2}, {0, 0, 0}, {90, 10, 5}, true},
    {"sector radius short", {0, 0, 6.5f}, {0, 0, 0}, {90, 180, 5}, false},
    {"vertical limit", {0, 6, 3}, {0, 0, 0}, {10, 180, 10}, false},
    {"no vertical limit from 89", {0, 6, 3}, {0, 0, 0}, {89, 180, 10}, true},
};

class AreaTest : public CombatFixture, public ::testing::WithParamInterface<AreaCase> {};

// Both radii extend the reach. For the box of length 3, the reach is 3 + 0.5 = 3.5: a target at
// 3.4 has its near side at 2.9 and is inside, one at 4.1 has it at 3.6 and is outside. For the
// narrow sector, {0.8, 0, 2} lies about 21.8 degrees off the axis, beyond the half-angle of 10,
// but a radius of 0.5 at distance 2.15 covers about 13 degrees more.
TEST_P(AreaTest, CapsuleInSearchArea) {
    const AreaCase& c = GetParam();
    // The searcher's transform can be null because the delta is already in the searcher's frame.
    EXPECT_EQ(IAttackedStatic::isCapsuleInUnitSearchArea(0.5f, 2, nullptr, c.delta, 0.5f, 2, c.box, c.sector),
              c.inside)
        << c.name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and the names must
// be unique within the suite. Other characters become underscores, so "target's width" turns into
// "target_s_width"; two rows must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, AreaTest, ::testing::ValuesIn(kAreas), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(CombatFixture, BoxTargetUsesItsEdgeTowardsTheSearcher) {
    // A crate 4 wide and 1 deep, 3 ahead of the searcher: its near face is
    // at 2.5, inside a box search of length 2.2 plus the searcher's radius.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0, 3});
    engine::GameObject* searcher = engine::GameObject::Create("Searcher");
    const Vector3 size{4, 1, 1};
    // The crate's half-depth 0.5 puts its face at 2.5, within the reach of 2.2 + 0.5 = 2.7.
    EXPECT_TRUE(IAttackedStatic::isBoxInUnitSearchArea(crate->transform(), {0, 0, 3}, size, searcher->transform(),
                                                       {0, 0, 3}, 0.5f, 2, {1, 1, 2.2f}, {0, 0, 0}));
    // The reach is now 1.5 + 0.5 = 2.0, short of the face at 2.5.
    EXPECT_FALSE(IAttackedStatic::isBoxInUnitSearchArea(crate->transform(), {0, 0, 3}, size, searcher->transform(),
                                                        {0, 0, 3}, 0.5f, 2, {1, 1, 1.5f}, {0, 0, 0}));
    // Seen from its end the crate reaches 2 towards the searcher: nearer.
    crate->transform()->SetPosition({3, 0, 0});
    // The distance ahead is still 3, but half the width now counts instead of half the depth: 3 -
    // 2 = 1 is within the same reach of 2.0 that failed before.
    EXPECT_TRUE(IAttackedStatic::isBoxInUnitSearchArea(crate->transform(), {3, 0, 0}, size, searcher->transform(),
                                                        {0, 0, 3}, 0.5f, 2, {1, 1, 1.5f}, {0, 0, 0}));
}

TEST(AttackHitInfoTest, PainDefencePicksTheReaction) {
    AttackHitInfo info;
    info.painGrade = 3;
    info.hitDataArray.resize(3);
    info.hitDataArray[0].painGrade = 3;
    info.hitDataArray[1].painGrade = 2;
    info.hitDataArray[2].painGrade = 1;
    // The result points into hitDataArray and is not a copy, so resizing the array would leave it
    // dangling.
    EXPECT_EQ(info.getHitData(1), &info.hitDataArray[1]);
    EXPECT_EQ(info.getHitData(0), &info.hitDataArray[0]);
    // A negative defence picks no stronger reaction than 0 does.
    EXPECT_EQ(info.getHitData(-4), &info.hitDataArray[0]);
    // Defence equal to the pain grade leaves no reaction, so callers must expect null.
    EXPECT_EQ(info.getHitData(3), nullptr);
    AttackHitInfo empty;
    EXPECT_EQ(empty.getHitData(0), nullptr);
    const AttackHitData d;
    EXPECT_EQ(d.beingHitAnimName, "hitted");
    EXPECT_FLOAT_EQ(d.minActionTime, 0.3f);
    EXPECT_EQ(d.CloneAttackHitData().beingHitAnimName, "hitted");
}

class DamageTextTest : public CombatFixture {
protected:
    // The canvas sits on the root and the text on a child, matching how the test below reads each
    // copy.
    engine::Transform* Template() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("DamageText");
        root->AddComponent<engine::Canvas>();
        engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("Label", root->transform());
        label->AddComponent<engine::UIText>();
        return root->transform();
    }
};

TEST_F(DamageTextTest, ColourAndTextByResultAndShortLife) {
    engine::Transform* tmpl = Template();
    struct Case {
        DamageResult result;
        bool heal;
        engine::Color color;
        const char* text;
    };
    // Amount and flags share one integer, and only the amount is shown as text. The last row
    // carries CRITICAL as well as heal, so green must win over red.
    const Case cases[] = {
        {DamageResult(12), false, engine::Color::white, "12"},
        {DamageResult(30 | DamageResult::CRITICAL), false, engine::Color::red, "30"},
        {DamageResult(7 | DamageResult::BLOCKED), false, engine::Color::grey, "7"},
        {DamageResult(5 | DamageResult::KILL | DamageResult::CRITICAL), true, engine::Color::green, "5"},
    };
    // These references turn false once their object is destroyed, which is how the end of each
    // copy's life is seen.
    std::vector<engine::Ref<engine::Transform>> copies;
    // A different order for each copy shows that the argument is applied every time.
    int order = 10;
    for (const Case& c : cases) {
        engine::Transform* copy =
            IAttackedStatic::InstantiateDamageText(tmpl, {1, 2, 3}, 0, engine::Quaternion::identity, c.result, c.heal, order);
        ASSERT_NE(copy, nullptr);
        auto* text = copy->gameObject()->GetComponentInChildren<engine::UIText>();
        EXPECT_EQ(text->color(), c.color) << c.text;
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(copy->gameObject()->GetComponent<engine::Canvas>()->sortingOrder(), order);
        copies.push_back(copy);
        order += 2;
    }
    // At 0.02 s a step the copies must outlast 0.4 s and be gone by 0.5 s.
    Step(20);  // 0.4 s
    EXPECT_TRUE(copies[0]);
    Step(5);  // 0.5 s
    for (const auto& c : copies) EXPECT_FALSE(c);
}

}  // namespace
}  // namespace combat_test
