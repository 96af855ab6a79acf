#pragma once
// ItemmallStatus — outcome of an item-mall purchase with in-game currency.

#include <cstdint>

enum class ItemmallStatus : int32_t {
    Ok = 0,
    NoItemmallFound = 1,
    AlreadyPurchased = 2,
    CashNotEnough = 3,
    GoldcoinNotEnough = 4,
    NotSupportedType = 5,
    ItemmallManangetNotReady = 6,
    PurchaseFailed = 7,
    PurchaseCanceled = 8,
};
