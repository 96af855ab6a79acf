// Buff rules: collision and ranking, stacking, expiry, cleaning by level,
// clearing, attachments, and battle items.

#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/time/Time.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using M = UnitAttribModifierEnum;

// Puts buffs and battle items on the stats of one NPC, s, and checks the list of active buffs, the
// slot sums and the resulting attributes. Tests make definitions with Buff(), add them with
// addBuff, let time pass with Step and then look at s->buffArray. The last argument of addBuff,
// cleanBuff and applyItemEffect separates asking from doing: false answers whether the call would
// have an effect, true carries it out. The item tests build on the same fixture and wrap buffs and
// immediate effects in an InvItemData.
class BuffTest : public CombatFixture {
protected:
    // By default a buff goes in group 0, so two buffs of the same sign on one slot collide unless
    // the test passes different groups.
    BuffInfo* Buff(M slot, int value, float duration = 10, int group = 0, int cleanLevel = 0) {
        auto* b = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
        b->modifierType = slot;
        b->modifierValue = value;
        b->duration = duration;
        b->collisionGroup = group;
        b->cleanLevel = cleanLevel;
        return b;
    }
    void SetUp() override {
        CombatFixture::SetUp();
        Step(1);
        s = Stats(Npc(1000, 100));
    }
    NPCAttribCPN* s = nullptr;
};

// A repeat does not renew the buff: ten steps later both the question and the real call are
// refused, and the stored expiry is exactly the old one.
TEST_F(BuffTest, TheSameBuffTwiceIsRefusedAndKeepsItsExpiry) {
    BuffInfo* b = Buff(M::PHY_ATK_ADD, 20);
    ASSERT_TRUE(s->addBuff(b, true));
    const float expiry = s->buffArray[0].expireTime;
    Step(10);
    EXPECT_FALSE(s->addBuff(b, false));
    EXPECT_FALSE(s->addBuff(b, true));
    ASSERT_EQ(s->buffArray.size(), 1u);
    EXPECT_EQ(s->buffArray[0].expireTime, expiry);
}

struct CollideCase {
    const char* name;
    int active, incoming;       // values of the same slot
    int activeGroup, incomingGroup;
    bool added;                 // the incoming buff goes in
    int vectorAfter;            // slot value afterwards
    size_t countAfter;
};

// Two buffs collide when slot, group and sign agree; otherwise both stay and the slot holds their
// sum, as in 20 + 50 = 70. In a collision a larger active buff gives way and a smaller one blocks,
// so 20 replaces 50 but 50 cannot replace 20. Zero falls on the positive side, which is why an
// active 0 blocks a 5 and the slot stays at 0.
const CollideCase kCollide[] = {
    {"active 20 refuses a new 50", 20, 50, 0, 0, false, 20, 1},
    {"active 50 gives way to a new 20", 50, 20, 0, 0, true, 20, 1},
    {"opposite signs stack", 20, -20, 0, 0, true, 0, 2},
    {"other group stacks", 20, 50, 0, 1, true, 70, 2},
    {"zero counts as positive", 0, 5, 0, 0, false, 0, 1},
};

class BuffCollide : public BuffTest, public ::testing::WithParamInterface<CollideCase> {};

