#pragma once
// ResourceData — one typed amount of one resource (200 cash, three of an
// item, one character at a rarity): the common currency of grants, prices
// and table rows. Type words compare exactly; a word no reader knows grants
// and shows nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class CharInfo;
class InvItemInfo;

class ResourceData {
    BD_REFLECT_RECORD(ResourceData)

    engine::Text ResourceType;     // "cash", "goldcoin", "exp", "token", "fame", "item", "char", "helper", "none"; null when unset
    int32_t ItemOrCharInfoId = 0;  // item id for "item", character id for "char" and "helper"
    int32_t Qty = 0;               // amount, number of items or of character copies
    int32_t Quality = 0;           // quality of a granted character or helper
    int32_t Rare = 0;              // rarity of a granted character or helper
    int32_t Level = 0;             // level of a granted character or helper

    virtual ~ResourceData() = default;

    bool IsType(const char* word) const { return ResourceType && *ResourceType == word; }
    CharInfo* GetCharInfo() const;     // "char" only, through the profile's table
    InvItemInfo* GetItemInfo() const;  // "item" only, through the profile's table
    std::string GetDisplayName() const;
    static std::shared_ptr<ResourceData> GetGoldCoinInst(int32_t count);
};
