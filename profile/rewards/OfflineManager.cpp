/*
 * Turns reports of player progress into achievement counter changes. The shorter UpdateAchievement
 * forms fill the missing keys with 0 and end in the full one. That one passes the report to
 * AchievementAgent, marks the profile dirty if a counter moved, answers the callback and then logs
 * each completed definition.
 */
#include "profile/rewards/OfflineManager.h"

#include <string>

#include "profile/Inventory.h"
#include "profile/rewards/AchievementAgent.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/FlurryPluginHelper.h"

BD_REGISTER_TYPE(OfflineManager)

void OfflineManager::Reflect(engine::TypeBuilder<OfflineManager>& type) { type.Base<engine::Component>(); }

bool OfflineManager::RegisterSingleton() {
    // An instance the base refuses leaves here before the rename.
    if (!PeristentSingleton<OfflineManager>::RegisterSingleton()) return false;
    gameObject()->SetName("OfflineManager");
    return true;
}

Inventory* OfflineManager::inv() { return Inventory::mainInstance(); }

bool OfflineManager::UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value,
                                       const AchievementUpdateCallback& callback) {
    std::vector<std::shared_ptr<const AchievementQuestData>> completed;
    bool advanced = false;
    if (!AchievementAgent::Report(type, key1, key2, value, advanced, completed)) {
        if (callback) callback(false, std::nullopt);
        return false;
    }
    // The counters live in the profile's records: without this mark a
    // report that no other change accompanies would be lost at restart.
    if (advanced) inv()->IsDirty(true);
    // The callback gets its own copy of the list, so it cannot disturb the loop below. A report
    // that completes nothing still passes a list, an empty one; only a failed report passes
    // nullopt.
    if (callback) callback(true, CompletedList(completed));
    for (const auto& data : completed)
        FlurryPluginHelper::LogEvent(FlurryEventEnum::Achievement, FlurryEventParaEnum::Completed, std::to_string(data->Id));
    return true;
}

bool OfflineManager::UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t value,
                                       const AchievementUpdateCallback& callback) {
    return UpdateAchievement(type, key1, 0, value, callback);
}

bool OfflineManager::UpdateAchievement(AchievementTypeEnum type, int32_t value, const AchievementUpdateCallback& callback) {
    return UpdateAchievement(type, 0, 0, value, callback);
}
