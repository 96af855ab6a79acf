/*
 * Resolves a typed resource amount to its definition and display name, and turns a granted reward
 * back into such an amount. The lookups go through the tables of the main Inventory and give null
 * when the type word differs or the profile or table is not there; GetDisplayName relies on that
 * to try one kind after another. Clone and ConvertToResourceData of RewardItemReceived are defined
 * here too.
 */
#include "profile/records/ResourceData.h"

#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/SupporterAttrib.h"

BD_REGISTER_TYPE(ResourceData)

void ResourceData::Reflect(engine::TypeBuilder<ResourceData>& type) {
    type.Field("ResourceType", &ResourceData::ResourceType)
        .Field("ItemOrCharInfoId", &ResourceData::ItemOrCharInfoId)
        .Field("Qty", &ResourceData::Qty)
        .Field("Quality", &ResourceData::Quality)
        .Field("Rare", &ResourceData::Rare)
        .Field("Level", &ResourceData::Level);
}

CharInfo* ResourceData::GetCharInfo() const {
    const Inventory* inv = Inventory::mainInstance();
    // Character and item ids share one field, so the type word must be checked before the id is
    // looked up; an item's id could otherwise hit a character.
    if (!IsType("char") || !inv || !inv->charInfoRes) return nullptr;
    return inv->charInfoRes->getCharInfo(ItemOrCharInfoId);
}

InvItemInfo* ResourceData::GetItemInfo() const {
    const Inventory* inv = Inventory::mainInstance();
    if (!IsType("item") || !inv || !inv->invItemInfoRes) return nullptr;
    return inv->invItemInfoRes->getItemInfo(ItemOrCharInfoId);
}

std::string ResourceData::GetDisplayName() const {
    if (IsType("cash")) return std::string(TextResLang::get(TextResGroupEnum::Attribute, 2));
    if (IsType("goldcoin")) return std::string(TextResLang::get(TextResGroupEnum::Attribute, 3));
    // Each lookup gives null for a foreign type word, so at most one of the two can answer. Words
    // such as "exp" or "fame" end in the empty string.
    if (const CharInfo* c = GetCharInfo()) return c->DisplayName();
    if (const InvItemInfo* i = GetItemInfo()) return i->DisplayName();
    return std::string();
}

std::shared_ptr<ResourceData> ResourceData::GetGoldCoinInst(int32_t count) {
    auto r = std::make_shared<ResourceData>();
    r->ResourceType = "goldcoin";
    r->Qty = count;
    return r;
}

std::shared_ptr<RewardItemReceived> RewardItemReceived::Clone() const {
    auto c = std::make_shared<RewardItemReceived>();
    c->sourceRec = sourceRec;
    c->rewardItemQty = rewardItemQty;
    // The records are copied, but an item's slot array and a supporter's equipment array stay
    // shared with the original, so a slot changed through the copy changes there too.
    if (itemData) c->itemData = itemData->Clone();
    if (charData) c->charData = charData->Clone();
    if (supporterData) c->supporterData = supporterData->Clone();
    return c;
}

std::shared_ptr<ResourceData> RewardItemReceived::ConvertToResourceData() const {
    auto r = std::make_shared<ResourceData>();
    r->Qty = rewardItemQty;
    // Without a source the result carries the quantity and a null type word.
    if (!sourceRec) return r;
    switch (sourceRec->resourceType) {
        case QuantityResourceEnum::NONE:
            // NONE marks a thing rather than a counted resource. The item is asked first and wins
            // if both references are set; with neither, the type word stays null. Quality, Rare
            // and Level are left at 0 in every case.
            if (const InvItemInfo* item = sourceRec->itemInfo.Get()) {
                r->ResourceType = "item";
                r->ItemOrCharInfoId = item->itemId;
            } else if (const CharBaseInfo* ch = sourceRec->charBaseInfo.Get()) {
                r->ResourceType = "char";
                r->ItemOrCharInfoId = ch->charInfoId;
            }
            break;
        case QuantityResourceEnum::CASH: r->ResourceType = "cash"; break;
        case QuantityResourceEnum::GOLDCOIN: r->ResourceType = "goldcoin"; break;
        case QuantityResourceEnum::FAME: r->ResourceType = "fame"; break;
        case QuantityResourceEnum::EXP: r->ResourceType = "exp"; break;
        default: break;  // FC_POINT, FC_CRYSTAL, TOKEN: no type word
    }
    return r;
}
