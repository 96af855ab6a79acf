// Counted resources, experience, stacks of items and world-boss tiers.
#include <gtest/gtest.h>

#include <climits>

#include "engine/android/AndroidJava.h"
#include "profile/rewards/AchievementQuest.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using Q = QuantityResourceEnum;

// Builds a profile, lets one frame pass and only then subscribes to quantityResourceChanged.
// Events raised while the profile starts up therefore do not reach m_Events, and a test can count
// from zero.
class InventoryResources : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        Frame();
        m_Inv->quantityResourceChanged.Add(engine::Delegate<void(Q)>([this](Q kind) { m_Events.push_back(kind); }));
    }
    std::vector<Q> m_Events;  // quantityResourceChanged, in order
};

// Runs one add and one remove per kind against fixed numbers. A remove larger than the balance
// empties it, as with cash: 100 + 50 = 150, then 150 - 200 stops at 0.
TEST_F(InventoryResources, EachKindAddsAndRemovesByItsRule) {
    struct Case {
        Q kind;
        int32_t start;
        int32_t add;
        int32_t afterAdd;
        int32_t remove;
        int32_t afterRemove;
    };
    const Case cases[] = {
        {Q::CASH, 100, 50, 150, 200, 0},
        {Q::GOLDCOIN, 10, 5, 15, 3, 12},
        {Q::FC_POINT, 0, 7, 7, 8, 0},
        {Q::FC_CRYSTAL, 4, 1, 5, 5, 0},
        {Q::TOKEN, 1, 1, 2, 1, 1},
        {Q::FAME, 0, 100, 100, 50, 100},  // fame is never removed here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Fame is capped by rank, so the FAME row's 100 has to fit under the cap of rank 0.
        m_Inv->rank = 0;
        m_Inv->cash = m_Inv->goldcoin = m_Inv->challengePoint = m_Inv->challengeCrystal = m_Inv->tokenCount = 0;
        m_Inv->fame = 0;
        switch (c.kind) {
            case Q::CASH: m_Inv->cash = c.start; break;
            case Q::GOLDCOIN: m_Inv->goldcoin = c.start; break;
            case Q::FC_POINT: m_Inv->challengePoint = c.start; break;
            case Q::FC_CRYSTAL: m_Inv->challengeCrystal = c.start; break;
            case Q::TOKEN: m_Inv->tokenCount = c.start; break;
            default: m_Inv->fame = c.start; break;
        }
        // Clears the flag that the previous row's calls left set. Without this the IsDirty() check
        // below would pass even if the add marked nothing.
        m_Inv->IsDirty(false);
        m_Inv->addQuantityResource(c.kind, c.add, std::string("Test"));
        EXPECT_EQ(m_Inv->getQuantityResource(c.kind), c.afterAdd);
        EXPECT_TRUE(m_Inv->IsDirty());
        m_Inv->removeQuantityResource(c.kind, c.remove, std::string("Test"));
        EXPECT_EQ(m_Inv->getQuantityResource(c.kind), c.afterRemove);
    }
    // Six rows with two calls each. The FAME remove counts too, although it leaves the amount at
    // 100.
    EXPECT_EQ(m_Events.size(), 12u);
    // NONE and a number outside the enum both read as 0 instead of failing.
    EXPECT_EQ(m_Inv->getQuantityResource(Q::NONE), 0);
    EXPECT_EQ(m_Inv->getQuantityResource(static_cast<Q>(42)), 0);
}

