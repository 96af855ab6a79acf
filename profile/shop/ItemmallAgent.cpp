/*
 * Resolves a product id to its catalogue row, purchase record, rebate and gifts, and does the
 * bookkeeping of a purchase in the profile. A purchase with in-game currency needs CheckBuyStatus,
 * then DeductBuyRequire, then BuyOk, as the later two do not check the price again. The record's
 * purchase count links the parts: it selects the gift rows, and BuyOk raises it. VipAgent wraps
 * the agent of its product and starts or extends the VIP period.
 */
#include "profile/shop/ItemmallAgent.h"

#include "engine/core/time/DateTime.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/ShopRebateData.h"

ItemmallAgent::ItemmallAgent(const engine::Text& productIdentifier, engine::Text extraData)
    : m_ExtraData(std::move(extraData)) {
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    if (!rows || !productIdentifier) return;
    for (const auto& row : *rows)
        if (row && row->ProductIdentifier == productIdentifier) {
            m_Id = row->Id;
            return;
        }
}

std::shared_ptr<ItemmallData> ItemmallAgent::itemmallData() {
    if (m_Data) return m_Data;
    if (const auto rows = OfflineResourceLoader::GetItemmallDataList())
        for (const auto& row : *rows)
            if (row && row->Id == m_Id) return m_Data = row;
    return nullptr;
}

CharInfo* ItemmallAgent::GetCharInfo() {
    const auto data = itemmallData();
    return data ? data->GetCharInfo() : nullptr;
}

InvItemInfo* ItemmallAgent::GetItemInfo() {
    const auto data = itemmallData();
    return data ? data->GetItemInfo() : nullptr;
}

// A product without a record in the profile gives null, which CanDoubleGain and CheckBuyStatus
// read as not bought yet.
std::shared_ptr<ItemmallPurchased> ItemmallAgent::itemmallPurchased() {
    if (m_Purchased) return m_Purchased;
    if (Inventory* inv = Inventory::mainInstance())
        for (const auto& record : inv->purchasedItemmallArray)
            if (record && record->_itemmallId == m_Id) return m_Purchased = record;
    return nullptr;
}

int32_t ItemmallAgent::PurchasedCount() {
    const auto record = itemmallPurchased();
    return record ? record->_purchasedCount : 0;
}

std::shared_ptr<ShopRebateData> ItemmallAgent::shopRebateData() {
    if (m_Rebate) return m_Rebate;
    ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->ShopRebateDataList) return nullptr;
    for (const auto& row : *connection->ShopRebateDataList)
        if (row && row->ItemmallId == m_Id) return m_Rebate = row;
    return nullptr;
}

// Picks the gifts that belong to the purchase already counted: after 2 purchases, the rows for
// purchase 2 and those marked -1, which fit any count. Without a record only the -1 rows match.
// The returned reference points into the cache and is valid only until BuyOk resets it.
const ItemmallAgent::GiftList& ItemmallAgent::ItemmallGiftDataList() {
    if (m_Gifts) return *m_Gifts;
    m_Gifts.emplace();
    const auto record = itemmallPurchased();
    if (const auto rows = OfflineResourceLoader::GetItemmallGiftDataList())
        for (const auto& row : *rows)
            if (row && row->ItemmallId == m_Id &&
                (row->PurchasedCount == -1 || (record && row->PurchasedCount == record->_purchasedCount)))
                m_Gifts->push_back(row);
    return *m_Gifts;
}

ItemmallAgent::GiftList ItemmallAgent::ItemmallGiftViewDataList() {
    GiftList out;
    // Looks one purchase ahead: with a count of 2 the rows for purchase 3 and the -1 rows are
    // listed. The list is built anew on each call, so it follows the count without a reset.
    const int32_t next = PurchasedCount() + 1;
    if (const auto rows = OfflineResourceLoader::GetItemmallGiftDataList())
        for (const auto& row : *rows)
            if (row && row->ItemmallId == m_Id && (row->PurchasedCount == -1 || row->PurchasedCount == next))
                out.push_back(row);
    return out;
}

bool ItemmallAgent::CanDoubleGain() {
    const auto data = itemmallData();
    return data && data->EnableDoubleGain && !itemmallPurchased();
}

ItemmallStatus ItemmallAgent::CheckBuyStatus() {
    const auto data = itemmallData();
    if (!data) return ItemmallStatus::NoItemmallFound;
    if (data->Type != std::string("exchange")) return ItemmallStatus::NotSupportedType;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return ItemmallStatus::NoItemmallFound;
    // The price checks come before the ownership check, so an owned product that the player cannot
    // afford answers CashNotEnough or GoldcoinNotEnough, not AlreadyPurchased.
    if (data->CostCash > 0 && inv->cash < data->CostCash) return ItemmallStatus::CashNotEnough;
    if (data->CostGoldcoin > 0 && inv->goldcoin < data->CostGoldcoin) return ItemmallStatus::GoldcoinNotEnough;
    if (!data->Consumable && itemmallPurchased()) return ItemmallStatus::AlreadyPurchased;
    return ItemmallStatus::Ok;
}

