// Owned characters and supporters, the seven upgrades with their limits and
// prices, and merging composition characters.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "combat/data/SkillInfo.h"
#include "engine/android/AndroidJava.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using Q = QuantityResourceEnum;

// Fixture for the upgrade tests. It sets the limits the tests work against: player level 30, one
// million cash, 1000 goldcoin, and a hero whose shard prices rise with rarity.
class CharProgression : public InventoryFixture {
protected:
    // The arrays are emptied after MakeProfile() and Frame(), so counts and indices start from
    // zero whatever the profile's start-up put there. Characters, items and supporters must
    // therefore be added by the test itself.
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        Frame();
        m_Inv->charAttribArray.clear();
        m_Inv->supporterAttribArray.clear();
        m_Inv->invItemDataArray.clear();
        m_Inv->kingLevel = 30;
        m_Inv->cash = 1'000'000;
        m_Inv->goldcoin = 1'000;
        // The listener keeps a pointer to this fixture and records ids in call order. A test that
        // cares only about an upgrade has to clear m_Changed after adding its character.
        m_Inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>([this](int32_t id) { m_Changed.push_back(id); }));
        m_Shard = Item(5001, InvItemClass::CHAR_SHARD, 999);
        m_Hero = Char(1101);
        m_Hero->shardItem = m_Shard;
        // Entry r is the price for going from rarity r to r + 1, so a hero at rarity 1 pays 20. A
        // duplicate arriving at rarity r is worth the first r entries together.
        m_Hero->rareReqShardCount = std::vector<int32_t>{10, 20, 30, 40, 50};
        m_Hero->initRare = 1;
    }
    // Pushes straight into the item array instead of going through an add method, so two
    // part-filled stacks of one item can lie side by side. The stack-spanning tests rely on that.
    std::shared_ptr<InvItemData> Stack(InvItemInfo* info, int32_t qty) {
        auto stack = InvItemData::createItemData(info, qty, 0);
        m_Inv->invItemDataArray.push_back(stack);
        return stack;
    }
    // The two -1 arguments leave quality and level to the definition's initial values. The result
    // is null when the character is already owned, since a second copy is turned into shards.
    std::shared_ptr<CharAttrib> Own(CharInfo* info, int32_t rare = 1) {
        return m_Inv->addCharAttrib(info, rare, -1, -1, false);
    }
    std::vector<int32_t> m_Changed;  // charAttribChanged ids in order
    InvItemInfo* m_Shard = nullptr;
    CharInfo* m_Hero = nullptr;
};

// Covers the three outcomes of addCharAttrib(): a new record, a duplicate paid out in shards, and
// a duplicate whose definition names no shard item.
TEST_F(CharProgression, AddingSetsRarityLevelQualityAndADuplicateTurnsIntoShards) {
    m_Hero->initLevel = 3;
    m_Hero->initQuality = 2;
    std::vector<std::shared_ptr<CharAttrib>> added;
    m_Inv->charAttribAdded.Add(engine::Delegate<void(std::shared_ptr<CharAttrib>)>(
        [&](std::shared_ptr<CharAttrib> c) { added.push_back(c); }));
    // Clears the dirty flag first, so that the later check proves this add set it and not the
    // start-up.
    m_Inv->IsDirty(false);
    // Rarity 9 lies above the cap, quality is -1 and level is 0, so one call exercises the cap and
    // both fallbacks.
    const auto c = m_Inv->addCharAttrib(m_Hero, 9, -1, 0, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->charRare, 5);     // capped at maxRare
    EXPECT_EQ(c->level, 3);        // initLevel for level 0
    EXPECT_EQ(c->charQuality, 2);  // initQuality for quality -1
    EXPECT_EQ(c->exp, 1);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(m_Changed, std::vector<int32_t>{1101});
    EXPECT_EQ(m_Inv->getCharAttrib(1101), c);
    const auto other = m_Inv->addCharAttrib(Char(1102), 0, -1, -1, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->charRare, 0);  // initRare for rarity 0
    EXPECT_NE(other->charUniqueId, c->charUniqueId);

    // A second copy at rarity 3 gives 10 + 20 + 30 shards and no character.
    EXPECT_EQ(m_Inv->addCharAttrib(m_Hero, 3, -1, -1, true), nullptr);
    EXPECT_EQ(m_Inv->getItemQtyX(5001), 60);
    // Still the hero and 1102: the duplicate left no third record behind.
    EXPECT_EQ(m_Inv->charAttribArray.size(), 2u);
    // Without a shard item nothing at all happens.
    m_Hero->shardItem = nullptr;
    EXPECT_EQ(m_Inv->addCharAttrib(m_Hero, 3, -1, -1, true), nullptr);
    // The count stays at 60; a second payout would have made it 120.
    EXPECT_EQ(m_Inv->getItemQtyX(5001), 60);
}