TEST_P(BuffCollide, RanksCollidingBuffs) {
    const CollideCase& c = GetParam();
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_ATK_ADD, c.active, 10, c.activeGroup), true));
    // Each call gets a fresh buff with equal values, so the question and the real call must give
    // the same answer.
    EXPECT_EQ(s->addBuff(Buff(M::PHY_ATK_ADD, c.incoming, 10, c.incomingGroup), false), c.added) << c.name;
    EXPECT_EQ(s->buffArray.size(), 1u) << "a test changes nothing";
    EXPECT_EQ(s->addBuff(Buff(M::PHY_ATK_ADD, c.incoming, 10, c.incomingGroup), true), c.added) << c.name;
    EXPECT_EQ(s->getModifier(M::PHY_ATK_ADD), c.vectorAfter) << c.name;
    EXPECT_EQ(s->buffArray.size(), c.countAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BuffCollide, ::testing::ValuesIn(kCollide), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter name, so "zero counts
    // as positive" becomes zero_counts_as_positive. Names must stay distinct after this
    // replacement. The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(BuffTest, EqualMagnitudeThatOutlastsReplaces) {
    // No time passes between the three adds, so the durations 1, 5 and 0.5 s rank just as the
    // expiry times do.
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_DEF_ADD, 30, 1), true));
    // Same magnitude, later expiry: the active one ranks below and blocks.
    EXPECT_FALSE(s->addBuff(Buff(M::PHY_DEF_ADD, 30, 5), true));
    // Same magnitude, earlier expiry: the active one outlasts it and is replaced.
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_DEF_ADD, 30, 0.5f), true));
    ASSERT_EQ(s->buffArray.size(), 1u);
    EXPECT_FLOAT_EQ(s->buffArray[0].buffInfo->duration, 0.5f);
}

// buffRecheckTime follows the earliest expiry in the list: first that of the 1 s buff, then that
// of the 3 s buff, and the largest float once the list is empty, so that nothing is due.
TEST_F(BuffTest, ExpiryDropsBuffsAndKeepsTheEarliestDue) {
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_ATK_ADD, 5, 1), true));
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_DEF_ADD, 5, 3), true));
    EXPECT_FLOAT_EQ(s->buffRecheckTime, s->buffArray[0].expireTime);
    EXPECT_EQ(s->CurAttrib().phyAtk, 105);
    Step(55);  // 1.1 s
    s->onUpdate();
    ASSERT_EQ(s->buffArray.size(), 1u);
    EXPECT_EQ(s->CurAttrib().phyAtk, 100);
    EXPECT_FLOAT_EQ(s->buffRecheckTime, s->buffArray[0].expireTime);
    // Together with the 55 steps before, this makes 3.1 s, just past the second buff's 3 s.
    Step(100);
    s->updateBuff();
    EXPECT_TRUE(s->buffArray.empty());
    EXPECT_EQ(s->buffRecheckTime, std::numeric_limits<float>::max());
}

TEST_F(BuffTest, CleanRemovesLevelsInRangeExceptKeptAtDeath) {
    // The groups 100 + level keep these equal buffs apart; in one group they would be ranked
    // against each other instead of all going in.
    for (int level : {0, 1, 2, 3, 4, -1}) ASSERT_TRUE(s->addBuff(Buff(M::PHY_ATK_ADD, 1, 10, 100 + level, level), true));
    BuffInfo* kept = Buff(M::PHY_DEF_ADD, 1, 10, 0, 2);
    kept->keepAtDead = true;
    ASSERT_TRUE(s->addBuff(kept, true));
    // The question answers true and leaves all seven buffs. The real call then removes levels 1, 2
    // and 3 but spares the level 2 buff with keepAtDead.
    EXPECT_TRUE(s->cleanBuff(1, 3, false));
    EXPECT_EQ(s->buffArray.size(), 7u);
    EXPECT_TRUE(s->cleanBuff(1, 3, true));
    std::vector<int> left;
    for (const auto& b : s->buffArray) left.push_back(b.buffInfo->cleanLevel);
    EXPECT_EQ(left, (std::vector<int>{0, 4, -1, 2}));  // order kept
    // Three of the four buffs left add 1 each to this slot; the kept one sits on PHY_DEF_ADD.
    EXPECT_EQ(s->getModifier(M::PHY_ATK_ADD), 3);
    EXPECT_FALSE(s->cleanBuff(5, 9, true));
    s->removeBuff(99);  // outside the list: nothing
    EXPECT_EQ(s->buffArray.size(), 4u);
}

