/*
 * Exercises an owned character's record: its saved text, cloning, experience, price tables,
 * equipment and the attributes computed from it. The fixture builds one character definition with
 * a sword and a helmet, and the tests create records from it and change their fields directly.
 * Saving runs through Write() and Read(), which turn a record into text and back; older layouts
 * enter through Read() alone. The attribute tests combine definition, level, rarity, gems,
 * equipment and supporter, with integer results worked out by hand. The experience table is shared
 * by the whole class, so a test that needs its full length resets it first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using E = UnitAttribModifierEnum;
using Gem = CharAttrib::GemType;

std::string Write(const ISaveSerializable& record) {
    SaveSerializer w;
    w.writeClassObject(record);
    return w.ToString();
}

// Rebuilds a character from text. The definition is looked up by the id inside the text, so it
// must be registered before this is called; an unknown id throws.
std::shared_ptr<CharAttrib> Read(const std::string& text) {
    return SaveDeserializer(text).readClassObject(CharAttrib::LoadSaveStringA);
}

// The definition gives rarity 2, which multiplies base attributes by 110 / 100. Many expected
// values below carry that factor.
class CharRecords : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_Blade = Item(4001, InvItemClass::EQUIP, InvItemSubClass::WEAPON);
        m_Blade->weaponType = WeaponType::LSWORD;
        m_Helmet = Item(4010, InvItemClass::EQUIP, InvItemSubClass::HELMET);
        m_Helmet->initUnitAttrib.hpMax = 100;
        m_Char = Char(1003);
        m_Char->initLevel = 1;
        m_Char->initRare = 2;
        m_Char->kingdomNameId = 5;
        m_Char->initQuality = 1;
        m_Char->defaultWeaponInfo = m_Blade;
        // The weapon categories decide which weapon types the character can hold. With this single
        // entry a long sword fits and a bow does not.
        auto* sword = engine::GameObject::Create("SwordMoves")->AddComponent<WeaponOnHandCategory>();
        sword->weaponType = WeaponType::LSWORD;
        m_Char->weaponCategories = {sword};
    }
    // Gives the item a fixed unique id, so the saved text can be compared character by character.
    std::shared_ptr<InvItemData> Owned(InvItemInfo* info, const char* uniqueId) {
        auto item = InvItemData::createItemData(info, 1, 0);
        item->itemUniqueId = uniqueId;
        return item;
    }
    InvItemInfo* m_Blade = nullptr;
    InvItemInfo* m_Helmet = nullptr;
    CharInfo* m_Char = nullptr;
};

TEST_F(CharRecords, SavingKeepsQualityFactionAndEquipment) {
    auto c = CharAttrib::createCharAttrib(m_Char);
    c->charUniqueId = "10001";
    c->level = 15;
    c->exp = 320;
    c->defaultWeaponData->modLevel = 3;
    c->charGemLevel = {0, 5, 0, 0};
    c->superTransformLevel = 1;
    c->charQuality = 3;
    auto helmet = Owned(m_Helmet, "20007");
    std::shared_ptr<InvItemData> replaced;
    ASSERT_EQ(c->equipItem(helmet, -1, replaced, true, false), CharAttrib::HELMET_SLOT);
    const std::string saved = Write(*c);
    // The order is format number 3, definition id, unique id, rarity, level, exp, weapon level,
    // four gem levels, super transform level, quality, faction, then five equipment slots with the
    // helmet at index 1.
    EXPECT_EQ(saved, "{3,1003,10001,2,15,320,3,0,5,0,0,1,3,5,[5,nil,{4010,20007,1,0,0,0,1,0,1,nil},nil,nil,nil]}");
    const auto back = Read(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->charQuality, 3);
    EXPECT_EQ(back->kingdomNameId, 5);
    ASSERT_TRUE(back->equipment[CharAttrib::HELMET_SLOT]);
    EXPECT_EQ(back->equipment[CharAttrib::HELMET_SLOT]->itemUniqueId, engine::Text("20007"));
    EXPECT_EQ(back->equipment[CharAttrib::HELMET_SLOT]->itemInfo.Get(), m_Helmet);
    EXPECT_EQ(back->level, 15);
    EXPECT_EQ(back->exp, 320);
    EXPECT_EQ(back->charGemLevel[1], 5);
    EXPECT_EQ(back->superTransformLevel, 1);
    EXPECT_EQ(back->defaultWeaponData->modLevel, 3);
    // The text has no field for the weapon's quality; it comes back as 1.
    EXPECT_EQ(back->defaultWeaponData->quality, 1);
    // Writing the restored record again must give the same text, which also catches fields the
    // single checks leave out.
    EXPECT_EQ(Write(*back), saved);
    EXPECT_EQ(back->GetBattlePoint(), c->GetBattlePoint());  // the helmet's bonus survives
}

// Formats 1 and 2 begin with their number, while the oldest form begins directly with the
// definition id. Format 2 adds the super transform level. Neither 1 nor 2 holds quality or
// faction, and these read as 0 instead of being taken from the definition.
TEST_F(CharRecords, OlderFormsStillRead) {
    struct Case {
        const char* text;
        int super, quality, faction;
        bool helmet;
    };
    const Case cases[] = {
        {"{1,1003,10001,2,15,320,3,0,5,0,0}", 0, 0, 0, false},
        {"{2,1003,10001,2,15,320,3,0,5,0,0,1}", 1, 0, 0, false},
        {"{1003,10002,4,2,3,15,320,2,99,3,{1,2,3,4},nil,[5,nil,{4010,20007,1,0,0,0,1,0,1,nil},nil,nil,nil]}", 0, 3, 4, true},
        {"{1003,10002,4,2,3,15,320,2,99,3,nil,nil,nil}", 0, 3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Read(c.text);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->charInfo.Get(), m_Char);
        EXPECT_EQ(r->level, 15);
        EXPECT_EQ(r->superTransformLevel, c.super);
        EXPECT_EQ(r->charQuality, c.quality);
        EXPECT_EQ(r->kingdomNameId, c.faction);
        EXPECT_EQ(bool(r->equipment[CharAttrib::HELMET_SLOT]), c.helmet);
        // Both attribute objects must exist even where the text has nil or no field for them.
        ASSERT_TRUE(r->addUnitAttrib && r->addCharPrimaryAttrib);
        EXPECT_EQ(r->defaultWeaponData->modLevel, 3);
    }
    const auto legacy = Read(cases[2].text);
    // The fourth number of the group {1,2,3,4}. The weapon's quality of 2 is stored in this form
    // too, unlike in format 3.
    EXPECT_EQ(legacy->addCharPrimaryAttrib->lead, 4);
    EXPECT_EQ(legacy->defaultWeaponData->quality, 2);
    // An unknown definition must throw in both layouts, and the message must name the id.
    for (const char* text : {"{2,1999,10001,2,15,320,3,0,5,0,0,1}", "{1999,10002,4,2,3,15,320,2,99,3,nil,nil,nil}"}) {
        SCOPED_TRACE(text);
        try {
            Read(text);
            // Reached only when no exception was thrown, which would otherwise let the test pass
            // unnoticed.
            ADD_FAILURE() << "read without error";
        } catch (const SerializationException& e) {
            EXPECT_NE(std::string(e.what()).find("charInfo 1999 not found"), std::string::npos) << e.what();
        }
    }
}

// Changes each part of the copy and checks that the original keeps its value. Gem levels, added
// attributes and the default weapon are separate objects; of the equipment only the slots are
// separate.
TEST_F(CharRecords, AClonesArraysAndAttributesAreItsOwn) {
    auto c = CharAttrib::createCharAttrib(m_Char);
    auto helmet = Owned(m_Helmet, "20007");
    c->equipment[CharAttrib::HELMET_SLOT] = helmet;
    c->charGemLevel[0] = 4;
    c->addUnitAttrib->hpMax = 10;
    c->addCharPrimaryAttrib->str = 2;
    // Fills the skill cache before cloning; without this the last check would hold even if the
    // cache were copied.
    c->usableSkills();
    auto copy = c->Clone();
    copy->charGemLevel[0] = 9;
    // Empties the copy's slot only. The helmet itself is shared, so changing the item through the
    // copy would also change it for the original.
    copy->equipment[CharAttrib::HELMET_SLOT].reset();
    copy->addUnitAttrib->hpMax = 99;
    copy->addCharPrimaryAttrib->str = 7;
    copy->defaultWeaponData->modLevel = 8;
    copy->level = 30;
    EXPECT_EQ(c->charGemLevel[0], 4);
    EXPECT_EQ(c->equipment[CharAttrib::HELMET_SLOT], helmet);
    EXPECT_EQ(c->addUnitAttrib->hpMax, 10);
    EXPECT_EQ(c->addCharPrimaryAttrib->str, 2);
    EXPECT_EQ(c->defaultWeaponData->modLevel, 1);
    EXPECT_EQ(c->Clone()->equipment[CharAttrib::HELMET_SLOT], helmet);  // slot items stay the owned records
    EXPECT_FALSE(copy->cachedUsableSkills);                             // builds its own list
}

// A gain moves up through as many levels as it pays for, and the level stops at the last index of
// the table, where exp is set to EXP_MAX.
TEST_F(CharRecords, ExperienceStopsAtTheEndOfTheTableInForce) {
    // The whole table, as an online build keeps it: the fixture's profile
    // started offline, which cuts it.
    CharAttrib::expTable.Reset();
    auto c = CharAttrib::createCharAttrib(m_Char);
    c->level = 0;
    // Level 1 costs 100 and level 2 costs 150, which leaves 10 at level 3.
    EXPECT_TRUE(c->gainExp(100 + 150 + 10));  // level 0 counts from 1: two levels
    EXPECT_EQ(c->level, 3);
    EXPECT_EQ(c->exp, 10);
    // The return value tells whether a level was gained, not whether exp was added.
    EXPECT_FALSE(c->gainExp(1));
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(98), 34200);
    // Outside the table, on either side, the requirement is EXP_MAX, so such a level cannot be
    // passed by accident.
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(99), CharAttrib::EXP_MAX);
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(-1), CharAttrib::EXP_MAX);
    c->gainExp(50000000);
    EXPECT_EQ(c->level, 98);
    EXPECT_EQ(c->exp, CharAttrib::EXP_MAX);

    // With 61 entries the last index is 60, so 60 becomes the highest level. The cut applies to
    // the shared table and not just to this test's characters.
    CharAttrib::expTable->resize(61);  // offline start-up cuts the table
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(60), 17000);
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(61), CharAttrib::EXP_MAX);
    EXPECT_EQ(CharAttrib::GetLevelUpRequireExp(80), CharAttrib::EXP_MAX);
    auto d = CharAttrib::createCharAttrib(m_Char);
    EXPECT_TRUE(d->gainExp(50000000));
    EXPECT_EQ(d->level, 60);
    EXPECT_EQ(d->exp, CharAttrib::EXP_MAX);
}

TEST_F(CharRecords, EveryLevelAPlayerCanHoldNeedsExperience) {
    // Counting up toward a level divides by what it needs (the battle's win
    // screen does). Entry 0 stands for level 0, which no one holds: levels
    // start at 1 and every gain lifts a level 0 to 1.
    CharAttrib::expTable.Reset();
    const std::vector<int32_t>& table = *CharAttrib::expTable;
    // Without this the loop could run over a shortened table and still pass.
    ASSERT_GT(table.size(), 61u);  // the whole table, beyond the offline cut
    for (size_t level = 1; level < table.size(); ++level) EXPECT_GT(table[level], 0) << "level " << level;
}

TEST_F(CharRecords, CostAndGemTables) {
    EXPECT_EQ(CharAttrib::GetLevelUpCashCost(79), 100000);
    // Levels from 80 on have no price and give 0, which here marks the end of the table.
    EXPECT_EQ(CharAttrib::GetLevelUpCashCost(80), 0);
    EXPECT_EQ(CharAttrib::GetLevelUpCashCost(81), 0);
    EXPECT_EQ(CharAttrib::GetLevelUpCrystalCost(4), 5);
    EXPECT_EQ(CharAttrib::GetLevelUpCrystalCost(79), 0);
    // Defence and MP gems share the same values at each level from 0 to 60, so a change to one
    // table has to be made in the other.
    for (int level = 0; level <= 60; ++level)
        EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_DEF, level), CharAttrib::GetGemAbilityNum(Gem::GEM_MP, level));
    EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_HP, 60), 3030);
    EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_MP, 60), 915);
    EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_ATK, 60), 1815);
    EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_HP, 61), 0);
    // GEM_COUNT is the number of gem types and not a gem; it must give 0 instead of reading past
    // the tables.
    EXPECT_EQ(CharAttrib::GetGemAbilityNum(Gem::GEM_COUNT, 5), 0);
    // 5 x 3 x 3.
    EXPECT_EQ(CharAttrib::GetQualityUpCrystalCost(3), 45);
    // The argument is the current super transform level, so 2 asks for the third and last step.
    EXPECT_EQ(CharAttrib::GetSuperTransformUpLevelReq(2), 50);
    // Twice the level being reached: 2 x (4 + 1).
    EXPECT_EQ(CharAttrib::GetGemUpItemCost(4), 10);
}

// equipItem() returns the slot used or -1, and hands back the displaced item. Slot -1 lets it
// choose by the item's kind.
TEST_F(CharRecords, EquippingPicksSlotsAndRefusesWhatDoesNotFit) {
    auto c = CharAttrib::createCharAttrib(m_Char);
    auto first = Owned(m_Helmet, "20001"), second = Owned(m_Helmet, "20002");
    std::shared_ptr<InvItemData> replaced;
    EXPECT_EQ(c->equipItem(first, -1, replaced, true, false), 1);
    EXPECT_EQ(replaced, nullptr);
    // The fourth argument false makes this a trial: it names the slot and the item that would be
    // replaced, but leaves the helmet in place.
    EXPECT_EQ(c->equipItem(second, -1, replaced, false, false), 1);
    EXPECT_EQ(replaced, first);
    EXPECT_EQ(c->equipment[1], first);  // a test changes nothing

    InvItemInfo* bow = Item(4002, InvItemClass::EQUIP, InvItemSubClass::WEAPON);
    bow->weaponType = WeaponType::BOW;
    InvItemInfo* reserved = Item(4011, InvItemClass::EQUIP, InvItemSubClass::HELMET);
    reserved->limitEquipToCharInfoId = 1004;
    InvItemInfo* heavy = Item(4012, InvItemClass::EQUIP, InvItemSubClass::HELMET);
    heavy->minLevel = 20;
    InvItemInfo* food = Item(4300, InvItemClass::FOOD, InvItemSubClass::FOOD_HP);
    // Three separate reasons to refuse: a weapon type without a category, an item reserved for
    // character 1004, and an item that is not equipment. Naming a slot outright must not get past
    // them.
    for (InvItemInfo* info : {bow, reserved, food}) {
        SCOPED_TRACE(info->itemId);
        auto item = Owned(info, "20003");
        // The last argument lifts the level requirement, so level cannot be the cause of these
        // refusals.
        EXPECT_EQ(c->equipItem(item, -1, replaced, true, true), -1);
        EXPECT_EQ(c->equipItem(item, CharAttrib::WEAPON_SLOT, replaced, true, true), -1);
        EXPECT_EQ(c->equipItem(item, CharAttrib::HELMET_SLOT, replaced, true, true), -1);
    }
    auto heavyItem = InvItemData::createItemData(heavy, 1, 0);
    // The helmet needs level 20 and the character has level 1; only the flag makes it fit.
    EXPECT_FALSE(c->canEquipItem(heavyItem, false));
    EXPECT_TRUE(c->canEquipItem(heavyItem, true));
    // Slot 7 is beyond the five slots and is refused, although the item itself would fit.
    EXPECT_EQ(c->equipItem(first, 7, replaced, true, false), -1);
    EXPECT_EQ(c->unequipItem(first), 1);
    EXPECT_TRUE(c->isEmptyEquipment());
}

TEST_F(CharRecords, CurrentAttributesCombineDefinitionGemsEquipmentAndSupporter) {
    m_Char->initUnitAttrib.hpMax = 1000;
    m_Char->initUnitAttrib.phyAtk = 100;
    m_Char->initUnitAttrib.phyDef = 50;
    // Growth is counted in tenths per level: 20 x 10 levels / 10 = 20. Attack is then (100 + 20) x
    // 110 / 100 = 132.
    m_Char->incUnitAttrib.phyAtk = 20;
    auto c = CharAttrib::createCharAttrib(m_Char);
    c->level = 11;  // 10 levels: +20 attack before rarity 2's x110
    c->charGemLevel = {1, 2, 0, 0};
    c->equipment[CharAttrib::HELMET_SLOT] = Owned(m_Helmet, "20001");  // +110 HP at rarity 2
    UnitAttrib cur;
    c->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    // The base 1000 x 110 / 100, then 21 from the level 1 gem, then the helmet's 100 x 110 / 100.
    // Gem values are added after the rarity factor, not multiplied by it.
    EXPECT_EQ(cur.hpMax, 1100 + 21 + 110);
    EXPECT_EQ(cur.phyAtk, 132 + 31);
    EXPECT_EQ(cur.phyDef, 55);
    std::vector<UnitAttribModifierInfo> king{{E::PHY_ATK_ADD, 500}};
    UnitAttrib withKing;
    c->calcCurAttrib(withKing, nullptr, &king, nullptr);
    EXPECT_EQ(withKing, cur);  // king modifiers and team take no part
    UnitAttrib powered;
    // 203.75 + 184.65 + 68.75 = 457.15, cut to 457. The weights are floats, so the expected value
    // repeats the expression instead of a rounded number.
    EXPECT_EQ(c->calcPower(powered, nullptr, nullptr, nullptr), int32_t(163 * 1.25f + 1231 * 0.15f + 55 * 1.25f));
    EXPECT_EQ(c->GetBattlePoint(), cur.GetTotalBattlePoint());

    // The unlocked effect adds 5 percent attack only where the definition allows one.
    m_Inv->addUnlockedEffect(1003);
    c->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    // Unlocked in the profile but not allowed by the definition, so attack is unchanged.
    EXPECT_EQ(cur.phyAtk, 163);
    m_Char->canUnlockEffect = true;
    c->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    // 163 x 105 / 100 is 171 in integer arithmetic, so the 5 percent applies to the sum with gems
    // included.
    EXPECT_EQ(cur.phyAtk, 163 * 105 / 100);

    // A supporter adds its primary gain (for primary-attribute characters) and its modifiers.
    SupporterInfo* info = Supporter(3001);
    info->normalAbility.unitAttribModifiers = {{E::PHY_DEF_ADD, 5}};
    auto s = SupporterAttrib::createSupporterAttrib(info, 0);
    c->calcCurAttrib(cur, s.get(), nullptr, nullptr);
    // The earlier 55 plus the supporter's 5, added after the rarity factor.
    EXPECT_EQ(cur.phyDef, 60);
}

// A friend's character arrives with any level and weapon level: the level
// products saturate at the 32-bit range, in-range values stay as they were.
TEST_F(CharRecords, HugeLevelsSaturateTheAttributesAndTheBattlePoint) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    m_Char->initCharPrimaryAttrib.str = 5;
    m_Char->incCharPrimaryAttribArray.str = 3;
    // Large enough that the product with a huge level passes 32 bits many times over, not just
    // once.
    m_Char->incCharPrimaryAttribArray.vit = 1000;
    m_Char->initUnitAttrib.hpMax = 1000;
    m_Char->incUnitAttrib.hpMax = 1000;
    m_Char->incUnitAttrib.phyAtk = 1000;
    m_Blade->incUnitAttrib.phyAtk = 1000;
    struct Case {
        const char* name;
        bool primary;
        int32_t level, weaponLevel;
        int32_t wantStr, wantVit;
    };
    // At level 11, ten levels of growth give 5 + 3 x 10 and 10 x 1000. At two billion, 3 x
    // 2,000,000,000 no longer fits and must stop at the maximum. The lowest level gives no growth
    // instead of a negative one.
    const Case cases[] = {
        {"level in range", true, 11, 1, 5 + 30, 10 * 1000},
        {"level past 32-bit products", true, 2'000'000'000, 1, kMax, kMax},
        {"lowest level", true, std::numeric_limits<int32_t>::min(), 1, 5, 0},
        {"unit attributes at a huge level", false, 2'000'000'000, 1, kMax, kMax},
        {"huge weapon level", false, 11, 2'000'000'000, 5 + 30, 10 * 1000},
        {"lowest weapon level", false, 11, std::numeric_limits<int32_t>::min(), 5 + 30, 10 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes only how the battle point is built; calcPrimaryAttrib() gives the same values
        // either way.
        m_Char->useCharPrimaryAttrib = c.primary;
        auto ch = CharAttrib::createCharAttrib(m_Char);
        ch->level = c.level;
        ch->defaultWeaponData->modLevel = c.weaponLevel;
        CharPrimaryAttrib p;
        ch->calcPrimaryAttrib(p);
        EXPECT_EQ(p.str, c.wantStr);
        EXPECT_EQ(p.vit, c.wantVit);
        const int32_t point = ch->GetBattlePoint();
        // A product that wrapped around could turn up as a negative total.
        EXPECT_GE(point, 0);
        // Not being negative is too weak for the huge levels: a wrapped sum could be small and
        // positive, so the total must also stay large.
        if (c.level == 2'000'000'000 || c.weaponLevel == 2'000'000'000) EXPECT_GT(point, 1'000'000'000);
    }
}

TEST_F(CharRecords, SoldierSetFollowsPrimaryAttributesRarityAndSupporterGain) {
    m_Char->initCharPrimaryAttrib.str = 5;
    m_Char->initCharPrimaryAttrib.vit = 20;
    m_Char->initCharPrimaryAttrib.dex = 8;
    m_Char->initCharPrimaryAttrib.lead = 10;
    auto c = CharAttrib::createCharAttrib(m_Char);
    // Stops the test early if the factor changes, since the figures below are all worked out with
    // 110.
    ASSERT_EQ(UnitAttrib::RareMulti(c->charRare), 110);
    SoldierAttrib s;
    c->calcBaseSoldierAttrib(s, nullptr);
    EXPECT_EQ(s.spMax, 1770);       // (500 + 200) x 110 / 100 + 1000
    // 5 x 4 + 8 x 2 + 10 x 10 = 136 from strength, dexterity and lead; 149.6 is cut to 149. The
    // division comes last, so rounding happens once.
    EXPECT_EQ(s.phyAtkLow, 149);    // 136 x 110 / 100
    EXPECT_EQ(s.phyAtkHigh, 149);
    EXPECT_EQ(s.phyDef, 77);        // 70 x 110 / 100
    EXPECT_EQ(s.critical, 2);       // (8 x 110 x 25 / 100) / (1 + 100)
    EXPECT_EQ(s.orderSpeed, 117);   // 8 x 110 x 2 / 100 + 100
    // A supporter's gain adds to each primary attribute before the formulas.
    CharPrimaryAttrib gain;
    // Only lead and dexterity rise, to 12 and 12. In the attack sum their parts grow from 100 to
    // 120 and from 16 to 24, while strength still gives 20.
    gain.lead = 2;
    gain.dex = 4;
    c->calcBaseSoldierAttrib(s, &gain);
    EXPECT_EQ(s.spMax, 1880);       // (600 + 200) x 110 / 100 + 1000
    EXPECT_EQ(s.phyAtkLow, 180);    // (20 + 24 + 120) x 110 / 100
    EXPECT_EQ(s.phyDef, 83);        // 76 x 110 / 100
    EXPECT_EQ(s.critical, 3);       // (12 x 110 x 25 / 100) / 101
    EXPECT_EQ(s.orderSpeed, 126);   // 12 x 110 x 2 / 100 + 100
}

TEST_F(CharRecords, SkillsFollowTheLevelAndWeaponTypeFallsBack) {
    auto* skill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
    skill->levelInfoArray.resize(3);
    auto* pattern = engine::GameObject::Create("Learn")->AddComponent<LearnSkillPatternInfo>();
    // The first skill level comes at character level 5 and each further one 5 levels later: 5, 10,
    // 15.
    pattern->reqCharLevel = 5;
    pattern->extendLevelForm = ExtendLevelEnum::CHAR_LEVEL_INTERVAL;
    pattern->incReqCharLevel = 5;
    // Two skills but one pattern. Patterns belong to skills by index, so the second skill stays at
    // level 0.
    m_Char->skillAttacks = {skill, skill};
    m_Char->learnSkillPatterns = {pattern};
    auto c = CharAttrib::createCharAttrib(m_Char);
    c->level = 4;
    ASSERT_EQ(c->usableSkills().size(), 2u);
    EXPECT_EQ(c->getSkilllevel(0, nullptr), 0);
    c->level = 12;
    // Level 12 has passed 5 and 10 but not 15.
    EXPECT_EQ(c->getSkilllevel(0, nullptr), 2);
    EXPECT_EQ(c->getSkilllevel(1, nullptr), 0);  // no pattern
    // An index beyond the skill list gives 0 instead of failing.
    EXPECT_EQ(c->getSkilllevel(5, nullptr), 0);
    // Compared by content, so the usable list may hold its own objects instead of the definition's
    // pointer.
    EXPECT_TRUE(skill->EqualSkillInfo(*c->usableSkills()[0]));

    EXPECT_EQ(c->getCurWeaponType(), WeaponType::LSWORD);
    m_Char->defaultWeaponInfo = nullptr;
    // The type follows the definition at the time of the call; the weapon record made earlier does
    // not keep it at LSWORD.
    EXPECT_EQ(c->getCurWeaponType(), WeaponType::NONE);
}

}  // namespace
}  // namespace profile_test
