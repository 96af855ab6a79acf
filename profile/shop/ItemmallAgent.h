#pragma once
// ItemmallAgent — the working object of one item-mall product: its row, the
// gifts of the current and of the next purchase, its rebate and its saved
// purchase count; it checks an in-game-currency purchase, charges it and
// records it. VipAgent grants a VIP level product.
//
// Agents are short-lived; the product, record and rebate look-ups are
// cached once found (a miss is searched again), the gift list of the
// current purchase once computed until BuyOk drops it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect/Text.h"
#include "profile/shop/ItemmallStatus.h"

class CharInfo;
class InvItemInfo;
class ItemmallData;
class ItemmallGiftData;
class ItemmallPurchased;
class ResourceData;
class ShopRebateData;

class ItemmallAgent {
public:
    using GiftList = std::vector<std::shared_ptr<ItemmallGiftData>>;

    explicit ItemmallAgent(int32_t id) : m_Id(id) {}
    // The first catalogue row whose identifier equals the text exactly; id 0 when none.
    ItemmallAgent(const engine::Text& productIdentifier, engine::Text extraData);

    int32_t Id() const { return m_Id; }
    std::shared_ptr<ItemmallData> itemmallData();
    // The definition a "char" (or "item") product grants, from the profile's
    // tables; null for a product of another kind, or none.
    CharInfo* GetCharInfo();
    InvItemInfo* GetItemInfo();
    const GiftList& ItemmallGiftDataList();
    GiftList ItemmallGiftViewDataList();
    std::shared_ptr<ShopRebateData> shopRebateData();
    std::shared_ptr<ItemmallPurchased> itemmallPurchased();
    int32_t PurchasedCount();
    bool CanDoubleGain();
    ItemmallStatus CheckBuyStatus();
    void DeductBuyRequire();
    void BuyOk();
    // What the next purchase brings: the product unless it grants "none",
    // the gifts of the next purchase, the rebate.
    std::vector<std::shared_ptr<ResourceData>> ConvertToResourceDataList();

private:
    int32_t m_Id = 0;                                  // the product's Id
    engine::Text m_ExtraData;                          // kept, not read
    std::shared_ptr<ItemmallData> m_Data;              // the product row, once found
    std::optional<GiftList> m_Gifts;                   // gifts of the current purchase, once computed
    std::shared_ptr<ShopRebateData> m_Rebate;          // the rebate, once found
    std::shared_ptr<ItemmallPurchased> m_Purchased;    // the purchase record, once found
};

// What one purchase granted.
struct BuyItemmallResultInfo {
    std::shared_ptr<ItemmallData> itemmallData;           // the product
    ItemmallAgent::GiftList itemmallGiftDataList;         // the gifts granted with it
    std::shared_ptr<ShopRebateData> shopRebateData;       // the rebate, or none

    // What the purchase granted: the product unless it grants "none", the gifts, the rebate.
    std::vector<std::shared_ptr<ResourceData>> ConvertToResourceDataList() const;
};

class VipAgent {
public:
    explicit VipAgent(int32_t vipLevel);
    // The level is read from the identifier's tail within the known levels;
    // an identifier that does not name one gives level 0 and no product.
    explicit VipAgent(const engine::Text& productIdentifier);

    int32_t VipLevel() const { return m_VipLevel; }
    ItemmallAgent& itemmallAgent() { return m_Agent; }
    ItemmallStatus CheckBuyStatus();
    void BuyOk();

private:
    int32_t m_VipLevel = 0;  // the level granted
    ItemmallAgent m_Agent;   // the agent of "vip<level>"
};
