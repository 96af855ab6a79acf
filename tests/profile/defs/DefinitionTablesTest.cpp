/*
 * Covers the rules that definitions and their tables apply without a profile: lookup by id,
 * realignment of a table, shard costs, weapon kinds, skill levels, item costs and names, and
 * loading when nothing is referenced. Tables map an id to a slot by subtracting firstInfoId, so
 * tests that fill an array by hand depend on that first id. The definitions are built directly,
 * one object each, and only join a table when a test puts them there.
 */
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "profile/defs/CharInfo.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/InvItemInfo.h"

namespace {

// Holds the Application as a member, so it exists before a test body starts and each test gets a
// new one.
class DefinitionTables : public ::testing::Test {
protected:
    template <class T>
    T* Make(int32_t id) {
        // The id field is chosen at compile time: types derived from CharBaseInfo use charInfoId,
        // and other types must have an itemId.
        T* info = engine::GameObject::Create("Def" + std::to_string(id))->AddComponent<T>();
        if constexpr (std::is_base_of_v<CharBaseInfo, T>)
            info->charInfoId = id;
        else
            info->itemId = id;
        return info;
    }
    engine::Application m_App;
};

TEST_F(DefinitionTables, LookupsOutsideTheArrayOrOnHolesGiveNone) {
    auto* table = engine::GameObject::Create("Chars")->AddComponent<CharInfoRes>();
    CharInfo* a = Make<CharInfo>(1001);
    CharInfo* c = Make<CharInfo>(1003);
    // Slot 0 belongs to id 1001, the table's first id, so the null slot is a hole at 1002.
    table->charInfoArray = {a, nullptr, c};
    EXPECT_EQ(table->getCharInfo(1000), nullptr);
    EXPECT_EQ(table->getCharInfo(1001), a);
    EXPECT_EQ(table->getCharInfo(1002), nullptr);
    EXPECT_EQ(table->getInfo(1003), c);
    EXPECT_EQ(table->getCharInfo(1004), nullptr);
    // With an id this low, subtracting the first id in 32 bits would overflow, so it must be
    // turned down without relying on that difference.
    EXPECT_EQ(table->getCharInfo(INT32_MIN), nullptr);

    auto* items = engine::GameObject::Create("Items")->AddComponent<InvItemInfoRes>();
    InvItemInfo* sword = Make<InvItemInfo>(4001);
    items->itemInfoArray = {sword, nullptr};
    EXPECT_EQ(items->getItemInfo(4000), nullptr);
    EXPECT_EQ(items->getItemInfo(4001), sword);
    EXPECT_EQ(items->getItemInfo(4002), nullptr);
    EXPECT_EQ(items->getItemInfo(4003), nullptr);
    EXPECT_EQ(items->getItemInfo(INT32_MAX), nullptr);
}

TEST_F(DefinitionTables, SortingAlignsByIdLowersTheFirstIdAndRefusesDuplicates) {
    auto* table = engine::GameObject::Create("Chars")->AddComponent<CharInfoRes>();
    CharInfo* c1001 = Make<CharInfo>(1001);
    CharInfo* c1003 = Make<CharInfo>(1003);
    table->charInfoArray = {c1003, nullptr, c1001, c1001};  // the same one twice is placed once
    engine::LogCapture log;
    // Ids 1001 to 1003 need three slots, so the four entries become c1001, a hole and c1003.
    table->sortCharInfoArray();
    EXPECT_EQ(table->firstInfoId, 1001);
    ASSERT_EQ(table->charInfoArray.size(), 3u);
    EXPECT_EQ(table->charInfoArray[0].Get(), c1001);
    EXPECT_EQ(table->charInfoArray[1].Get(), nullptr);
    EXPECT_EQ(table->charInfoArray[2].Get(), c1003);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "duplicated"), 0);

    CharInfo* c999 = Make<CharInfo>(999);
    // Since 999 lies below the current first id, the first id moves down with it; 999 to 1001
    // again take three slots, with a hole at 1000.
    table->charInfoArray = {c999, c1001};
    table->sortCharInfoArray();
    EXPECT_EQ(table->firstInfoId, 999);
    EXPECT_EQ(table->charInfoArray.size(), 3u);
    EXPECT_EQ(table->getCharInfo(1001), c1001);

    // A second, different definition of one id: logged, nothing changes.
    CharInfo* other1001 = Make<CharInfo>(1001);
    // The sort before this lowered the first id to 999, so it is put back for the next case.
    table->firstInfoId = 1001;
    table->charInfoArray = {c1001, c1003, other1001};
    table->sortCharInfoArray();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "duplicated infoId 1001"), 1);
    EXPECT_EQ(table->charInfoArray.size(), 3u);
    // In an aligned table c1003 would be at index 2. Finding it at index 1 shows that the refused
    // sort moved nothing.
    EXPECT_EQ(table->charInfoArray[1].Get(), c1003);

    table->charInfoArray = {nullptr, nullptr};  // nothing present: unchanged
    table->sortCharInfoArray();
    EXPECT_EQ(table->charInfoArray.size(), 2u);
}

