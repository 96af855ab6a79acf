// The rarity tab (shards, the composition hand-over, the maximum, no own
// shard list) and the super-transform tab (the level requirement, the last
// step, the skill's level records).

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "combat/data/SkillInfo.h"
#include "foundation/text/CompositeFormat.h"
#include "ui/popups/ConfirmPanel.h"

namespace {

class RarityPanel : public upgrade_test::UpgradeFixture {
protected:
    // Owns definition 1001 at the given rarity and shows it in a new panel. Entry r of the list is
    // the price of leaving rarity r, so leaving 2 costs 15. With ownList false an earlier list is
    // not cleared, because Info returns the same definition each time.
    std::shared_ptr<CharAttrib> Show(int32_t rare, bool ownList = true, CharType type = CharType::Normal) {
        CharInfo* d = Info(1001);
        d->maxRare = 5;
        d->charType = type;
        if (ownList) d->rareReqShardCount = std::vector<int32_t>{5, 10, 15, 20, 25};
        auto c = Own(1001, 1, rare);
        m_Rare = RarePanel();
        m_Rare->mergeCharEvent.AddListener([this](int32_t id) { m_Merged.push_back(id); });
        m_Rare->UpdateDetails(c);
        return c;
    }
    // Reads as current stars, slash, maximum, space, next stars: "2/5 3" is rarity 2 of 5 with 3
    // to come.
    std::string Stars() const {
        return std::to_string(m_Rare->m_NowRare->m_RareStar()) + "/" + std::to_string(m_Rare->m_NowRare->m_MaxRareStar()) +
               " " + std::to_string(m_Rare->m_NextRare->m_RareStar());
    }
    // Ids from the hand-over event. They pile up over several Show calls within one test.
    std::vector<int32_t> m_Merged;
};

TEST_F(RarityPanel, ExactlyTheShardsForLeavingRarityTwo) {
    Shards(15);
    auto c = Show(2);
    EXPECT_EQ(Stars(), "2/5 3");
    EXPECT_TRUE(m_Rare->m_UpgradeGroup->activeSelf());
    const int32_t bp = c->GetBattlePoint();
    // Kept before the upgrade, because afterwards this text already shows the value for rarity 4.
    const std::string next = m_Rare->m_NextBattlePoint->text();  // what rarity 3 gives
    m_Rare->ExecuteUpgrade();
    EXPECT_EQ(c->charRare, 3);
    EXPECT_EQ(std::to_string(c->GetBattlePoint()), next);
    EXPECT_EQ(m_Inv->getItemQtyX(4207), 0);
    EXPECT_EQ(Stars(), "3/5 4");
    EXPECT_TRUE(m_Rare->m_LevelUpTips->activeSelf());
    EXPECT_EQ(m_Rare->m_BPUpTips->text(), CompositeFormat::Format(Popup(14), c->GetBattlePoint() - bp));
    EXPECT_FALSE(m_Rare->m_ShardSearchPanel->activeSelf());
    // Leaving rarity 3 would cost 20, and the first upgrade used up all 15 shards.
    m_Rare->ExecuteUpgrade();  // shards short: the where-to-get panel, nothing spent
    EXPECT_EQ(c->charRare, 3);
    EXPECT_TRUE(m_Rare->m_ShardSearchPanel->activeSelf());
}

TEST_F(RarityPanel, WhatCannotBeRaisedHere) {
    struct Case {
        const char* name;
        int32_t rare;
        bool ownList;
        CharType type;
        bool merged;
    };
    // The composition case has to stay last: m_Merged is not emptied between cases, so its 1001
    // would show up in any case placed after it.
    const Case cases[] = {
        {"at the maximum", 5, true, CharType::Normal, false},
        {"no own shard list", 2, false, CharType::Normal, false},
        {"a composition character", 2, true, CharType::Composition, true},
    };
    // Far above the dearest step of 25, so a refusal cannot be put down to missing shards.
    Shards(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ch = Show(c.rare, c.ownList, c.type);
        EXPECT_EQ(m_Rare->m_RareUpGroup->activeSelf(), c.type == CharType::Normal);
        EXPECT_EQ(m_Rare->m_MergeGroup->activeSelf(), c.type == CharType::Composition);
        if (c.type == CharType::Normal) EXPECT_TRUE(m_Rare->m_MaxLevelGroup->activeSelf());
        m_Rare->ExecuteUpgrade();
        EXPECT_EQ(ch->charRare, c.rare);
        EXPECT_EQ(m_Inv->getItemQtyX(4207), 500);
        EXPECT_EQ(m_Merged, c.merged ? std::vector<int32_t>{1001} : std::vector<int32_t>{});
        if (c.rare == 5) EXPECT_EQ(Stars(), "5/5 5");
        m_Inv->removeCharAttrib(ch);
        // Drops the list from the shared definition; without this the "no own shard list" case
        // would still have the one set by the case before it.
        Info(1001)->rareReqShardCount.reset();
    }
}

class SuperTransform : public upgrade_test::UpgradeFixture {
protected:
    void SetUp() override {
        // The base sets the king level to 20, so it has to run before the 40 is written. These
        // tests use characters up to level 40.
        UpgradeFixture::SetUp();
        m_Inv->kingLevel = 40;
    }
    // A definition with an alternate skill of `records` level records (damagePara3 10, 20, ...).
    std::shared_ptr<CharAttrib> Show(int32_t level, int32_t step, int records = 3) {
        m_Skill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
        for (int i = 0; i < records; ++i) m_Skill->levelInfoArray.emplace_back().damagePara3 = 10 * (i + 1);
        // Each call points the shared definition at a new skill, so the records of the latest call
        // are the ones in force.
        Info(1001)->alternateTransformSkill = m_Skill;
        auto c = Own(1001, level);
        c->superTransformLevel = step;
        m_ST = STPanel();
        m_ST->upgradeLevelPressed.AddListener([this] { ++m_LevelPressed; });
        m_ST->UpdateDetails(c);
        return c;
    }
    // Formats the expected line from the same text table, so the tests give only the step and the
    // percentage.
    std::string Rank(int32_t step, int32_t percent) const {
        return CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 49), step, percent);
    }
    SkillInfo* m_Skill = nullptr;
    int m_LevelPressed = 0;
};