// Unlike a character, a supporter can be owned more than once: the second add of 3301 makes
// another record with its own unique id, and nothing is converted.
TEST_F(CharProgression, SupportersAreAddedAsNewRecordsAndMarkTheProfile) {
    SupporterInfo* info = Supporter(3301);
    info->defaultQuality = 2;
    info->kingdomNameId = 4;
    m_Inv->IsDirty(false);
    const auto a = m_Inv->addSupporterAttrib(info, -1, false);
    const auto b = m_Inv->addSupporterAttrib(info, 1, true);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(m_Inv->IsDirty());  // saved state changed
    // Quality -1 falls back to defaultQuality 2, while the explicit 1 below is kept.
    EXPECT_EQ(a->quality, 2);
    EXPECT_EQ(b->quality, 1);
    EXPECT_EQ(a->kingdomNameId, 4);
    EXPECT_NE(a->charUniqueId, b->charUniqueId);
    EXPECT_EQ(m_Inv->getSupporterAttribCount(3301), 2);
}

TEST_F(CharProgression, LevelStopsAtThePlayerLevelAndSkipsAZeroGoldPrice) {
    const auto c = Own(m_Hero);
    c->level = 29;
    // Both prices are read before the upgrade because they depend on the current level; read
    // afterwards they would be those of the next step.
    const int32_t cashCost = c->nextLevelCashCost();
    const int32_t coinCost = c->nextLevelCrystalCost();
    const int32_t cash = m_Inv->cash, coins = m_Inv->goldcoin;
    // Drops whatever Own() reported, so the check below sees the upgrade's id alone.
    m_Changed.clear();
    EXPECT_TRUE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, true));
    EXPECT_EQ(c->level, 30);
    EXPECT_EQ(m_Inv->cash, cash - cashCost);
    EXPECT_EQ(m_Inv->goldcoin, coins - coinCost);
    EXPECT_EQ(m_Changed, std::vector<int32_t>{1101});
    EXPECT_FALSE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, true));  // level = player level
    // A unique id that no owned character has is refused, not treated as an error.
    EXPECT_FALSE(m_Inv->upgradeCharAttribLevel(std::string("999"), true));

    // Raising the player level removes the level cap as a reason to refuse; the cash, one short of
    // the price, is then what stops the upgrade.
    m_Inv->kingLevel = 60;
    m_Inv->cash = c->nextLevelCashCost() - 1;
    EXPECT_FALSE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, true));  // too little cash
    EXPECT_EQ(c->level, 30);
}

TEST_F(CharProgression, QualityCostsFiveTimesTheSquareAndEndsAtFour) {
    const auto c = Own(m_Hero);
    c->charQuality = 3;
    // Exactly the price at quality 3: 5 x 3 x 3 = 45, so the balance must end at 0.
    m_Inv->goldcoin = 45;
    EXPECT_TRUE(m_Inv->upgradeCharAttribQuality(c->charUniqueId, false));
    EXPECT_EQ(m_Inv->goldcoin, 0);
    EXPECT_EQ(c->charQuality, 4);
    // Refilled so that the refusal comes from the top quality and not from an empty purse.
    m_Inv->goldcoin = 1000;
    EXPECT_FALSE(m_Inv->upgradeCharAttribQuality(c->charUniqueId, false));
    // Accepts no id or a single one, so a second notification for the hero would fail here.
    EXPECT_TRUE(m_Changed.empty() || m_Changed == std::vector<int32_t>{1101});  // the add only
}

