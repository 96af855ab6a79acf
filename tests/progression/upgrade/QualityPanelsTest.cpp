// The detail boxes, the two quality panels and the reset panel: costs at
// the quality and king-level edges, the weapon step that changes nothing,
// the reset's refunds and what it leaves, and the shard refund of
// definitions without their own shard list.

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "profile/records/InvItemData.h"
#include "progression/upgrade/UIUpgradeDetailBox.h"
#include "progression/upgrade/UIUpgradeQualityPanels.h"
#include "progression/widgets/UICharRareStarBar.h"

namespace {

// Extends the upgrade fixture with hand-built detail boxes and panels, wiring only the parts these
// tests read. A typical test owns a character, passes it to UpdateDetails, reads the texts, runs
// the upgrade and compares the inventory with its earlier values.
class QualityPanel : public upgrade_test::UpgradeFixture {
protected:
    UIUpgradeDetailBox* Box(engine::Component* parent, const char* name) {
        auto* b = progression_test::Child(parent, name)->AddComponent<UIUpgradeDetailBox>();
        b->m_TextLevel = Text(b, "Level");
        b->m_RareBar = StarBar(b, "Stars");
        b->m_TextMaxHP = Text(b, "HP");
        b->m_TextMaxMP = Text(b, "MP");
        b->m_TextAtk = Text(b, "Atk");
        b->m_TextDef = Text(b, "Def");
        return b;
    }
    template <class P>
    P* Panel() {
        auto* p = engine::GameObject::Create<engine::RectTransform>("Panel")->AddComponent<P>();
        p->m_NowAttribBox = Box(p, "Now");
        p->m_NextAttribBox = Box(p, "Next");
        // Decided at compile time for each P: the quality panels share a base with a cost text and
        // an up button, while the reset panel has three refund texts and its own button. A plain
        // if would need every P to have both sets of members.
        if constexpr (std::is_base_of_v<UIUpgradeQualityPanelBase, P>) {
            p->m_CrystalCost = Text(p, "Cost");
            p->m_QualityUpBtn = Button(p, "Up");
        } else {
            p->m_MoneyReturn = Text(p, "Money");
            p->m_CrystalReturn = Text(p, "Crystal");
            p->m_ShardReturn = Text(p, "Shard");
            p->m_ResetBtn = Button(p, "Reset");
        }
        return p;
    }
    // Joins the five texts with spaces so two boxes compare in one check. The level comes first,
    // so whatever stands before the first space is the level text, for example "1/35".
    static std::string Texts(const UIUpgradeDetailBox* b) {
        return b->m_TextLevel->text() + " " + b->m_TextMaxHP->text() + " " + b->m_TextMaxMP->text() + " " +
               b->m_TextAtk->text() + " " + b->m_TextDef->text();
    }
    // Striker as the content defines it: real attributes and a default weapon.
    CharInfo* Striker() {
        // A table that fails to load gives null here, so callers assert on the result before they
        // touch it.
        auto* table = engine::Resources::Load<CharInfoRes>("Data/CharInfoRes");
        return table ? table->getCharInfo(1001) : nullptr;
    }
};

// The same fixture under a second name, which gives the reset tests a suite of their own to filter
// by.
class ResetPanel : public QualityPanel {};

// Goldcoin carries over from case to case: 1000 stays 1000 after the free step at quality 0, drops
// to 955 after the step at quality 3, and stays there at quality 4, the cap.
TEST_F(QualityPanel, CharacterQualityCostsAndTheCap) {
    struct Case {
        int32_t quality;
        int32_t cost;
        bool can;
    };
    m_Inv->goldcoin = 1000;
    auto* p = Panel<UIUpgradeCharQualityPanel>();
    for (const Case c : {Case{0, 0, true}, Case{3, 45, true}, Case{4, 0, false}}) {
        SCOPED_TRACE(c.quality);
        auto ch = Own(1001);
        ch->charQuality = c.quality;
        p->UpdateDetails(ch);
        EXPECT_EQ(p->m_NextQualityCost(), c.cost);
        EXPECT_EQ(p->m_CrystalCost->text(), std::to_string(c.cost));
        EXPECT_EQ(p->m_QualityUpBtn->interactable(), c.can);
        // Read again for each case, because the earlier cases have already spent from the same
        // purse.
        const int32_t before = m_Inv->goldcoin;
        p->ExecuteUpgrade();
        EXPECT_EQ(ch->charQuality, c.can ? c.quality + 1 : c.quality);
        EXPECT_EQ(m_Inv->goldcoin, before - (c.can ? c.cost : 0));
        // Takes the character out so that the next case adds definition 1001 afresh.
        m_Inv->removeCharAttrib(ch);
    }
}

TEST_F(QualityPanel, GoldcoinShortPaysNothing) {
    // One short of the 45 that the step from quality 3 costs, so the refusal sits exactly on the
    // edge.
    m_Inv->goldcoin = 44;
    auto ch = Own(1001);
    ch->charQuality = 3;
    // Zeroed after the character is added, so only events raised by the upgrade attempt are
    // counted.
    m_ChangeEvents = 0;
    auto* p = Panel<UIUpgradeCharQualityPanel>();
    p->UpdateDetails(ch);
    EXPECT_TRUE(p->m_QualityUpBtn->interactable());  // affordability is not the button's
    EXPECT_FALSE(p->SelectedCharQualityUp());
    EXPECT_EQ(ch->charQuality, 3);
    EXPECT_EQ(m_Inv->goldcoin, 44);
    EXPECT_EQ(m_ChangeEvents, 0);
}

// The weapon's cap follows the king level: the step takes its goldcoin and
// both boxes show the same weapon values.
TEST_F(QualityPanel, WeaponQualityCapsAtKingLevel41) {
    struct Case {
        int32_t king;
        int32_t cost;
        bool can;
    };
    CharInfo* striker = Striker();
    ASSERT_NE(striker, nullptr);
    m_Inv->goldcoin = 1000;
    // Rarity 1, quality 0, level 1. The same character serves both cases below, so goldcoin goes
    // from 1000 to 982 at king level 35 and stays at 982 at 41.
    auto ch = m_Inv->addCharAttrib(striker, 1, 0, 1, false);
    ASSERT_TRUE(ch && ch->defaultWeaponData);
    auto* p = Panel<UIUpgradeWeaponQualityPanel>();
    for (const Case c : {Case{35, 18, true}, Case{41, 0, false}}) {
        SCOPED_TRACE(c.king);
        // Set before UpdateDetails, which fills the texts checked below: the level text ends in
        // the king level, "1/35" and then "1/41".
        m_Inv->kingLevel = c.king;
        m_ChangeEvents = 0;
        p->UpdateDetails(ch);
        EXPECT_EQ(p->m_CanUpgrade(), c.can);
        EXPECT_EQ(p->m_CrystalCost->text(), std::to_string(c.cost));
        EXPECT_EQ(p->m_QualityUpBtn->interactable(), c.can);
        const std::string now = Texts(p->m_NowAttribBox.Get());
        EXPECT_EQ(Texts(p->m_NextAttribBox.Get()), now);
        EXPECT_EQ(now.substr(0, now.find(' ')), "1/" + std::to_string(c.king));
        const int32_t before = m_Inv->goldcoin;
        const int32_t mod = ch->defaultWeaponData->modLevel;
        p->ExecuteUpgrade();
        EXPECT_EQ(m_Inv->goldcoin, before - c.cost);
        // The paid step raises one change event although the weapon's modLevel and the shown texts
        // stay as they were; the refused step raises none.
        EXPECT_EQ(m_ChangeEvents, c.can ? 1 : 0);
        EXPECT_EQ(ch->defaultWeaponData->modLevel, mod);
        EXPECT_EQ(Texts(p->m_NowAttribBox.Get()), now);
    }
}

// A level-6, quality-2 character of rarity 3 with its own shard list: the
// cash of level steps 1..5, the goldcoin of qualities 0 and 1, the shards
// of rarity steps 1->2 and 2->3; gems, super transform and the weapon stay.
TEST_F(ResetPanel, ResetRefundsAndWhatItLeaves) {
    CharInfo* striker = Striker();
    ASSERT_NE(striker, nullptr);
    // The refund below reads entries 1 and 2 of the list, so it needs at least three.
    ASSERT_TRUE(striker->rareReqShardCount && striker->rareReqShardCount->size() >= 3);
    ASSERT_NE(striker->shardItem, nullptr);
    const auto& shards = *striker->rareReqShardCount;
    auto ch = m_Inv->addCharAttrib(striker, 3, 2, 6, false);
    ch->charGemLevel = {1, 2, 3, 4};
    ch->superTransformLevel = 1;
    ch->defaultWeaponData->modLevel = 5;
    // Nonzero starting amounts tell a refund that is added from one that overwrites the balance:
    // cash must end at 1407 and goldcoin at 14.
    m_Inv->cash = 7;
    m_Inv->goldcoin = 9;
    m_ChangeEvents = 0;
    auto* p = Panel<UIUpgradeCharResetPanel>();
    p->UpdateDetails(ch);
    EXPECT_TRUE(p->m_CanReset());
    EXPECT_TRUE(p->m_ResetBtn->interactable());
    EXPECT_EQ(p->m_ReturnMoney(), 1400);
    EXPECT_EQ(p->m_MoneyReturn->text(), "1400");
    // The step from quality 0 is free, so the whole 5 comes from the step at quality 1.
    EXPECT_EQ(p->m_CrystalReturn->text(), "5");
    // Entry r holds the price of leaving rarity r. A rarity-3 character has left 1 and 2, so
    // entries 1 and 2 come back and entry 0 does not.
    const int32_t shardRefund = shards[1] + shards[2];
    EXPECT_EQ(p->m_ShardReturn->text(), std::to_string(shardRefund));
    // Every value that drops is red; the level reads as the new level 1.
    const UIUpgradeDetailBox* next = p->m_NextAttribBox.Get();
    EXPECT_EQ(next->m_TextLevel->text(), "1/20");
    // rfind with position 0 can match only at the very start, so this checks for a prefix. MP is
    // left out of the loop.
    for (const auto* t : {&next->m_TextMaxHP, &next->m_TextAtk, &next->m_TextDef})
        EXPECT_EQ((*t)->text().rfind("<color=red>", 0), 0u) << (*t)->text();
    EXPECT_EQ(next->m_RareBar->m_RareStar(), 1);

    const int32_t ownedShards = m_Inv->getItemQtyX(striker->shardItem->itemId);
    p->ExecuteUpgrade();
    EXPECT_EQ(m_Inv->cash, 7 + 1400);
    EXPECT_EQ(m_Inv->goldcoin, 9 + 5);
    EXPECT_EQ(m_Inv->getItemQtyX(striker->shardItem->itemId), ownedShards + shardRefund);
    EXPECT_EQ(ch->level, 1);
    EXPECT_EQ(ch->charRare, 1);
    EXPECT_EQ(ch->charQuality, 0);
    EXPECT_EQ(ch->charGemLevel, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(ch->superTransformLevel, 1);
    EXPECT_EQ(ch->defaultWeaponData->modLevel, 5);
    // The reset marks the inventory dirty but does not raise the change event, so code that
    // listens only for that event is not told of it.
    EXPECT_EQ(m_ChangeEvents, 0);
    EXPECT_TRUE(m_Inv->IsDirty());
    // Nothing is left to reset.
    EXPECT_FALSE(p->m_ResetBtn->interactable());
    // A second reset right after the first must be refused, otherwise the same steps would be
    // refunded twice; the cash check below confirms it.
    EXPECT_FALSE(p->SelectedCharReset());
    EXPECT_EQ(m_Inv->cash, 7 + 1400);
}

TEST_F(ResetPanel, NothingToReset) {
    // Level 1 and quality 0 in both rounds, so rarity alone could allow a reset. Rarity 0 counts
    // as nothing to reset, just like rarity 1.
    for (const int32_t rare : {0, 1}) {
        SCOPED_TRACE(rare);
        auto ch = Own(1001);
        ch->charRare = rare;
        auto* p = Panel<UIUpgradeCharResetPanel>();
        p->UpdateDetails(ch);
        EXPECT_FALSE(p->m_CanReset());
        EXPECT_FALSE(p->m_ResetBtn->interactable());
        EXPECT_FALSE(p->SelectedCharReset());
        EXPECT_EQ(ch->charRare, rare);
        m_Inv->removeCharAttrib(ch);
    }
}

TEST_F(QualityPanel, AnEmptyBoxShowsDashesAndNoStars) {
    auto* p = Panel<UIUpgradeCharQualityPanel>();
    auto ch = Own(1001, 3, 2);
    p->UpdateDetails(ch);
    EXPECT_EQ(p->m_NowAttribBox->m_RareBar->m_MaxRareStar(), 7);
    // The boxes were filled first, so the dashes and the zero stars must come from clearing them
    // and not from their initial state.
    p->UpdateDetails(nullptr);
    for (const UIUpgradeDetailBox* b : {p->m_NowAttribBox.Get(), p->m_NextAttribBox.Get()}) {
        EXPECT_EQ(Texts(b), "--- --- --- --- ---");
        EXPECT_EQ(b->m_RareBar->m_RareStar(), 0);
        EXPECT_EQ(b->m_RareBar->m_MaxRareStar(), 0);
    }
    EXPECT_FALSE(p->m_QualityUpBtn->interactable());
}

// The refund was GetReturnShardCountForRare(rarity) - GetRareUpShardCost(0):
// 0 - 10 for a definition without its own list, and below 0 at rarity 0.
TEST_F(ResetPanel, ShardRefundNeverNegative) {
    struct Case {
        const char* name;
        bool list;
        int32_t rare;
        int32_t level;
    };
    const std::vector<int32_t> own = {10, 20, 30, 40, 50, 60, 70};
    for (const Case c : {Case{"no list, rarity 3", false, 3, 1}, Case{"list, rarity 0", true, 0, 4}}) {
        SCOPED_TRACE(c.name);
        // Ids 2003 and 2000 give the cases separate definitions, so the list set for the second
        // case cannot reach the first.
        CharInfo* info = Def(2000 + c.rare);
        if (c.list) info->rareReqShardCount = own;
        auto ch = m_Inv->addCharAttrib(info, 1, 0, c.level, false);
        // Written after the add, which itself gets rarity 1, so the panel sees exactly the rarity
        // of the case.
        ch->charRare = c.rare;
        auto* p = Panel<UIUpgradeCharResetPanel>();
        p->UpdateDetails(ch);
        EXPECT_EQ(p->m_ReturnShard(), 0);
        EXPECT_EQ(p->m_ShardReturn->text(), "0");
        const int32_t before = m_Inv->getItemQtyX(m_Shard->itemId);
        // The reset still goes through with no shards to return: the first case has rarity 3 to
        // drop, the second has level 4.
        EXPECT_TRUE(p->SelectedCharReset());
        EXPECT_EQ(m_Inv->getItemQtyX(m_Shard->itemId), before);
    }
}

}  // namespace
