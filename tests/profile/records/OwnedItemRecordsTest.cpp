/*
 * Checks how owned items and supporters are saved, read back, equipped and turned into attribute
 * bonuses. The tests register definitions through the fixture, make records from them and compare
 * exact save text, so these strings fix the order and count of the saved values. Reading looks ids
 * up among the same definitions, so a definition must be registered before text that names it is
 * read. Supporter text nests item text, so a change to the item layout changes both.
 */
#include <gtest/gtest.h>

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/InvItemData.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using E = UnitAttribModifierEnum;

std::string Write(const ISaveSerializable& record) {
    SaveSerializer w;
    w.writeClassObject(record);
    return w.ToString();
}

class OwnedItems : public ProfileFixture {};

TEST_F(OwnedItems, ItemRecordsWriteAndReadTheirSlots) {
    InvItemInfo* sword = Item(4021);
    InvItemInfo* gem = Item(4101, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM);
    gem->maxQuality = 4;
    auto item = InvItemData::createItemData(sword, 1, 2);
    item->itemUniqueId = "20005";
    item->minLevel = 10;
    item->rare = 3;
    item->newFlag = false;
    item->modLevel = 7;
    item->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>(
        std::vector<engine::Ref<InvItemInfo>>{gem, nullptr});
    // The slot list is written as its length and then one definition id per slot, with 0 for an
    // empty one, so gem and null give [2,4101,0]. The cleared newFlag is the seventh value.
    EXPECT_EQ(Write(*item), "{4021,20005,1,2,10,3,0,0,7,[2,4101,0]}");
    SaveDeserializer r(Write(*item));
    const auto back = r.readClassObject(InvItemData::LoadSaveStringA);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->itemInfo.Get(), sword);
    EXPECT_EQ(back->itemUniqueId, engine::Text("20005"));
    ASSERT_EQ(back->MaxSlot(), 2);
    EXPECT_EQ((*back->slotItemInfos)[0].Get(), gem);
    EXPECT_FALSE((*back->slotItemInfos)[1]);
    EXPECT_EQ(back->getAvailableSlot(), 1);
    EXPECT_EQ(back->GetName(), sword->GetName());

    struct Case {
        const char* text;
        bool hasSlots;
        int slots;
    };
    // nil leaves the slot list null, while [0] makes an empty list. Both count as zero slots, but
    // they must stay distinct in memory because writing the record back has to give the same text.
    for (const Case& c : {Case{"{4021,1,1,0,0,0,1,0,1,nil}", false, 0}, Case{"{4021,1,1,0,0,0,1,0,1,[0]}", true, 0}}) {
        SCOPED_TRACE(c.text);
        const auto read = SaveDeserializer(c.text).readClassObject(InvItemData::LoadSaveStringA);
        EXPECT_EQ(bool(read->slotItemInfos), c.hasSlots);
        EXPECT_EQ(read->MaxSlot(), c.slots);
        EXPECT_EQ(read->getAvailableSlot(), -1);
        EXPECT_EQ(Write(*read), c.text);
    }
    // A made gem takes its definition's highest quality.
    EXPECT_EQ(InvItemData::createItemData(gem, 3, 0)->quality, 4);
}

