/*
 * Exercises the wrapper that lets an item, a character or a supporter be shown through one set of
 * getters. A test builds a definition in the profile's tables, makes a record from it, puts the
 * record into a wrapper and then checks the getters, the upgrade and embed checks, the sort orders
 * or the attribute lines. Passing nullptr as the text table makes texts appear in their missing
 * form. The last test covers packages, which build such wrappers from prepared settings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/text/LanguageString.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/display/ItemCharSupporterInfo.h"
#include "profile/display/ItemCharSupporterPackage.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using E = UnitAttribModifierEnum;
using Info = ItemCharSupporterInfo;

class DisplayWrapper : public ProfileFixture {
protected:
    // Wraps one piece of the item. The mod level is set on the record after creation, because
    // createItemData takes only quantity and quality.
    std::shared_ptr<Info> OfItem(InvItemInfo* info, int modLevel = 1, int quality = 0) {
        auto item = InvItemData::createItemData(info, 1, quality);
        item->modLevel = modLevel;
        auto w = std::make_shared<Info>();
        w->setItemData(item);
        return w;
    }
    // Level and quality are written after creation so that they replace what the definition
    // supplied.
    std::shared_ptr<Info> OfChar(CharInfo* info, int level, int quality = 0) {
        auto c = CharAttrib::createCharAttrib(info);
        c->level = level;
        c->charQuality = quality;
        auto w = std::make_shared<Info>();
        w->setCharAttrib(c);
        return w;
    }
    // A text table whose groups 0..2 (Attribute, Rare, Modifier) hold the given lines.
    LanguageString* Table(const std::string& text) {
        auto* table = engine::GameObject::Create("Texts")->AddComponent<LanguageString>();
        m_Lang.LoadFileText(text);
        table->AddLangContent(&m_Lang);
        return table;
    }
    // Kept in the fixture because the table is given its address. It has to outlive the table's
    // use, and TearDown ends the engine before this member is destroyed.
    LangStringContent m_Lang;
};

TEST_F(DisplayWrapper, TheFirstFlagDecidesExceptForTheFaction) {
    InvItemInfo* sword = Item(4001);
    sword->rare = 3;
    CharInfo* hero = Char(1002);
    hero->kingdomNameId = 6;
    auto w = OfItem(sword, 4);
    auto c = CharAttrib::createCharAttrib(hero);
    // Adding the character does not remove the item, so the wrapper now holds both. Id, type,
    // rarity and level still come from the item, while the faction is the character's 6.
    w->setCharAttrib(c);
    EXPECT_EQ(w->getId(), 4001);
    EXPECT_EQ(w->getType(), 0);
    EXPECT_EQ(w->getRare(), 3);
    EXPECT_EQ(w->getLevel(), 5);  // equipment: mod level + 1
    EXPECT_EQ(w->getKingdomNameId(), 6);
    // Food has no mod level to show, so it gives 0 where equipment would add 1.
    EXPECT_EQ(OfItem(Item(4300, InvItemClass::FOOD, InvItemSubClass::FOOD_HP))->getLevel(), 0);
    InvItemInfo* gem = Item(4101, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM);
    gem->maxQuality = 9;
    // The limit reported for a gem is 4 even though its definition says 9.
    EXPECT_EQ(OfItem(gem)->getMaxQuality(), 4);
    w->reset();
    EXPECT_TRUE(w->isEmpty());
    EXPECT_EQ(w->getId(), 0);
    EXPECT_FALSE(Info::canDisplayPopupCard(w.get()));
    std::string label;
    int32_t value = -1;
    // An empty wrapper still succeeds here and writes 0 over the -1, so a caller always gets a
    // defined number.
    EXPECT_TRUE(w->getLevelOrQuantity(nullptr, label, value));
    EXPECT_EQ(value, 0);
}

TEST_F(DisplayWrapper, ChecksAndMessages) {
    InvItemInfo* sword = Item(4001);
    sword->maxQuality = 2;
    InvItemInfo* gem = Item(4101, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM);
    gem->applyItemSubClassMin = InvItemSubClass::WEAPON;
    auto* gems = engine::GameObject::Create("Gems")->AddComponent<SlotItemCompoundInfoRes>();
    gems->_slotItemCompoundInfoArray = {{4101, 4102, 3, 0, 0}};
    // Gem upgrades are decided by the profile's compound table, so it must be attached before
    // canUpQuality is asked. Equipment is judged by its own maxQuality instead: with a limit of 2,
    // quality 1 can rise and quality 2 cannot.
    m_Inv->slotItemCompoundInfoRes = gems;
    EXPECT_TRUE(Info::canUpQuality(*OfItem(gem)));
    EXPECT_TRUE(Info::canUpQuality(*OfItem(sword, 1, 1)));
    EXPECT_FALSE(Info::canUpQuality(*OfItem(sword, 1, 2)));
    EXPECT_FALSE(Info::canUpQuality(*OfItem(Item(4200, InvItemClass::MATERIAL, InvItemSubClass::MATERIAL_CHAR))));
    EXPECT_TRUE(Info::canXiangQian(OfItem(sword).get()));
    EXPECT_FALSE(Info::canXiangQian(nullptr));
    // The gem names WEAPON as the kind it applies to, so a weapon accepts it and a helmet does
    // not.
    EXPECT_TRUE(Info::canEmbed(OfItem(gem).get(), InvItemSubClass::WEAPON));
    EXPECT_FALSE(Info::canEmbed(OfItem(gem).get(), InvItemSubClass::HELMET));

    SupporterInfo* pal = Supporter(3001);
    pal->charUniqueNameId = 12;
    auto s = std::make_shared<Info>();
    s->setSupporterAttrib(SupporterAttrib::createSupporterAttrib(pal, 0));
    const std::string popup = TextResLang::MissingText(TextResGroupEnum::Popup, 0);  // "TEXT_Popup_0": no items
    EXPECT_EQ(Info::MakeAddItemCharSupporterString(s.get()), popup);
    EXPECT_EQ(Info::MakeAddItemCharSupporterString(std::make_shared<Info>().get()), "");
    // No character is defined for 1999, and "token" is not a known type. Both give an empty string
    // instead of a message with a gap in it.
    EXPECT_EQ(Info::MakeAddItemCharSupporterString("char", 1999, 0, 1), "");
    EXPECT_EQ(Info::MakeAddItemCharSupporterString("token", 0, 0, 1), "");
}

TEST_F(DisplayWrapper, ComparersEndOnAscendingId) {
    CharInfo* a = Char(1003);
    CharInfo* b = Char(1001);
    CharInfo* c = Char(1002);
    std::vector<std::shared_ptr<Info>> list = {OfChar(a, 10, 1), OfChar(b, 10, 1), OfChar(c, 20, 0)};
    Info::Sort(list, Info::LevelDecendingComparer);
    EXPECT_EQ(list[0]->getId(), 1002);
    EXPECT_EQ(list[1]->getId(), 1001);  // equal level and quality: ascending id
    EXPECT_EQ(list[2]->getId(), 1003);
    // Only the level turns round. The tie between 1001 and 1003 is still settled by ascending id,
    // so the whole order is 1001, 1003, 1002 and not the reverse of the one above.
    Info::Sort(list, Info::LevelAscendingComparer);
    EXPECT_EQ(list[0]->getId(), 1001);
    EXPECT_EQ(list[2]->getId(), 1002);

    auto plain = OfChar(a, 1);
    auto off = std::make_shared<EquipedItemCharSupporterInfo>();
    off->setCharAttrib(CharAttrib::createCharAttrib(c));
    auto on = std::make_shared<EquipedItemCharSupporterInfo>();
    on->setCharAttrib(CharAttrib::createCharAttrib(a));
    on->_equiped = true;
    // There are three ranks: a wrapper marked as equipped, one that has the mark but not set, and
    // a plain wrapper that has no such mark.
    std::vector<std::shared_ptr<Info>> marks = {plain, off, on};
    Info::Sort(marks, Info::EquipedComparer);
    EXPECT_EQ(marks[0], on);
    EXPECT_EQ(marks[1], off);
    EXPECT_EQ(marks[2], plain);

    InvItemInfo* bow = Item(4002);
    bow->weaponType = WeaponType::BOW;
    InvItemInfo* blade = Item(4003);
    blade->weaponType = WeaponType::LSWORD;
    InvItemInfo* helmet = Item(4004, InvItemClass::EQUIP, InvItemSubClass::HELMET);
    auto pal = std::make_shared<Info>();
    pal->setSupporterAttrib(SupporterAttrib::createSupporterAttrib(Supporter(3001), 0));
    // The expected order is weapons, other equipment, characters, supporters. The blade 4003 comes
    // before the bow 4002 despite its higher id, so the weapon type is compared before the id.
    std::vector<std::shared_ptr<Info>> kinds = {pal, OfItem(helmet), OfChar(b, 1), OfItem(bow), OfItem(blade)};
    Info::Sort(kinds, Info::TypeComparer);
    const int32_t order[] = {4003, 4002, 4004, 1001, 3001};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(kinds[i]->getId(), order[i]) << i;

    InvItemInfo* food = Item(4300, InvItemClass::FOOD, InvItemSubClass::FOOD_HP);
    food->rare = 9;  // shown neither by quality nor rarity: only the id orders it
    std::vector<std::shared_ptr<Info>> rares = {OfItem(food), OfChar(a, 1), OfItem(bow)};
    // The rarity is changed on the record and not on the definition. At 5 it must beat the food's
    // 9, which does not take part.
    rares[1]->CharAttrib()->charRare = 5;
    Info::Sort(rares, Info::RareDecendingComparer);
    EXPECT_EQ(rares[0]->getId(), 1003);
}

TEST_F(DisplayWrapper, AttributeLinesOfEquipmentFoodAndCharacters) {
    InvItemInfo* sword = Item(4001);
    sword->minLevel = 5;
    sword->unitAttribModifiers = {{E::PHY_ATK_ADD_HIGH, 4}, {E::CRITICAL_GAIN, 3}, {E::PHY_ATK_ADD_LOW, 2},
                                  {E::MP_MAX_ADD, -5}};
    sword->initUnitAttrib.phyAtk = 20;
    auto w = OfItem(sword);
    std::string title, text;
    int32_t value = 0;
    int flag = -1;
    ASSERT_TRUE(w->getAttr(nullptr, 0, false, title, text, value, flag));
    EXPECT_EQ(value, 5);  // the level requirement
    ASSERT_TRUE(w->getAttr(nullptr, 1, true, title, text, value, flag));
    // The adds 2 and 4 are halved to 1 and 2, and the initial attack of 20 to 10. Low is then 1 +
    // 10 = 11 and high 10 + 2 = 12, and their average is 23 / 2 = 11 in whole numbers.
    EXPECT_EQ(text, std::to_string((1 + 2 * 10 + 2) / 2));  // rarity 0: half of every add
    EXPECT_EQ(flag, 2);
    ASSERT_TRUE(w->getAttr(nullptr, 2, false, title, text, value, flag));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(flag, 1);  // a GAIN slot shows as percent
    EXPECT_FALSE(w->getAttr(nullptr, 3, false, title, text, value, flag));  // a second attack modifier: no line
    // The negative add gives no line either. Such slots keep their index, so a line that fails
    // does not shift the ones after it.
    EXPECT_FALSE(w->getAttr(nullptr, 4, false, title, text, value, flag));
    // Both strings were in use for earlier lines; a call that returns false must leave them empty
    // so that no old text is shown.
    EXPECT_TRUE(title.empty() && text.empty());

    InvItemInfo* food = Item(4300, InvItemClass::FOOD, InvItemSubClass::FOOD_HP);
    // Two effects with two values set in each give four lines, so the index counts lines across
    // the effects and not the effects themselves.
    food->immediateEffects = {{100, 0, 0, 20, false, 0}, {0, 0, 0, 0, true, -2}};
    auto f = OfItem(food);
    const int ids[] = {95, 103, 97, 99};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f->getAttr(nullptr, i, false, title, text, value, flag)) << i;
        EXPECT_EQ(text, TextResLang::MissingText(TextResGroupEnum::Attribute, ids[i])) << i;
        EXPECT_TRUE(title.empty());
    }

    CharInfo* hero = Char(1002);
    hero->initCharPrimaryAttrib.vit = 8;
    auto c = OfChar(hero, 1);
    ASSERT_TRUE(c->getAttr(nullptr, 1, false, title, text, value, flag));
    EXPECT_EQ(value, 8);
    EXPECT_FALSE(c->getAttr(nullptr, 2, false, title, text, value, flag));
}

TEST_F(DisplayWrapper, ASupportersBuffLineSurvivesAMalformedNumberFormat) {
    auto* buff = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
    buff->modifierType = E::HP_MAX_ADD;  // Modifier text 0 holds the number format
    buff->modifierValue = 1234;
    buff->duration = 4.7f;
    auto* skill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
    // One level entry is added so that the skill has data for its first level.
    skill->levelInfoArray.resize(1);
    SkillEvent e;
    e.skillEventType = SkillEventEnum::BUFF_SINGLE;
    e.paraBuffInfo = buff;
    // The line is reached from the supporter through its normal ability, the skill, the skill's
    // event and finally the buff, so each link has to be set.
    skill->events = {e};
    SupporterInfo* pal = Supporter(3001);
    pal->normalAbility.supporterSkills = {skill};
    auto w = std::make_shared<Info>();
    w->setSupporterAttrib(SupporterAttrib::createSupporterAttrib(pal, 0));
    struct Case {
        const char* format;
        const char* shown;
    };
    // The first format groups thousands. The other two cannot be applied, one being an exponent
    // pattern and the other a width far too large for an int, and the value then falls back to
    // plain digits.
    for (const Case& c : {Case{"#,##0", "1,234"}, Case{"0.00E+00", "1234"}, Case{"X99999999999", "1234"}}) {
        SCOPED_TRACE(c.format);
        // Starts from empty content so that the lines of the case before do not mix with the new
        // ones. The table made for that case is not asked again.
        m_Lang = LangStringContent();
        std::string lines = "en\n[Attribute]\n";
        // Texts are found by their position in a group, so 101 filler lines put the duration text
        // at index 101.
        for (int i = 0; i < 102; ++i) lines += (i == 101 ? "{0} s" : "a") + std::string("\n");
        lines += "[Rare]\nr\n[Modifier]\n" + std::string(c.format) + "\n";
        LanguageString* table = Table(lines);
        std::string title, text;
        int32_t value = 0;
        int flag = 0;
        ASSERT_TRUE(w->getAttr(table, 0, false, title, text, value, flag));
        // The duration of 4.7 is cut to 4, not rounded to 5.
        EXPECT_EQ(text, std::string(c.shown) + "\n4 s");
        EXPECT_EQ(flag, 2);
    }
}

TEST_F(DisplayWrapper, PackagesMakeNewRecords) {
    InvItemInfo* blade = Item(4001);
    InvItemInfo* gem = Item(4101, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM);
    auto* weapon = engine::GameObject::Create("WeaponPkg")->AddComponent<InvItemDataPackage>();
    weapon->itemInfo = blade;
    weapon->modLevel = 6;
    weapon->qty = 1;
    // An empty entry still counts as a slot, so this weapon has two slots with one gem in them.
    weapon->embedItemInfo = {gem, nullptr};
    auto* hero = engine::GameObject::Create("HeroPkg")->AddComponent<CharAttribPackage>();
    hero->charInfo = Char(1002);
    hero->level = 33;
    // The weapon is itself a package, so creating the hero also creates the weapon and places it
    // in the weapon slot.
    hero->weaponPackage = weapon;
    const auto shown = hero->create();
    ASSERT_TRUE(shown && shown->CharAttrib());
    EXPECT_EQ(hero->getType(), ItemCharSupporterPackageEnum::CHAR);
    EXPECT_EQ(shown->getLevel(), 33);
    const auto& slot = shown->CharAttrib()->equipment[CharAttrib::WEAPON_SLOT];
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->modLevel, 6);
    EXPECT_EQ(slot->MaxSlot(), 2);
    // A second call must give a different record; sharing one would let a change to one shown
    // character appear in another.
    EXPECT_NE(hero->create()->CharAttrib(), shown->CharAttrib());
    auto* pal = engine::GameObject::Create("PalPkg")->AddComponent<SupporterAttribPackage>();
    pal->supporterInfo = Supporter(3001);
    pal->quality = 2;
    // The same weapon package serves the supporter too, since a package holds settings and not a
    // finished item.
    pal->weaponPackage = weapon;
    const auto s = pal->create();
    EXPECT_EQ(s->getQuality(), 2);
    EXPECT_TRUE((*s->SupporterAttrib()->equipment)[0]);
    // The base package names no kind of record and so creates nothing.
    EXPECT_EQ(engine::GameObject::Create("Base")->AddComponent<ItemCharSupporterPackage>()->create(), nullptr);
}

}  // namespace
}  // namespace profile_test