// Charges each cost above 0 without looking at the balance or recording the purchase; BuyOk does
// the recording.
void ItemmallAgent::DeductBuyRequire() {
    const auto data = itemmallData();
    Inventory* inv = Inventory::mainInstance();
    if (!data || !inv) return;
    if (data->CostCash > 0) inv->removeQuantityResource(QuantityResourceEnum::CASH, data->CostCash, std::string("Itemmall"));
    if (data->CostGoldcoin > 0)
        inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, data->CostGoldcoin, std::string("Itemmall"));
    inv->IsDirty(true);
}

void ItemmallAgent::BuyOk() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    auto record = itemmallPurchased();
    if (!record) {
        record = std::make_shared<ItemmallPurchased>(m_Id);
        inv->purchasedItemmallArray.push_back(record);
        m_Purchased = record;
    }
    // The profile's list and this agent share the same record object, so one increment reaches
    // both.
    ++record->_purchasedCount;
    // The cached gifts were chosen by the old count; dropping them makes the next
    // ItemmallGiftDataList call select by the new one.
    m_Gifts.reset();
    const auto data = itemmallData();
    // Only a "cash" product that costs goldcoin counts toward this achievement.
    if (data && data->CostGoldcoin > 0 && data->IsType("cash"))
        if (OfflineManager* grants = OfflineManager::Registered())
            grants->UpdateAchievement(AchievementTypeEnum::ItemMallCrystalToCash, 1);
    inv->IsDirty(true);
}

namespace {

// Joins the parts in a fixed order: product, gifts, rebate. A product of type "none" is left out,
// so just its gifts and rebate are listed.
std::vector<std::shared_ptr<ResourceData>> Granted(const std::shared_ptr<ItemmallData>& product,
                                                   const ItemmallAgent::GiftList& gifts,
                                                   const std::shared_ptr<ShopRebateData>& rebate) {
    std::vector<std::shared_ptr<ResourceData>> out;
    if (product && !product->IsType("none")) out.push_back(product);
    for (const auto& gift : gifts)
        if (gift) out.push_back(gift);
    if (rebate) out.push_back(rebate);
    return out;
}

}  // namespace

std::vector<std::shared_ptr<ResourceData>> ItemmallAgent::ConvertToResourceDataList() {
    return Granted(itemmallData(), ItemmallGiftViewDataList(), shopRebateData());
}

// Uses the parts stored in the result, so the list does not shift to the next purchase's gifts
// once the count has been raised.
std::vector<std::shared_ptr<ResourceData>> BuyItemmallResultInfo::ConvertToResourceDataList() const {
    return Granted(itemmallData, itemmallGiftDataList, shopRebateData);
}

VipAgent::VipAgent(int32_t vipLevel)
    : m_VipLevel(vipLevel), m_Agent(engine::Text("vip" + std::to_string(vipLevel)), engine::Text(std::string())) {}

// Only the parsed level is passed on, so the wrapped agent looks up "vip" plus that level and not
// the given text.
VipAgent::VipAgent(const engine::Text& productIdentifier)
    : VipAgent(OfflineManager::ParseProductIdentifier(productIdentifier).vipLevel) {}

ItemmallStatus VipAgent::CheckBuyStatus() {
    // Level 0 is no level a product names: it is never bought.
    if (m_VipLevel < 1 || !m_Agent.itemmallData()) return ItemmallStatus::NoItemmallFound;
    return ItemmallStatus::Ok;
}

// Changes the VIP state alone. The product's purchase count, which DayGiftTrack::HasVip also
// needs, is raised by ItemmallAgent::BuyOk and not here.
void VipAgent::BuyOk() {
    Inventory* inv = Inventory::mainInstance();
    const auto data = m_Agent.itemmallData();
    if (!inv || !data || m_VipLevel < 1) return;
    const int32_t days = data->AvailableDay;
    if (inv->vipLevel() != 0) {
        // Days are added to the current end, so 30 days bought with 5 left give 35; without a VIP
        // level the period starts today.
        inv->vipLevelAvailableTime = inv->vipLevelAvailableTime.AddDays(days);
    } else {
        const engine::DateTime today = engine::DateTime::Today();
        inv->buyVipDate = today;
        inv->vipLevelAvailableTime = today.AddDays(days);
        // A new VIP period sets the last pick dates far back, so a pick from an earlier period
        // cannot cause TimeNotReach today. The taken counts stay as they are.
        const engine::DateTime epoch(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Local);
        inv->lastGotVip1LoginGiftDate = epoch;
        inv->lastGotVip2LoginGiftDate = epoch;
        inv->lastGotVip3LoginGiftDate = epoch;
        inv->lastGotVip4LoginGiftDate = epoch;
    }
    const int32_t bits = inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag);
    // Each level has its own bit and the others are kept: level 3 sets bit 2, adding 4 to the flag
    // if it was clear. The shift is done unsigned so that bit 31 stays well defined.
    inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag,
                    int32_t(uint32_t(bits) | (1u << uint32_t((m_VipLevel - 1) % 32))));
    // A lower product never reduces the saved level: with 3 saved, buying level 1 passes 3 on.
    inv->vipLevel(std::max(inv->vipLevelSave, m_VipLevel));
    inv->IsDirty(true);
}
