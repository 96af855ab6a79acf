/*
 * Reads the achievement section's rows into definitions and reports through the callback whether
 * there were any.
 */
#include "profile/rewards/AchievementNetAgent.h"

#include <utility>

#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/sections/SectionAgents.h"

engine::Routine AchievementNetAgent::DoWork(std::any param, Callback callback) {
    // Keeps a shared agent alive until the routine ends, even if the callback drops its last other
    // owner.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    auto rows = server_sections::ReadRows<AchievementQuestData>(*this, param, "data");
    const bool ok = rows && !rows->empty();
    // Stored before the callback runs, so the callback can already read the list.
    if (ok) NetAchievementDataList = std::move(rows);
    if (callback) callback(ok);
    co_return;
}
