/*
 * Checks, charges and records the purchase of one shop offer against the main inventory. The
 * caller runs the steps in that order: neither the charge nor the record repeats the status tests.
 * The steps share the offer and its cached purchase record, and the last two mark the inventory
 * dirty. Without an offer or an inventory, the check reports no item and the other two do nothing.
 */
#include "profile/shop/ShopAgent.h"

#include <string>

#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/sections/ShopData.h"

void ShopAgent::shopData(std::shared_ptr<ShopData> shopData) {
    m_ShopData = std::move(shopData);
    // The cached record was found by the former offer's id; kept, it would answer for the new
    // offer.
    m_Purchased.reset();
}

std::shared_ptr<ItemmallPurchased> ShopAgent::itemmallPurchased() {
    if (m_Purchased) return m_Purchased;
    Inventory* inv = Inventory::mainInstance();
    if (!m_ShopData || !inv) return nullptr;
    for (const auto& record : inv->purchasedItemmallArray)
        if (record && record->_itemmallId == m_ShopData->UniqueId) return m_Purchased = record;
    return nullptr;
}

int32_t ShopAgent::PurchasedCount() {
    const auto record = itemmallPurchased();
    return record ? record->_purchasedCount : 0;
}

ItemmallStatus ShopAgent::CheckBuyStatus() {
    Inventory* inv = Inventory::mainInstance();
    if (!m_ShopData || !inv) return ItemmallStatus::NoItemmallFound;
    if (m_ShopData->Type != std::string("exchange")) return ItemmallStatus::NotSupportedType;
    // The record is looked up only for an offer that is not consumable; a consumable one goes
    // straight on to its prices.
    if (!m_ShopData->Consumable && itemmallPurchased()) return ItemmallStatus::AlreadyPurchased;
    // A cost of 0 or less skips the balance test. With a cost of 50, 49 cash is refused and 50 is
    // enough.
    if (m_ShopData->CostCash > 0 && inv->cash < m_ShopData->CostCash) return ItemmallStatus::CashNotEnough;
    if (m_ShopData->CostGoldcoin > 0 && inv->goldcoin < m_ShopData->CostGoldcoin) return ItemmallStatus::GoldcoinNotEnough;
    return ItemmallStatus::Ok;
}

void ShopAgent::DeductBuyRequire() {
    Inventory* inv = Inventory::mainInstance();
    if (!m_ShopData || !inv) return;
    if (m_ShopData->CostCash > 0)
        inv->removeQuantityResource(QuantityResourceEnum::CASH, m_ShopData->CostCash, std::string("CharShardShop"));
    if (m_ShopData->CostGoldcoin > 0)
        inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, m_ShopData->CostGoldcoin, std::string("CharShardShop"));
    inv->IsDirty(true);
}

void ShopAgent::BuyOk() {
    Inventory* inv = Inventory::mainInstance();
    if (!m_ShopData || !inv) return;
    auto record = itemmallPurchased();
    if (!record) {
        record = std::make_shared<ItemmallPurchased>(m_ShopData->UniqueId);
        inv->purchasedItemmallArray.push_back(record);
        m_Purchased = record;
    }
    ++record->_purchasedCount;
    // Only the achievement depends on these tests: without a registered manager the purchase above
    // stays counted.
    if (m_ShopData->IsType("item"))
        if (const InvItemInfo* info = m_ShopData->GetItemInfo(); info && info->itemClass == InvItemClass::CHAR_SHARD)
            if (OfflineManager* grants = OfflineManager::Registered())
                grants->UpdateAchievement(AchievementTypeEnum::ItemMallBuyShard, 1);
    inv->IsDirty(true);
}
