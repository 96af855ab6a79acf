// Item-mall purchases with in-game currency and deliveries of store
// products. A "vip" product whose level is not a known level grants no VIP
// level (VipAgent::CheckBuyStatus refuses it, an error is logged) and the
// rest of the entry is delivered as usual. A "composition" product merges
// the character its order names before the entry's grants. A delivery of a
// product the catalogue lacks answers NoItemmallFound and grants nothing.
#include <string>

#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TalkingDataPlugin.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ShopRebateData.h"

bool OfflineManager::BuyItemmall(int32_t itemmallId, const ItemmallCallback& callback) {
    ItemmallAgent agent(itemmallId);
    return BuyItemmall(agent, callback);
}

bool OfflineManager::BuyItemmall(ItemmallAgent& agent, const ItemmallCallback& callback) {
    const ItemmallStatus status = agent.CheckBuyStatus();
    if (status != ItemmallStatus::Ok) {
        if (callback) callback(status, nullptr);
        return false;
    }
    agent.DeductBuyRequire();
    GainItemmallGift(agent, callback);
    return true;
}

void OfflineManager::GainItemmallGift(ItemmallAgent& agent, const ItemmallCallback& callback) {
    Inventory* profile = inv();
    const auto data = agent.itemmallData();
    if (!profile || !data) {
        // A product the catalogue lacks (an identifier from outside that
        // names none): nothing is recorded or granted, and the caller hears it.
        if (callback) callback(ItemmallStatus::NoItemmallFound, nullptr);
        return;
    }
    const int32_t id = agent.Id();
    const bool twice = agent.CanDoubleGain();
    agent.BuyOk();
    AddResourceData(data.get(), std::string("ItemmallData"), true);
    if (twice) AddResourceData(data.get(), std::string("ItemmallDataDoubleGain"), true);
    BuyItemmallResultInfo result;
    result.itemmallData = data;
    result.itemmallGiftDataList = agent.ItemmallGiftDataList();
    if (!result.itemmallGiftDataList.empty()) AddResourceData(&result.itemmallGiftDataList, std::string("ItemmallGiftDataList"));
    result.shopRebateData = agent.shopRebateData();
    if (result.shopRebateData) AddResourceData(result.shopRebateData.get(), std::string("ShopRebate"), true);
    profile->IsDirty(true);
    if (callback) callback(ItemmallStatus::Ok, &result);

    if (GameConfig::EnableTalkingData)
        TalkingDataPlugin::buyItemMall(static_cast<int32_t>(GameConfig::GameBuildTarget), std::to_string(id), double(data->Rmb), 0, "NA");
    FlurryPluginHelper::ParamMap params{{FlurryEventParaEnum::ItemmallId, std::to_string(id)}};
    if (twice) params.emplace_back(FlurryEventParaEnum::ItemmallDoubleGain, std::to_string(id));
    if (!result.itemmallGiftDataList.empty())
        params.emplace_back(FlurryEventParaEnum::ItemmallGift, std::to_string(id) + ";" + std::to_string(agent.PurchasedCount()));
    if (result.shopRebateData) params.emplace_back(FlurryEventParaEnum::ShopRebate, std::to_string(id));
    FlurryPluginHelper::LogEvent(FlurryEventEnum::BuyItemall, params);
    FlurryPluginHelper::LogEvent(FlurryEventEnum::ChannelBuyItemmall, FlurryEventParaEnum::ItemmallId,
                                 std::to_string(id) + ";ChannelId:" + GameConfig::GetChannelId());
}

bool OfflineManager::PayItemmallResultOK(ItemmallAgent& agent, const ItemmallCallback& callback,
                                         const CompositionOrder* order) {
    const auto data = agent.itemmallData();
    const ProductDelivery delivery = ParseProductIdentifier(data ? data->ProductIdentifier : engine::Text());
    switch (delivery.kind) {
        case ProductDelivery::Kind::Vip: {
            VipAgent vip(delivery.vipLevel);
            BuyVipOk(vip);
            break;
        }
        case ProductDelivery::Kind::MonthCard: BuyMonthCardOk(); break;
        case ProductDelivery::Kind::MemberCard: BuyMemberCardOk(); break;
        case ProductDelivery::Kind::Other: {
            Inventory* profile = inv();
            if (data && data->ProductIdentifier == std::string("composition") && order && profile && profile->charInfoRes)
                if (CharInfo* info = profile->charInfoRes->getCharInfo(order->charInfoId))
                    profile->mergeCompositionCharAttrib(info);
            break;
        }
    }
    GainItemmallGift(agent, callback);
    return true;
}

bool OfflineManager::BuyVipOk(VipAgent& agent) {
    if (agent.CheckBuyStatus() != ItemmallStatus::Ok) {
        engine::Log::Error("item-mall: a VIP product names no known level; no VIP level granted");
        return true;
    }
    agent.BuyOk();
    UpdateAchievement(AchievementTypeEnum::BuyVip, 0, 0, 1);
    return true;
}