TEST_F(CharProgression, RarityPaysAcrossEveryStackTheCheckCounted) {
    const auto c = Own(m_Hero, 1);  // next rarity costs 20 shards
    // Neither stack covers the price of 20 alone, but 12 + 12 = 24 does. Payment has to run on
    // into the other stack and leave 4.
    const auto first = Stack(m_Shard, 12);
    const auto second = Stack(m_Shard, 12);
    EXPECT_TRUE(m_Inv->upgradeCharAttribRare(c->charUniqueId, true));
    EXPECT_EQ(c->charRare, 2);
    // Only the sum is checked, so the test does not depend on which stack is emptied first.
    EXPECT_EQ(first->qty + second->qty, 4);
    // 30 needed, 4 held: nothing is taken and the rarity stays.
    EXPECT_FALSE(m_Inv->upgradeCharAttribRare(c->charUniqueId, true));
    EXPECT_EQ(c->charRare, 2);
    EXPECT_EQ(m_Inv->getItemQtyX(5001), 4);
}

TEST_F(CharProgression, RarityRefusals) {
    const auto c = Own(m_Hero, 5);
    // Far more shards than any step costs, so none of the refusals below can be put down to a
    // shortage.
    Stack(m_Shard, 500);
    EXPECT_FALSE(m_Inv->upgradeCharAttribRare(c->charUniqueId, false));  // at maxRare
    // Back under the cap, which leaves the character type as the one thing that can refuse.
    c->charRare = 1;
    m_Hero->charType = CharType::Composition;
    EXPECT_FALSE(m_Inv->upgradeCharAttribRare(c->charUniqueId, false));
    m_Hero->charType = CharType::Normal;
    // The price for rarity 1 is looked up at index 1, and this list ends at index 0. A missing
    // price must mean refusal, not a free upgrade.
    m_Hero->rareReqShardCount = std::vector<int32_t>{10};  // no entry at rarity 1
    EXPECT_FALSE(m_Inv->upgradeCharAttribRare(c->charUniqueId, false));
    // Three refusals, and not one shard was taken.
    EXPECT_EQ(m_Inv->getItemQtyX(5001), 500);
}

// Level 59 to 60 costs 2 x 60 = 120 items, more than either stack holds, so both stacks of 100 and
// 20 are used up.
TEST_F(CharProgression, GemsPayAcrossStacksUpToSixty) {
    Item(GameConfig::GetGemItemIdByType(1), InvItemClass::SLOT_ITEM, 999);
    InvItemInfo* gemItem = m_Inv->invItemInfoRes->getItemInfo(GameConfig::GetGemItemIdByType(1));
    const auto c = Own(m_Hero);
    c->charGemLevel[1] = 59;
    Stack(gemItem, 100);
    Stack(gemItem, 20);
    EXPECT_TRUE(m_Inv->upgradeCharGemLevel(c->charUniqueId, 1, false));  // 120 items
    EXPECT_EQ(c->charGemLevel[1], 60);
    EXPECT_EQ(m_Inv->getItemQtyX(gemItem->itemId), 0);
    EXPECT_FALSE(m_Inv->upgradeCharGemLevel(c->charUniqueId, 1, false));  // at the top
    // Lowered so that the gem's top level no longer stands in the way and the empty inventory
    // decides.
    c->charGemLevel[1] = 3;
    EXPECT_FALSE(m_Inv->upgradeCharGemLevel(c->charUniqueId, 1, false));  // no items left
    EXPECT_EQ(c->charGemLevel[1], 3);
    // The gem levels have indices 0 to 3; values on either side must be refused before they are
    // used as an index.
    for (int32_t bad : {-1, 4, 99}) EXPECT_FALSE(m_Inv->upgradeCharGemLevel(c->charUniqueId, bad, false));
    EXPECT_FALSE(m_Inv->upgradeCharGemLevel(c->charUniqueId, 0, false));  // gem item 4144 has no definition
}