// The report carries the amount asked for, not the amount taken: 150 is removed from a balance of
// 100, the balance ends at 0 and the report still says 150.
TEST_F(InventoryResources, EveryCallIsReportedWithItsKindNameAndAmount) {
    GameConfig::EnablePavik = true;
    engine::AndroidBridge::Clear();
    m_Inv->cash = 100;
    m_Inv->removeQuantityResource(Q::CASH, 150, std::string("Revive"));
    m_Inv->addQuantityResource(static_cast<Q>(9), 3, std::string("Odd"));
    // Switched off before the checks, because a failing ASSERT_GE leaves the function at once and
    // would leave this static setting on for later tests.
    GameConfig::EnablePavik = false;
    EXPECT_EQ(m_Inv->cash, 0);
    const auto calls = engine::AndroidBridge::Calls();
    // Guards the index below: size() is unsigned, so with fewer than two calls size() - 2 would
    // wrap round.
    ASSERT_GE(calls.size(), 2u);
    const std::string first = engine::AndroidBridge::Describe(calls[calls.size() - 2]);
    EXPECT_NE(first.find("RemoveQuantityResource"), std::string::npos);
    EXPECT_NE(first.find("CASH"), std::string::npos);
    EXPECT_NE(first.find("150"), std::string::npos);
    EXPECT_NE(first.find("Revive"), std::string::npos);
    // A kind without a name is reported as its number in quotes, and its event is raised as well.
    EXPECT_NE(engine::AndroidBridge::Describe(calls.back()).find("\"9\""), std::string::npos);
    EXPECT_EQ(m_Events.back(), static_cast<Q>(9));
}

// A negative amount used to take currency away through "add" (with no
// floor) and grant it through "remove"; sums used to wrap to negative.
TEST_F(InventoryResources, NegativeAmountsChangeNothingAndSumsSaturate) {
    m_Inv->cash = 100;
    m_Inv->addQuantityResource(Q::CASH, -500, std::string("Test"));
    EXPECT_EQ(m_Inv->cash, 100);
    m_Inv->removeQuantityResource(Q::CASH, -500, std::string("Test"));
    EXPECT_EQ(m_Inv->cash, 100);
    m_Inv->exp = 10;
    m_Inv->addQuantityResource(Q::EXP, -5, std::string("Test"));
    EXPECT_EQ(m_Inv->exp, 10);
    EXPECT_EQ(m_Events.size(), 3u);  // still evented
    // One below the limit, so adding 10 would pass INT32_MAX by 9. The sum stops at the limit.
    m_Inv->goldcoin = INT32_MAX - 1;
    m_Inv->addQuantityResource(Q::GOLDCOIN, 10, std::string("Test"));
    EXPECT_EQ(m_Inv->goldcoin, INT32_MAX);
}

// The cap is looked up by rank: rank 2 allows 1700, so adding 100000 to the starting fame leaves
// exactly 1700.
TEST_F(InventoryResources, FameStopsAtTheRanksEntry) {
    m_Inv->rank = 2;
    m_Inv->addQuantityResource(Q::FAME, 100000, std::string("Test"));
    EXPECT_EQ(m_Inv->fame, 1700);
    m_Inv->rank = 40;  // past the table: its last entry
    m_Inv->addQuantityResource(Q::FAME, 10000000, std::string("Test"));
    EXPECT_EQ(m_Inv->fame, Inventory::fameTable->back());
}

// exp holds only the progress inside the current level. From level 0, entries 1 to 3 of the table
// plus 5 give level 4 with 5 left over, and four levels gained in one call raise kingLevelChanged
// once.
TEST_F(InventoryResources, ExperienceRaisesLevelsOnceNotifiedAndCapsAtTheTop) {
    int raised = 0;
    m_Inv->kingLevelChanged.Add(engine::Delegate<void()>([&raised] { ++raised; }));
    const auto& table = *CharAttrib::expTable;
    m_Inv->kingLevel = 0;
    m_Inv->exp = 0;
    EXPECT_TRUE(m_Inv->gainExp(table[1] + table[2] + table[3] + 5));
    EXPECT_EQ(m_Inv->kingLevel, 4);
    EXPECT_EQ(m_Inv->exp, 5);
    EXPECT_EQ(raised, 1);
    m_Inv->kingLevel = 59;
    m_Inv->exp = 0;
    // Far more than level 59 needs. The level stops at 60 and exp is pinned to EXP_MAX, after
    // which a further gain returns false and raises no event, so the count stays at 2.
    EXPECT_TRUE(m_Inv->gainExp(50000000));
    EXPECT_EQ(m_Inv->kingLevel, 60);
    EXPECT_EQ(m_Inv->exp, CharAttrib::EXP_MAX);
    EXPECT_FALSE(m_Inv->gainExp(7));
    EXPECT_EQ(m_Inv->exp, CharAttrib::EXP_MAX);
    EXPECT_EQ(raised, 2);
}