TEST_F(BuffTest, AttachmentFollowsTheBuff) {
    BuffInfo* b = Buff(M::PHY_ATK_ADD, 5, 10);
    engine::GameObject* visual = engine::GameObject::Create("Glow");
    b->attachmentPrefab = visual->transform();
    ASSERT_TRUE(s->addBuff(b, true));
    engine::Transform* copy = s->buffArray[0].attachment.Get();
    ASSERT_NE(copy, nullptr);
    // No unit model: a free-standing copy where the stats stand.
    EXPECT_EQ(copy->parent(), nullptr);
    // Clearing the list also ends the visual's copy, with no step needed in between.
    s->clearBuff(false);
    EXPECT_TRUE(s->buffArray.empty());
    EXPECT_FALSE(copy->IsAlive());
}

class ItemEffectTest : public BuffTest {
protected:
    // The result is shared ownership, so a pointer from Item(...).get() passed straight into a
    // call stays valid until that call returns: the temporary lives to the end of the full
    // expression.
    std::shared_ptr<InvItemData> Item(std::vector<BuffInfo*> buffs, std::vector<ImmediateEffect> effects) {
        auto* info = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
        for (BuffInfo* b : buffs) info->buffEffects.push_back(b);
        info->immediateEffects = std::move(effects);
        auto data = std::make_shared<InvItemData>();
        data->itemInfo = info;
        return data;
    }
};

TEST_F(ItemEffectTest, TestModeAnswersWithoutChanging) {
    ImmediateEffect heal;
    heal.hpChange = 50;
    heal.mpChange = 10;
    auto potion = Item({}, {heal});
    // Full HP and MP: nothing would happen.
    EXPECT_FALSE(s->applyItemEffect(potion.get(), false, false));
    // One part that would change something is enough: the heal is still useless at full HP and MP,
    // but the buff could go in, so the answer is true.
    auto buffed = Item({Buff(M::PHY_ATK_ADD, 5)}, {heal});
    EXPECT_TRUE(s->applyItemEffect(buffed.get(), false, false));
    EXPECT_TRUE(s->buffArray.empty());
    // With room below the maximum the same potion now has an effect: 500 + 50 HP and 50 + 10 MP.
    s->initializeHpMp(500, 50);
    EXPECT_TRUE(s->applyItemEffect(potion.get(), false, true));
    EXPECT_EQ(s->CurHp(), 550);
    EXPECT_EQ(s->CurMp(), 60);
    // skipCurMp leaves MP alone; negative changes do nothing.
    ImmediateEffect drain;
    drain.hpChange = -50;
    drain.mpChange = 10;
    // The HP change is negative and MP is skipped, so no part has an effect and the answer is
    // false even when asked to apply.
    EXPECT_FALSE(s->applyItemEffect(Item({}, {drain}).get(), true, true));
    EXPECT_EQ(s->CurMp(), 60);
    EXPECT_EQ(s->CurHp(), 550);
}

TEST_F(ItemEffectTest, CleanLevelSignPicksTheRangeAndRaiseRevives) {
    for (int level : {-3, -2, -1, 1, 2}) ASSERT_TRUE(s->addBuff(Buff(M::PHY_ATK_ADD, 1, 10, 100 + level, level), true));
    ImmediateEffect clean;
    // A level of -2 cleans from -2 up to -1. Level -3 lies beyond that range, and the positive
    // levels are not touched.
    clean.cleanBuffLevel = -2;
    EXPECT_TRUE(s->applyItemEffect(Item({}, {clean}).get(), false, true));
    std::vector<int> left;
    for (const auto& b : s->buffArray) left.push_back(b.buffInfo->cleanLevel);
    EXPECT_EQ(left, (std::vector<int>{-3, 1, 2}));
    ImmediateEffect raise;
    raise.raiseDead = true;
    s->setDead(nullptr);
    EXPECT_TRUE(s->applyItemEffect(Item({}, {raise}).get(), false, true));
    EXPECT_FALSE(s->IsDead());
    EXPECT_EQ(s->CurHp(), 2);
}

}  // namespace
}  // namespace combat_test