TEST_F(CharProgression, WeaponLevelAndQualityFollowThePlayerLevel) {
    // Set before Own(), because the weapon record is built from the definition when the character
    // is created.
    m_Hero->defaultWeaponInfo = Item(7001, InvItemClass::EQUIP);
    const auto c = Own(m_Hero);
    ASSERT_NE(c->defaultWeaponData, nullptr);
    // One below the player level of 30, so exactly one upgrade fits before the cap.
    c->defaultWeaponData->modLevel = 29;
    EXPECT_TRUE(m_Inv->upgradeCharAttribWeaponLevel(c->charUniqueId, false));
    EXPECT_EQ(c->defaultWeaponData->modLevel, 30);
    EXPECT_FALSE(m_Inv->upgradeCharAttribWeaponLevel(c->charUniqueId, false));

    m_Inv->kingLevel = 40;
    m_Inv->goldcoin = 32;
    const int32_t before = c->defaultWeaponData->modLevel;
    EXPECT_TRUE(m_Inv->upgradeCharAttribWeaponQuality(c->charUniqueId, false));
    EXPECT_EQ(m_Inv->goldcoin, 0);  // 2 x 4 x 4, and the weapon stays as it was
    EXPECT_EQ(c->defaultWeaponData->modLevel, before);
    m_Inv->kingLevel = 41;
    m_Inv->goldcoin = 1000;
    EXPECT_FALSE(m_Inv->upgradeCharAttribWeaponQuality(c->charUniqueId, false));
    // A character without a weapon record is refused instead of being dereferenced.
    c->defaultWeaponData = nullptr;
    EXPECT_FALSE(m_Inv->upgradeCharAttribWeaponLevel(c->charUniqueId, false));
}

// Each step is tried one level too low and then exactly at its threshold of 30, 40 or 50, which
// pins the comparison as "at least". Each success moves superTransformLevel on by one, so the next
// pass meets the next threshold.
TEST_F(CharProgression, SuperTransformNeedsTheSkillAndThirtyFortyFifty) {
    const auto c = Own(m_Hero);
    EXPECT_FALSE(m_Inv->upgradeCharSuperTransformLevel(c->charUniqueId, false));  // no alternate skill
    m_Hero->alternateTransformSkill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
    const int32_t needs[] = {30, 40, 50};
    for (int32_t step = 0; step < 3; ++step) {
        c->level = needs[step] - 1;
        EXPECT_FALSE(m_Inv->upgradeCharSuperTransformLevel(c->charUniqueId, false)) << step;
        c->level = needs[step];
        EXPECT_TRUE(m_Inv->upgradeCharSuperTransformLevel(c->charUniqueId, false)) << step;
    }
    c->level = 60;
    // Level 60 is above the last threshold, so this refusal comes from the three steps being used
    // up.
    EXPECT_FALSE(m_Inv->upgradeCharSuperTransformLevel(c->charUniqueId, false));
    EXPECT_EQ(c->superTransformLevel, 3);
}