TEST_F(DefinitionTables, ShardCostsUseTheCharactersOwnTableThenTheSharedOne) {
    CharInfo* plain = Make<CharInfo>(1001);
    // These are the costs for a character without its own table, indexed by rarity 0 to 7.
    const int32_t shared[] = {10, 20, 50, 80, 120, 170, 250, 10};
    for (int rare = 0; rare <= 7; ++rare) EXPECT_EQ(plain->GetRareUpShardCost(rare), shared[rare]) << rare;
    EXPECT_EQ(plain->GetReturnShardCountForRare(3), 0);

    CharInfo* own = Make<CharInfo>(1002);
    // Own costs exist for rarities 0 to 2 only, so rarity 3 falls back to the shared 80.
    own->rareReqShardCount = std::vector<int32_t>{5, 6, 7};
    EXPECT_EQ(own->GetRareUpShardCost(0), 5);
    EXPECT_EQ(own->GetRareUpShardCost(2), 7);
    EXPECT_EQ(own->GetRareUpShardCost(3), 80);
    EXPECT_EQ(own->GetReturnShardCountForRare(0), 0);
    EXPECT_EQ(own->GetReturnShardCountForRare(-2), 0);
    // The returned count adds the character's own costs of the steps below the given rarity: 5 + 6
    // = 11 for rarity 2. For rarity 9 it is 5 + 6 + 7 = 18, because the shared table is not used
    // to fill the gap here. Zero and negative rarities have no steps to add.
    EXPECT_EQ(own->GetReturnShardCountForRare(2), 11);
    EXPECT_EQ(own->GetReturnShardCountForRare(9), 18);  // missing entries count 0
}

