/*
 * Exercises two tables that say what an item can be turned into. The first makes a new character,
 * supporter or item from the entry found for a required item; the second describes gem upgrades.
 * Both are searched in array order, so the order of the rows is part of each case.
 */
#include <gtest/gtest.h>

#include "profile/defs/CompoundInfoRes.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

class CompoundTables : public ProfileFixture {};

TEST_F(CompoundTables, TheFirstEntryForTheRequiredItemDecidesAndOtherKindsGiveNull) {
    auto* table = engine::GameObject::Create("Compounds")->AddComponent<ItemCompoundInfoRes>();
    InvItemInfo* shardA = Item(4401, InvItemClass::CHAR_SHARD, InvItemSubClass::SHARD_NORMAL);
    InvItemInfo* shardB = Item(4402, InvItemClass::CHAR_SHARD, InvItemSubClass::SHARD_NORMAL);
    InvItemInfo* ore = Item(4403, InvItemClass::MATERIAL, InvItemSubClass::MATERIAL_WEAPON);
    InvItemInfo* blade = Item(4001);
    CharInfo* hero = Char(1002);
    hero->initRare = 3;
    hero->initLevel = 5;
    SupporterInfo* pal = Supporter(3001);
    // After the flag, a row holds the required item, the item made and the character or supporter
    // made.
    table->compoundInfoArray = {
        {false, shardA, nullptr, hero},
        {false, shardB, nullptr, pal},
        {false, ore, blade, nullptr},
        {false, shardA, blade, pal},  // never reached: the first entry for 4401 wins
    };
    const auto c = table->getCompoundChar(4401);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->charInfo.Get(), hero);
    // The new record takes its rarity and level from the definition's initial values, 3 and 5
    // here.
    EXPECT_EQ(c->charRare, 3);
    EXPECT_EQ(c->level, 5);
    const auto s = table->getCompoundSupporter(4402);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->quality, 0);
    const auto i = table->getCompoundItem(4403);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->itemInfo.Get(), blade);
    EXPECT_EQ(i->qty, 1);
    EXPECT_EQ(i->quality, 0);

    // Asking an entry for a kind it does not make gives null.
    EXPECT_EQ(table->getCompoundItem(4401), nullptr);
    // The fourth row could make a supporter from 4401, but the search has already settled on the
    // first row and does not go on to look for a fitting kind.
    EXPECT_EQ(table->getCompoundSupporter(4401), nullptr);
    EXPECT_EQ(table->getCompoundChar(4402), nullptr);
    EXPECT_EQ(table->getCompoundChar(4403), nullptr);
    EXPECT_EQ(table->getCompoundSupporter(4403), nullptr);
    for (int32_t missing : {4000, 4999}) {
        EXPECT_EQ(table->getCompoundItem(missing), nullptr);
        EXPECT_EQ(table->getCompoundChar(missing), nullptr);
        EXPECT_EQ(table->getCompoundSupporter(missing), nullptr);
    }
}

TEST_F(CompoundTables, GemUpgradesTakeTheFirstEntryThatUpgrades) {
    auto* gems = engine::GameObject::Create("Gems")->AddComponent<SlotItemCompoundInfoRes>();
    // A row starts with the gem's id, the id it becomes (0 for none) and the cards needed. For
    // 4101 the upgrade calls pass over the row with 0 and report 5 cards, while
    // getSlotItemCompoundInfo returns that first row. The 9 in the row for 4102 is not reported
    // because it leads to no upgrade.
    gems->_slotItemCompoundInfoArray = {{4101, 0, 3, 0, 0}, {4101, 4102, 5, 0, 0}, {4102, 0, 9, 0, 0}};
    EXPECT_TRUE(gems->canUpQuality(4101));
    EXPECT_EQ(gems->upQualityReqJiSiCardCount(4101), 5);
    EXPECT_EQ(gems->getSlotItemCompoundInfo(4101), &gems->_slotItemCompoundInfoArray[0]);
    EXPECT_FALSE(gems->canUpQuality(4102));
    EXPECT_EQ(gems->upQualityReqJiSiCardCount(4102), 0);
    EXPECT_EQ(gems->getSlotItemCompoundInfo(4999), nullptr);
}

}  // namespace
}  // namespace profile_test