// The merged character can rise no higher than the lowest rarity among its required characters:
// with a at 3 and b at 2 the limit is 2.
TEST_F(CharProgression, MergingIsCappedByTheRequiredCharactersAndPaysItsPrice) {
    auto* recipes = m_Inv->gameObject()->AddComponent<CharCompositionInfoRes>();
    m_Inv->charCompositionInfoRes = recipes;
    CharInfo* merged = Char(1110);
    // Kept well above the rarities used here, so the merged character's own maximum never causes
    // the refusal.
    merged->maxRare = 7;
    merged->charType = CharType::Composition;
    CharInfo* a = Char(1111);
    CharInfo* b = Char(1112);
    CharCompositionInfoRes::CompositionInfo entry;
    entry.charInfo = merged;
    entry.reqCharInfo = {a, b};
    // Indexed by the rarity the step starts from: creation uses entry 0, going from 1 to 2 uses
    // entry 1, and from 2 to 3 entry 2. The 7 beside NONE has no effect.
    entry.reqCostToRare = {{Q::NONE, 7}, {Q::CASH, 100}, {Q::GOLDCOIN, 5}};
    recipes->compositionInfoArray.push_back(entry);

    EXPECT_EQ(m_Inv->mergeCompositionCharAttrib(merged), nullptr);  // a and b not owned
    Own(a, 3);
    Own(b, 2);
    m_Inv->cash = 150;
    const auto made = m_Inv->mergeCompositionCharAttrib(merged);  // NONE: no check, no charge
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_Inv->cash, 150);
    // Fixed by hand so that the next merge is priced from entry 1. That call raises the existing
    // record and returns it instead of making another.
    made->charRare = 1;
    EXPECT_EQ(m_Inv->mergeCompositionCharAttrib(merged), made);  // to 2 for 100 cash
    EXPECT_EQ(made->charRare, 2);
    EXPECT_EQ(m_Inv->cash, 50);
    // Ample for the price of 5, so the refusal below can only be the rarity limit, and the
    // unchanged balance shows it comes before payment.
    m_Inv->goldcoin = 100;
    EXPECT_EQ(m_Inv->mergeCompositionCharAttrib(merged), nullptr);  // b's rarity 2 caps it
    EXPECT_EQ(made->charRare, 2);
    EXPECT_EQ(m_Inv->goldcoin, 100);
}

// The upgrades advance their achievements through the grant manager: the
// content pack's daily training (102, UnitUpgrade), forge (103,
// WeaponUpgrade) and rarity boost (110, UnitRareUp) each complete on their
// first upgrade and are reported once. A refused upgrade advances nothing.
TEST_F(CharProgression, UpgradesAdvanceAndReportTheirAchievements) {
    // The switch is static and outlives this test, so its old value is put back at the end. The
    // checks here are EXPECTs, which do not return early and skip that.
    const bool savedFlurry = GameConfig::EnableFlurry;
    GameConfig::EnableFlurry = true;
    FlurryPluginHelper::Init("test-key");
    OfflineManager::Instance();
    m_Inv->achievementQuestArray.clear();
    // Collects, in call order, the "Completed" values of the recorded "Achievement" events. It
    // rereads the whole record on each use, so the result covers everything since the last
    // Clear().
    const auto completed = [] {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls()) {
            // The size check comes first because both arguments are indexed below.
            if (call.method != "logEvent" || call.args.size() < 2) continue;
            if (call.args[0] != engine::JavaValue(std::string("Achievement"))) continue;
            for (const auto& [key, value] : std::get<engine::JavaStringMap>(call.args[1]).pairs)
                if (key == "Completed") out.push_back(value);
        }
        return out;
    };

    m_Hero->defaultWeaponInfo = Item(7001, InvItemClass::EQUIP);
    const auto c = Own(m_Hero);
    // Cleared after the character was added, so only calls made by the upgrades are counted.
    engine::AndroidBridge::Clear();
    c->level = m_Inv->kingLevel;  // refused: at the player level
    EXPECT_FALSE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, false));
    EXPECT_FALSE(m_Inv->upgradeCharAttribRare(c->charUniqueId, false));  // no shards
    EXPECT_TRUE(completed().empty());
    // The array was emptied above, so the lookup has to supply a record with a zero counter.
    EXPECT_EQ(m_Inv->getAchievementQuest(102)->_counter, 0);

    c->level = 1;
    // Exactly the price from rarity 1 to 2.
    Stack(m_Shard, 20);
    EXPECT_TRUE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, false));
    EXPECT_TRUE(m_Inv->upgradeCharAttribWeaponLevel(c->charUniqueId, false));
    EXPECT_TRUE(m_Inv->upgradeCharAttribRare(c->charUniqueId, false));
    EXPECT_TRUE(m_Inv->upgradeCharAttribLevel(c->charUniqueId, false));  // 102 is complete already
    // The order follows the calls: level, weapon, rarity. A repeated report from the second level
    // upgrade would show as another "102" at the end.
    EXPECT_EQ(completed(), (std::vector<std::string>{"102", "103", "110"}));
    GameConfig::EnableFlurry = savedFlurry;
}

}  // namespace
}  // namespace profile_test