TEST_F(DefinitionTables, WeaponCategoriesAndDamageKinds) {
    CharInfo* c = Make<CharInfo>(1001);
    auto* bow = engine::GameObject::Create("Bow")->AddComponent<WeaponOnHandCategory>();
    bow->weaponType = WeaponType::BOW;
    auto* knife = engine::GameObject::Create("Knife")->AddComponent<WeaponOnHandCategory>();
    knife->weaponType = WeaponType::KNIFE;
    auto* claws = engine::GameObject::Create("Claws")->AddComponent<WeaponOnHandCategory>();
    claws->weaponType = WeaponType::CLAW_2H;
    c->weaponCategories = {bow, knife, claws};
    EXPECT_EQ(c->findWeaponOnHandCategory(WeaponType::BOW), bow);
    EXPECT_EQ(c->findWeaponOnHandCategory(WeaponType::NSHOOT_1H), knife);  // a melee set is borrowed
    // Borrowing has limits: a one-handed gun has no set of its own here and gets none of the
    // others.
    EXPECT_EQ(c->findWeaponOnHandCategory(WeaponType::GUN_1H), nullptr);
    // The bow and the knife stand earlier in the list but do not count as two-handed, so the claws
    // are the first match.
    EXPECT_EQ(c->findFirstTwoWeaponOnHandCategory(), claws);

    struct Case {
        WeaponType type;
        DamageType damage;
        bool isLong, isTwo;
    };
    // Being long and being two-handed are separate properties: the spear is long but not
    // two-handed. A shield has no damage kind at all, while bare hands count as melee.
    const Case cases[] = {
        {WeaponType::NONE, DamageType::PHY_MELEE, false, false},
        {WeaponType::SPEAR, DamageType::PHY_MELEE, true, false},
        {WeaponType::BOW, DamageType::PHY_RANGE, false, false},
        {WeaponType::GUN_2H, DamageType::PHY_RANGE, false, true},
        {WeaponType::WMALLET_2H, DamageType::PHY_MELEE, false, true},
        {WeaponType::SHIELD_1H, DamageType::NONE, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        EXPECT_EQ(CharInfo::getWeaponDamageType(k.type), k.damage);
        EXPECT_EQ(CharInfo::isLongWeaponType(k.type), k.isLong);
        EXPECT_EQ(CharInfo::isTwoWeaponOnHandType(k.type), k.isTwo);
    }
}

TEST_F(DefinitionTables, LearnPatternsGiveLevelsAndTheLevelsNeeded) {
    auto* p = engine::GameObject::Create("Learn")->AddComponent<LearnSkillPatternInfo>();
    p->reqCharLevel = 10;
    p->extendLevelForm = ExtendLevelEnum::CHAR_LEVEL_INTERVAL;
    p->incReqCharLevel = 5;
    // From level 10 on, the skill level is 1 + (charLevel - 10) / 5 in whole numbers, capped at
    // the maximum of 3. Level 14 gives 1, 15 gives 2, 24 gives 3, and 99 would give 18 but stays
    // at 3. Below level 10 the skill is not learned, which is 0.
    const std::pair<int, int> levels[] = {{9, 0}, {10, 1}, {14, 1}, {15, 2}, {24, 3}, {99, 3}};
    for (auto [charLevel, want] : levels) EXPECT_EQ(p->getSkilllevel(charLevel, 3), want) << charLevel;
    int charLevel = -1;
    EXPECT_TRUE(p->getReqCharLevel(3, 3, charLevel));
    // The reverse direction: level 3 needs 10 + 2 * 5 = 20.
    EXPECT_EQ(charLevel, 20);
    EXPECT_FALSE(p->getReqCharLevel(4, 3, charLevel));
    // A level above the maximum fails and also overwrites the output with 0, so the 20 from the
    // call before does not linger.
    EXPECT_EQ(charLevel, 0);
    // An interval of 0 must not be divided by; the full level is given as soon as the required
    // character level is reached.
    p->incReqCharLevel = 0;
    EXPECT_EQ(p->getSkilllevel(10, 4), 4);
    // Without an extension form the skill stays at level 1 however high the character is, so level
    // 2 has no required level.
    p->extendLevelForm = ExtendLevelEnum::NONE;
    EXPECT_EQ(p->getSkilllevel(50, 4), 1);
    EXPECT_TRUE(p->getReqCharLevel(1, 4, charLevel));
    EXPECT_EQ(charLevel, 10);
    EXPECT_FALSE(p->getReqCharLevel(2, 4, charLevel));
}

TEST_F(DefinitionTables, ItemClassesCostsAndNames) {
    for (int c = 0; c <= 7; ++c)
        EXPECT_EQ(InvItemInfo::isQtyItem(InvItemClass(c)), c != int(InvItemClass::EQUIP)) << c;
    EXPECT_EQ(InvItemInfo::GetLevelUpCashCost(4), 0);
    EXPECT_EQ(InvItemInfo::GetLevelUpCrystalCost(4), 5);
    EXPECT_EQ(InvItemInfo::GetLevelUpCashCost(79), 27000);
    EXPECT_EQ(InvItemInfo::GetLevelUpCashCost(35), 5000);
    EXPECT_EQ(InvItemInfo::GetLevelUpCrystalCost(74), 5000);
    // Level 80 and those beyond it cost nothing in either currency, which is why the loop below
    // stops at 79.
    for (int level : {80, 81, 100}) {
        EXPECT_EQ(InvItemInfo::GetLevelUpCashCost(level), 0) << level;
        EXPECT_EQ(InvItemInfo::GetLevelUpCrystalCost(level), 0) << level;
    }
    for (int level = 1; level < 80; ++level)  // each level costs exactly one currency
        EXPECT_NE(InvItemInfo::GetLevelUpCashCost(level) == 0, InvItemInfo::GetLevelUpCrystalCost(level) == 0) << level;
    EXPECT_EQ(InvItemInfo::GetQualityUpCrystalCost(40), 32);
    EXPECT_EQ(InvItemInfo::GetQualityUpCrystalCost(45), 32);
    EXPECT_EQ(InvItemInfo::GetQualityUpCrystalCost(9), 0);

    // Without a text table every text reads as its missing form, which shows the groups used.
    InvItemInfo* shard = Make<InvItemInfo>(4100);
    shard->itemClass = InvItemClass::CHAR_SHARD;
    shard->itemSubClass = InvItemSubClass::SHARD_NORMAL;
    shard->itemNameId = 5;
    // A normal shard is named after its character, with a suffix from the Attribute group, so
    // itemNameId is looked up in the Char group. A super shard uses the same id in the Item group.
    EXPECT_EQ(shard->DisplayName(), TextResLang::MissingText(TextResGroupEnum::Char, 5) +
                                        TextResLang::MissingText(TextResGroupEnum::Attribute, 1));
    shard->itemSubClass = InvItemSubClass::SHARD_SUPER;
    EXPECT_EQ(shard->DisplayName(), TextResLang::MissingText(TextResGroupEnum::Item, 5));
}

TEST_F(DefinitionTables, DefinitionsWithoutReferencesLoadAtOnce) {
    InvItemInfo* item = Make<InvItemInfo>(4001);
    CharInfo* ch = Make<CharInfo>(1001);
    auto* table = engine::GameObject::Create("Chars")->AddComponent<CharInfoRes>();
    table->charInfoArray = {ch, nullptr};
    // Items, characters and tables are driven through their shared loading interface. With nothing
    // to fetch, each reports success before loadRes is called, and holding and freeing must work
    // all the same.
    for (IStoreAssetPath* link : std::initializer_list<IStoreAssetPath*>{item, ch, table}) {
        EXPECT_TRUE(link->isLoadResSuccess());
        EXPECT_TRUE(link->isLoadResFinish());
        EXPECT_FALSE(link->isLoadResInProgress());
        engine::Routine load = link->loadRes();
        EXPECT_FALSE(load.MoveNext());  // ends at once
        link->addLoadResRefCount();
        link->freeRes();
    }
}

}  // namespace