TEST_F(InventoryResources, StacksClampAndRefuse) {
    InvItemInfo* shard = Item(4100, InvItemClass::CHAR_SHARD, 999);
    InvItemInfo* sword = Item(4001);
    // An item made with the default class is refused a stack, and so is a quantity of 0. Both
    // return null.
    EXPECT_EQ(m_Inv->addInvItemQty(sword, 1), nullptr);
    EXPECT_EQ(m_Inv->addInvItemQty(shard, 0), nullptr);
    auto stack = m_Inv->addInvItemQty(shard, 997);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->newFlag);
    EXPECT_EQ(stack->itemUniqueId, "20000");
    // The same stack object comes back, not a second one: 997 + 5 = 1002 is cut to the limit of
    // 999.
    EXPECT_EQ(m_Inv->addInvItemQty(shard, 5), stack);
    EXPECT_EQ(stack->qty, 999);
    // A removal is all or nothing: 1000 from 999 is refused and takes nothing, which is why
    // removing exactly 999 then succeeds.
    EXPECT_FALSE(m_Inv->removeInvItemQty(shard, 1000));
    EXPECT_TRUE(m_Inv->removeInvItemQty(shard, 999));
    // An emptied stack stays in the bag with quantity 0. It is still found by item id and by
    // unique id, and isItemExist stays true, so existence does not mean that some are left.
    EXPECT_EQ(m_Inv->getItemData(4100), stack);
    EXPECT_EQ(m_Inv->getItemData(engine::Text("20000")), stack);
    EXPECT_EQ(m_Inv->getItemData(engine::Text()), nullptr);
    EXPECT_EQ(m_Inv->getItemQtyX(4100), 0);
    EXPECT_TRUE(m_Inv->isItemExist(4100));
    EXPECT_FALSE(m_Inv->isInvBagSizeFull());
    // The shard achievement saw 997 and then the clamped 5: "gain 5 shards" (107) is met.
    EXPECT_GE(m_Inv->getAchievementQuest(107)->_counter, 5);
}

TEST_F(InventoryResources, WorldBossTiersKeepTheirOrder) {
    // Saving the same tier twice stores it once, so three calls leave two entries, joined by "|"
    // in the order they were saved. The -1 further down clears both the text and the set.
    m_Inv->SaveWorldBossTopReward(50000);
    m_Inv->SaveWorldBossTopReward(50000);
    m_Inv->SaveWorldBossTopReward(200000);
    EXPECT_EQ(m_Inv->worldBossTopReward_Str, "50000|200000");
    EXPECT_EQ(m_Inv->m_WorldBossTopReward.size(), 2u);
    m_Inv->SaveWorldBossTopReward(-1);
    EXPECT_EQ(m_Inv->worldBossTopReward_Str, "");
    EXPECT_TRUE(m_Inv->m_WorldBossTopReward.empty());
    // Parsing skips the part that is not a number and the empty part after the last "|", leaving
    // two tiers.
    m_Inv->worldBossAccReward_Str = "50000|x|200000|";
    m_Inv->GetWorldBossAccReward();
    EXPECT_EQ(m_Inv->m_WorldBossAccReward.size(), 2u);
    EXPECT_EQ(m_Inv->m_WorldBossAccReward.count(200000), 1u);
    const auto mods = Inventory::kingAttribModifierAtRank(12);
    ASSERT_TRUE(mods);
    EXPECT_EQ((*mods)[0].modifierValue, 175);
    EXPECT_EQ((*mods)[1].modifierValue, 110);
    EXPECT_EQ(Inventory::kingAttribModifierAtRank(0), nullptr);
}

}  // namespace
}  // namespace profile_test
