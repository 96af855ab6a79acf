// Daily login and VIP gifts, achievement rewards and gift codes: each is
// checked by its agent first; a refused check answers the agent's status
// and changes nothing, so nothing is granted twice.
#include <string>

#include "profile/Inventory.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/rewards/AchievementAgent.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/DayGiftVipAgent.h"
#include "profile/shop/KeycodeAgent.h"

namespace {

// The daily missions' boxes: taking their rewards counts no daily mission.
constexpr int32_t kDailyMissionBoxGroup = 10;

// Both tables are indexed by track - 1, so their entries must stay in the same order: track 3
// reads index 2 and gets "PickDayGiftVip3" with DayGiftVip3.
const char* const kVipReasons[4] = {"PickDayGiftVip1", "PickDayGiftVip2", "PickDayGiftVip3", "PickDayGiftVip4"};
const FlurryEventEnum kVipEvents[4] = {FlurryEventEnum::DayGiftVip1, FlurryEventEnum::DayGiftVip2,
                                       FlurryEventEnum::DayGiftVip3, FlurryEventEnum::DayGiftVip4};

}  // namespace

bool OfflineManager::PickDayGiftLogin(int32_t day, const DayGiftLoginCallback& callback) {
    DayGiftLoginAgent agent(day);
    return PickDayGiftLogin(agent, callback);
}

// A given callback is called once on either path, with a null gift on refusal.
bool OfflineManager::PickDayGiftLogin(DayGiftLoginAgent& agent, const DayGiftLoginCallback& callback) {
    const DayGiftLoginStatus status = agent.CheckPickStatus();
    if (status != DayGiftLoginStatus::Ok) {
        if (callback) callback(status, nullptr);
        return false;
    }
    // The gift is read before the pick is recorded, and this local holds it through the grant and
    // the callback. The callback receives a plain pointer, so it should copy whatever it needs
    // later.
    const auto gift = agent.DayGiftData();
    agent.PickGiftOk();
    AddResourceData(gift.get(), std::string("PickDayGiftLogin"), true);
    if (callback) callback(DayGiftLoginStatus::Ok, gift.get());
    FlurryPluginHelper::LogEvent(FlurryEventEnum::DayGiftLogin, FlurryEventParaEnum::GotReward, std::to_string(agent.Day()));
    return true;
}

// Each day form builds the agent class of its own track for the length of the call. The number
// passed along must match that class, or the gift would be granted and logged under another
// track's name.
bool OfflineManager::PickDayGiftVip1(int32_t day, const DayGiftVipCallback& callback) {
    DayGiftVip1Agent agent(day);
    return PickDayGiftVip(1, agent, callback);
}
bool OfflineManager::PickDayGiftVip2(int32_t day, const DayGiftVipCallback& callback) {
    DayGiftVip2Agent agent(day);
    return PickDayGiftVip(2, agent, callback);
}
bool OfflineManager::PickDayGiftVip3(int32_t day, const DayGiftVipCallback& callback) {
    DayGiftVip3Agent agent(day);
    return PickDayGiftVip(3, agent, callback);
}
bool OfflineManager::PickDayGiftVip4(int32_t day, const DayGiftVipCallback& callback) {
    DayGiftVip4Agent agent(day);
    return PickDayGiftVip(4, agent, callback);
}
bool OfflineManager::PickDayGiftVip1(DayGiftVipAgent& agent, const DayGiftVipCallback& callback) {
    return PickDayGiftVip(1, agent, callback);
}
bool OfflineManager::PickDayGiftVip2(DayGiftVipAgent& agent, const DayGiftVipCallback& callback) {
    return PickDayGiftVip(2, agent, callback);
}
bool OfflineManager::PickDayGiftVip3(DayGiftVipAgent& agent, const DayGiftVipCallback& callback) {
    return PickDayGiftVip(3, agent, callback);
}
bool OfflineManager::PickDayGiftVip4(DayGiftVipAgent& agent, const DayGiftVipCallback& callback) {
    return PickDayGiftVip(4, agent, callback);
}

// Shared body of the eight VIP entry points. The track must be 1 to 4, because track - 1 indexes
// the two tables above.
bool OfflineManager::PickDayGiftVip(int32_t track, DayGiftVipAgent& agent, const DayGiftVipCallback& callback) {
    const DayGiftVipStatus status = agent.CheckPickStatus();
    if (status != DayGiftVipStatus::Ok) {
        if (callback) callback(status, nullptr);
        return false;
    }
    const auto gift = agent.DayGiftData();
    // The pick is recorded before the grant, so code run by the grant or the callback already
    // finds this gift taken.
    agent.PickGiftOk();
    AddResourceData(gift.get(), std::string(kVipReasons[track - 1]), true);
    if (callback) callback(DayGiftVipStatus::Ok, gift.get());
    // The day is read from the agent after the callback has run, so the callback must not destroy
    // the agent.
    FlurryPluginHelper::LogEvent(kVipEvents[track - 1], FlurryEventParaEnum::GotReward, std::to_string(agent.Day()));
    return true;
}

bool OfflineManager::GetAchievementReward(int32_t achievementId, const AchievementRewardCallback& callback) {
    AchievementAgent agent(achievementId);
    return GetAchievementReward(agent, callback);
}

// Not found, not completed and already rewarded all answer false with a null definition; the
// callback cannot tell them apart. Completed implies that a definition exists, which the unguarded
// uses of it below rely on.
bool OfflineManager::GetAchievementReward(AchievementAgent& agent, const AchievementRewardCallback& callback) {
    if (agent.CheckStatus() != AchievementStatus::Completed) {
        if (callback) callback(false, nullptr);
        return false;
    }
    // Marking the reward as taken comes first, so a second request made from inside the grant or
    // the callback is refused.
    agent.Rewarded();
    const auto definition = agent.AchievementQuestData();
    AddResourceData(definition.get(), std::string("GetAchievementReward"), true);
    // Group 3 counts one daily mission, while groups 0 and 10 count none. This nested report can
    // itself complete further achievements, which are logged there; its result is not needed here.
    if (definition->GroupId > 0 && definition->GroupId != kDailyMissionBoxGroup)
        UpdateAchievement(AchievementTypeEnum::CompleteDailyMission, 0, 0, 1);
    if (callback) callback(true, definition.get());
    FlurryPluginHelper::LogEvent(FlurryEventEnum::Achievement, FlurryEventParaEnum::GotReward, std::to_string(agent.Id));
    return true;
}

// The code below dereferences the product list and the code's definition without a test, so it
// relies on Ok being answered only when both exist.
bool OfflineManager::UseKeycode(const engine::Text& keycode, const KeycodeCallback& callback) {
    KeycodeAgent agent(keycode);
    const KeycodeStatus status = agent.CheckStatus();
    if (status != KeycodeStatus::Ok) {
        if (callback) callback(status, nullptr);
        return false;
    }
    // A copy: the grants below may run code that reads the tables again.
    const KeycodeAgent::ProductList products = *agent.KeycodeProductDataList();
    // Each product goes through the single-record grant in list order and logs its own grant event
    // under the shared reason.
    AddResourceData(&products, std::string("UseKeycode"));
    agent.UseOk();
    // The callback gets a pointer to the local copy, which is gone once this method returns.
    if (callback) callback(KeycodeStatus::Ok, &products);
    FlurryPluginHelper::LogEvent(FlurryEventEnum::UseKeycode, FlurryEventParaEnum::ProductGroupId,
                                 std::to_string(agent.keycodeData()->ProductGroupId));
    return true;
}
