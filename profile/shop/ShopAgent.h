#pragma once
// ShopAgent — the working object of one shop offer (a ShopData of the
// server's shop list): it checks a purchase, charges it and records it.
//
// Offers and item-mall products share the profile's ItemmallPurchased list:
// an offer's record is keyed by its UniqueId, so a product and an offer with
// equal ids share one count. The record is cached once found (a miss is
// searched again); giving the agent another offer drops the cache.
//
// The check order differs from the item mall's: an offer that cannot be
// bought again is refused before its price is tested.

#include <cstdint>
#include <memory>

#include "profile/shop/ItemmallStatus.h"

class ItemmallPurchased;
class ShopData;

class ShopAgent {
public:
    explicit ShopAgent(std::shared_ptr<ShopData> shopData) : m_ShopData(std::move(shopData)) {}

    const std::shared_ptr<ShopData>& shopData() const { return m_ShopData; }
    void shopData(std::shared_ptr<ShopData> shopData);

    // The offer's purchase record, or none.
    std::shared_ptr<ItemmallPurchased> itemmallPurchased();
    int32_t PurchasedCount();
    // No offer, not "exchange", bought once and not consumable, too little
    // cash, too little goldcoin, else Ok; the first that applies decides.
    ItemmallStatus CheckBuyStatus();
    // Charges both prices that are above 0 (reason "CharShardShop").
    void DeductBuyRequire();
    // Counts the purchase; a character-shard item advances ItemMallBuyShard.
    void BuyOk();

private:
    std::shared_ptr<ShopData> m_ShopData;              // the offer
    std::shared_ptr<ItemmallPurchased> m_Purchased;    // its purchase record, once found
};
