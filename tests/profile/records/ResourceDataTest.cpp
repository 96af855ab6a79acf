/*
 * Checks the records that carry a reward from its grant to its display. A resource record finds
 * its definition and name through its type word, a received reward is converted into such a
 * record, and a cloned reward must not share its character or item with the original. The fixture
 * registers the definitions that the ids refer to.
 */
#include <gtest/gtest.h>

#include "foundation/text/TextResLang.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

class ResourceRecords : public ProfileFixture {};

TEST_F(ResourceRecords, DefinitionsAndNamesComeOnlyFromTheirTypeWords) {
    Char(1002)->charUniqueNameId = 4;
    Item(4001)->itemNameId = 6;
    struct Case {
        const char* word;  // null: unset
        int32_t id;
        bool hasChar, hasItem;
        std::string name;
    };
    // The type word picks where the id is looked up, so 1002 finds a character under char and
    // nothing under helper. The expected names are missing-text results built from a group and a
    // number, which shows exactly which text was asked for: 4 and 6 come from the definitions
    // above, while cash and goldcoin use fixed entries 2 and 3.
    const Case cases[] = {
        {"char", 1002, true, false, TextResLang::MissingText(TextResGroupEnum::Char, 4)},
        {"helper", 1002, false, false, ""},
        {"char", 1099, false, false, ""},
        {"item", 4001, false, true, TextResLang::MissingText(TextResGroupEnum::Item, 6)},
        {"Item", 4001, false, false, ""},  // exact words only
        {"cash", 0, false, false, TextResLang::MissingText(TextResGroupEnum::Attribute, 2)},
        {"goldcoin", 0, false, false, TextResLang::MissingText(TextResGroupEnum::Attribute, 3)},
        {"exp", 0, false, false, ""},
        {nullptr, 1002, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "unset");
        ResourceData r;
        if (c.word) r.ResourceType = c.word;
        r.ItemOrCharInfoId = c.id;
        EXPECT_EQ(r.GetCharInfo() != nullptr, c.hasChar);
        EXPECT_EQ(r.GetItemInfo() != nullptr, c.hasItem);
        EXPECT_EQ(r.GetDisplayName(), c.name);
    }
    const auto gold = ResourceData::GetGoldCoinInst(0);
    // A quantity of zero still gives a full record rather than null.
    EXPECT_EQ(gold->ResourceType, engine::Text("goldcoin"));
    EXPECT_EQ(gold->Qty, 0);
}

TEST_F(ResourceRecords, GrantsConvertForDisplay) {
    InvItemInfo* item = Item(4005);
    SupporterInfo* pal = Supporter(3002);
    struct Case {
        QuantityResourceEnum type;
        InvItemInfo* item;
        CharBaseInfo* ch;
        const char* word;  // null: no type word
        int32_t id;
    };
    // With type NONE the definition decides: the item wins when both are set, and a supporter
    // alone becomes char. CASH goes by its type even with an item attached, so its id is 0. TOKEN
    // and FC_POINT have no word, yet the quantity of 7 is still carried over.
    const Case cases[] = {
        {QuantityResourceEnum::NONE, item, pal, "item", 4005},
        {QuantityResourceEnum::NONE, nullptr, pal, "char", 3002},
        {QuantityResourceEnum::NONE, nullptr, nullptr, nullptr, 0},
        {QuantityResourceEnum::CASH, item, nullptr, "cash", 0},
        {QuantityResourceEnum::GOLDCOIN, nullptr, nullptr, "goldcoin", 0},
        {QuantityResourceEnum::FAME, nullptr, nullptr, "fame", 0},
        {QuantityResourceEnum::EXP, nullptr, nullptr, "exp", 0},
        {QuantityResourceEnum::TOKEN, nullptr, nullptr, nullptr, 0},
        {QuantityResourceEnum::FC_POINT, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        RewardItemReceived got;
        got.sourceRec = std::make_shared<RewardItemRec>();
        got.sourceRec->resourceType = c.type;
        got.sourceRec->itemInfo = c.item;
        got.sourceRec->charBaseInfo = c.ch;
        got.rewardItemQty = 7;
        const auto r = got.ConvertToResourceData();
        EXPECT_EQ(r->ResourceType, c.word ? engine::Text(c.word) : engine::Text());
        EXPECT_EQ(r->ItemOrCharInfoId, c.id);
        EXPECT_EQ(r->Qty, 7);
    }
}

TEST_F(ResourceRecords, AClonedRewardHoldsRecordsOfItsOwn) {
    CharInfo* info = Char(1002);
    RewardItemReceived got;
    got.sourceRec = std::make_shared<RewardItemRec>();
    got.rewardItemQty = 1;
    got.charData = CharAttrib::createCharAttrib(info);
    got.charData->charGemLevel[2] = 3;
    got.itemData = InvItemData::createItemData(Item(4001), 1, 0);
    got.supporterData = SupporterAttrib::createSupporterAttrib(Supporter(3001), 1);
    const auto copy = got.Clone();
    // Clone and original share the source record, while the character and item below are new
    // objects.
    EXPECT_EQ(copy->sourceRec, got.sourceRec);
    ASSERT_TRUE(copy->charData && copy->itemData && copy->supporterData);
    EXPECT_NE(copy->charData, got.charData);
    EXPECT_NE(copy->itemData, got.itemData);
    copy->charData->level = 40;
    // Nested values must be separate as well: changing a gem level or filling an equipment slot in
    // the clone must not show in the original.
    copy->charData->charGemLevel[2] = 9;
    copy->charData->equipment[1] = copy->itemData;
    EXPECT_NE(got.charData->level, 40);
    EXPECT_EQ(got.charData->charGemLevel[2], 3);
    EXPECT_FALSE(got.charData->equipment[1]);
    // A reward without a character clones to one without a character.
    EXPECT_EQ(RewardItemReceived().Clone()->charData, nullptr);
}

}  // namespace
}  // namespace profile_test