// The first step needs level 30: at 29 the button only opens a confirmation, whose answer raises
// upgradeLevelPressed instead of the step.
TEST_F(SuperTransform, TheLevelRequirementAndTheLastStep) {
    m_Inv->cash = 7;
    auto c = Show(29, 0);
    EXPECT_TRUE(m_ST->m_ButtonEffect->activeSelf());
    EXPECT_EQ(m_ST->m_RankDesc->text(), Rank(1, 110));  // at step 0: what the first step brings
    m_ST->ExecuteUpgrade();
    ConfirmPanel* confirm = m_Popups->GetConfirmPanel();
    ASSERT_TRUE(confirm->IsDisplay());
    EXPECT_EQ(confirm->m_Text->text(), Popup(74));
    EXPECT_EQ(c->superTransformLevel, 0);
    confirm->OnButton(2);  // the one button
    EXPECT_EQ(m_LevelPressed, 1);

    // Changes the shown record directly, with no new UpdateDetails; the next ExecuteUpgrade
    // already goes by the new level.
    c->level = 30;
    m_ST->ExecuteUpgrade();
    EXPECT_EQ(c->superTransformLevel, 1);
    EXPECT_EQ(m_Inv->cash, 7);  // nothing paid
    EXPECT_TRUE(m_ST->m_UpgradeGroup->activeSelf());
    EXPECT_EQ(m_ST->m_RankCurDesc->text(), Rank(1, 110));
    EXPECT_EQ(m_ST->m_RankNextDesc->text(), Rank(2, 120));

    m_Inv->removeCharAttrib(c);
    c = Show(40, 3);
    EXPECT_EQ(m_ST->m_ButtonText->text(), TextResLang::get(TextResGroupEnum::Extra, 51));
    EXPECT_FALSE(m_ST->m_ButtonEffect->activeSelf());
    m_ST->ExecuteUpgrade();
    EXPECT_EQ(c->superTransformLevel, 3);
}

// A skill without level records made the percentages read record -1 or
// record 0 of an empty list.
TEST_F(SuperTransform, NoLevelRecords) {
    struct Case {
        int records;
        int32_t step;
        int32_t current;
        int32_t next;
    };
    // The percentage is 100 plus damagePara3. At step 1 of three records the current value uses
    // record 0 (110) and the next uses record 1 (120). At step 2 of two records there is no
    // further record, so both give 120. With no records both stay at 100.
    for (const Case c : {Case{0, 0, 100, 100}, Case{0, 2, 100, 100}, Case{2, 2, 120, 120}, Case{3, 1, 110, 120}}) {
        SCOPED_TRACE(std::to_string(c.records) + " records at step " + std::to_string(c.step));
        auto ch = Show(40, c.step, c.records);
        EXPECT_EQ(UIUpgradeCharSuperTransformPanel::CurrentPercent(*m_Skill, c.step), c.current);
        EXPECT_EQ(UIUpgradeCharSuperTransformPanel::NextPercent(*m_Skill, c.step), c.next);
        // At step 0 the rank text stands in m_RankDesc, so the next-rank text is checked only from
        // step 1 on.
        if (c.step >= 1) EXPECT_EQ(m_ST->m_RankNextDesc->text(), Rank(c.step + 1, c.next));
        m_Inv->removeCharAttrib(ch);
    }
}

}  // namespace