TEST_F(OwnedItems, ReadersNameTheMissingDefinition) {
    Item(4021);
    Supporter(3001);
    struct Case {
        const char* text;
        bool supporter;
        const char* message;
    };
    // Slot value 0 means empty and is passed over, so [3,0,4777,4778] stops at 4777, the first
    // unknown id. When the item and its slot are both unknown, the item's own id is the one
    // reported. In the last row the nested item's error comes out of the supporter reader with its
    // message kept.
    const Case cases[] = {
        {"{4999,1,1,0,0,0,1,0,1,nil}", false, "InvItemInfo 4999 not found"},
        {"{4021,1,1,0,0,0,1,0,1,[3,0,4777,4778]}", false, "slot ItemInfo 4777 not found"},
        {"{4999,1,1,0,0,0,1,0,1,[1,4777]}", false, "InvItemInfo 4999 not found"},
        {"{3999,30001,2,1,nil}", true, "supporterInfo 3999 not found"},
        {"{3001,30001,2,1,[1,{4999,1,1,0,0,0,1,0,1,nil}]}", true, "InvItemInfo 4999 not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SaveDeserializer r(c.text);
            if (c.supporter)
                r.readClassObject(SupporterAttrib::LoadSaveStringA);
            else
                r.readClassObject(InvItemData::LoadSaveStringA);
            ADD_FAILURE() << "read without error";
        } catch (const SerializationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    auto item = InvItemData::createItemData(m_Inv->invItemInfoRes->getItemInfo(4021), 1, 0);
    item->itemUniqueId = "20x";
    EXPECT_THROW(Write(*item), FormatException);  // an id that is no 64-bit number ends the save
}

TEST_F(OwnedItems, ItemModifiersScaleBaseAttributesByTheWearersRarity) {
    InvItemInfo* armour = Item(4030, InvItemClass::EQUIP, InvItemSubClass::BODY_ARMOR);
    armour->initUnitAttrib.hpMax = 100;
    armour->initUnitAttrib.phyDef = 21;
    armour->incUnitAttrib.phyDef = 15;
    // PHY_ATK_ADD_LOW is listed twice and the entries add up: 3 + 2 = 5, and 5 x 150 / 100 = 7.5
    // is cut to 7.
    armour->unitAttribModifiers = {{E::HP_MAX_ADD, 500}, {E::CRITICAL_ADD, 7}, {E::PHY_ATK_ADD_LOW, 3},
                                   {E::PHY_ATK_ADD_LOW, 2}, {E::MP_ABSORB_ADD, 10}};
    InvItemInfo* gem = Item(4101, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM);
    gem->unitAttribModifiers = {{E::HP_MAX_ADD, 40}};
    auto item = InvItemData::createItemData(armour, 1, 0);
    item->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>(std::vector<engine::Ref<InvItemInfo>>{gem});
    ModifierVector v{};
    // The last argument decides whether slot items count. The gem is already in place, but with
    // false its 40 stays out and HP_MAX_ADD is 100 x 150 / 100.
    item->postToModifierVector(v, 5, false);  // rarity 5: x150; mod level 1
    EXPECT_EQ(v[size_t(E::HP_MAX_ADD)], 150);  // the listed HP_MAX_ADD adds nothing
    EXPECT_EQ(v[size_t(E::PHY_DEF_ADD)], 31);  // 21 x 150 / 100
    EXPECT_EQ(v[size_t(E::CRITICAL_ADD)], 7);  // unscaled
    EXPECT_EQ(v[size_t(E::PHY_ATK_ADD_LOW)], 7);
    EXPECT_EQ(v[size_t(E::MP_ABSORB_ADD)], 15);
    v = {};
    item->modLevel = 3;  // 15 x 2 / 10 = 3 more defence before the multiplier
    item->postToModifierVector(v, 1, true);
    // Rarity 1 multiplies by 100, so (21 + 3) x 100 / 100 = 24. The factor 2 behind the 3 is
    // modLevel - 1.
    EXPECT_EQ(v[size_t(E::PHY_DEF_ADD)], 24);
    EXPECT_EQ(v[size_t(E::HP_MAX_ADD)], 140);  // the gem adds unscaled
}

TEST_F(OwnedItems, KingLevelDrivesModQualityAndItsPrice) {
    auto item = InvItemData::createItemData(Item(4021), 1, 0);
    // Quality and price step at different king levels. From level 1 up, the quality in these rows
    // is (king - 1) / 10, while the price already rises on the multiple of ten: level 10 has
    // quality 0 and price 2, level 20 quality 1 and price 8.
    const std::tuple<int, int, int> cases[] = {{0, 0, 0}, {9, 0, 0}, {10, 0, 2}, {11, 1, 2}, {19, 1, 2}, {20, 1, 8}, {21, 2, 8}};
    for (auto [king, quality, price] : cases) {
        // The item is made once and the king level changed afterwards, so both results must be
        // worked out at call time, not stored at creation.
        m_Inv->kingLevel = king;
        EXPECT_EQ(item->modQuality(), quality) << king;
        EXPECT_EQ(item->nextQualityCrystalCost(), price) << king;
    }
    EXPECT_FALSE(item->isQtyItem());
    EXPECT_TRUE(InvItemData::createItemData(Item(4200, InvItemClass::MATERIAL, InvItemSubClass::MATERIAL_CHAR), 5, 0)->isQtyItem());
}

TEST_F(OwnedItems, SupportersEquipBySlotSubclassAndSaveTheirEquipment) {
    SupporterInfo* info = Supporter(3002);
    auto s = SupporterAttrib::createSupporterAttrib(info, 1);
    s->charUniqueId = "30001";
    s->kingdomNameId = 2;
    EXPECT_EQ(Write(*s), "{3002,30001,2,1,nil}");
    auto accessory = InvItemData::createItemData(Item(4050, InvItemClass::EQUIP, InvItemSubClass::SUPPORTER_ACCESSORY), 1, 0);
    accessory->itemUniqueId = "20001";
    auto weapon = InvItemData::createItemData(Item(4021), 1, 0);
    std::shared_ptr<InvItemData> replaced;
    EXPECT_EQ(s->equipItem(weapon, -1, replaced, true), -1);  // a character weapon has no supporter slot
    // A requested slot must fit the item's subclass: this accessory belongs in slot 1, so 0 is
    // refused with -1. Passing -1 lets the subclass choose. With false as the last argument, the
    // next call reports slot 1 but leaves the equipment empty.
    EXPECT_EQ(s->equipItem(accessory, 0, replaced, true), -1);
    EXPECT_EQ(s->equipItem(accessory, -1, replaced, false), 1);
    EXPECT_TRUE(s->isEmptyEquipment());
    EXPECT_EQ(s->equipItem(accessory, -1, replaced, true), 1);
    EXPECT_TRUE(s->isItemEquiped(accessory));
    const std::string saved = Write(*s);
    // Empty slot 0 keeps its place as nil, so the accessory comes back at index 1.
    EXPECT_EQ(saved, "{3002,30001,2,1,[2,nil,{4050,20001,1,0,0,0,1,0,1,nil}]}");
    const auto back = SaveDeserializer(saved).readClassObject(SupporterAttrib::LoadSaveStringA);
    ASSERT_TRUE(back && (*back->equipment)[1]);
    EXPECT_EQ((*back->equipment)[1]->itemInfo.Get(), accessory->itemInfo.Get());
    EXPECT_FALSE((*back->equipment)[0]);
    EXPECT_EQ(s->unequipItem(accessory), 1);
    EXPECT_EQ(s->unequipItem(accessory), -1);
    EXPECT_EQ(Write(*s), "{3002,30001,2,1,nil}");  // two empty slots write nil
}

TEST_F(OwnedItems, SupporterMpAbsorbAndAbilityFollowFactionAndQuality) {
    SupporterInfo* info = Supporter(3001);
    info->rare = 2;
    info->defaultQuality = 2;  // MaxQuality 3
    info->kingdomNameId = 4;
    info->normalAbility.unitAttribModifiers = {{E::CRITICAL_ADD, 1}};
    info->maxQualityAbility.unitAttribModifiers = {{E::CRITICAL_ADD, 9}};
    auto s = SupporterAttrib::createSupporterAttrib(info, 1);
    ModifierVector v{};
    s->postToModifierVector(v);
    EXPECT_EQ(v[size_t(E::MP_ABSORB_ADD)], 5);  // another faction: 5 x 100 x 100 / 10000
    EXPECT_EQ(v[size_t(E::CRITICAL_ADD)], 1);
    // Only the inventory's faction changes, after the supporter was made, so the two are compared
    // at each call. The product comes to 1.2 and is cut to 1.
    m_Inv->kingdomNameId = 4;
    v = {};
    s->postToModifierVector(v);
    EXPECT_EQ(v[size_t(E::MP_ABSORB_ADD)], 1);  // own faction: 5 x 24 x 100 / 10000
    // Quality 3 is this definition's maximum, so maxQualityAbility replaces normalAbility: the
    // result is 9, not 1 + 9.
    s->quality = 3;
    v = {};
    s->postToModifierVector(v);
    EXPECT_EQ(v[size_t(E::CRITICAL_ADD)], 9);
    // A chest quantity granted as quality reads the table's end instead of past it.
    s->quality = 40;
    info->rare = 12;
    v = {};
    s->postToModifierVector(v);
    EXPECT_EQ(v[size_t(E::MP_ABSORB_ADD)], 8 * 24 * 180 / 10000);
}

}  // namespace
}  // namespace profile_test
