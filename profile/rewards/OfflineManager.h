#pragma once
// OfflineManager — the one component through which the client applies
// grants and advances achievements. Each request answers through an
// optional callback and returns whether it took effect; nothing goes to
// the backend.
//
// One instance for the run: the first to be created registers, is renamed
// "OfflineManager" and survives scene loads; a later copy destroys its own
// object. It keeps no profile of its own: every operation works on
// Inventory::mainInstance as it is at the call, so a manager created before
// the profile still serves it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/util/PeristentSingleton.h"
#include "profile/rewards/AchievementTypeEnum.h"

class AchievementQuestData;
class Inventory;

class OfflineManager : public PeristentSingleton<OfflineManager> {
    BD_REFLECT_OBJECT(OfflineManager)
public:
    // The definitions an update completed; none when the update failed.
    using CompletedList = std::optional<std::vector<std::shared_ptr<const AchievementQuestData>>>;
    using AchievementUpdateCallback = std::function<void(bool success, const CompletedList& completed)>;

    // The registered manager; made on a new object "OfflineManager" when there is none.
    static OfflineManager* Instance() { return I(); }

    // The profile the operations work on: Inventory::mainInstance now.
    static Inventory* inv();

    // Advances every achievement of the kind that can still advance. False
    // (callback false, none) when the kind has no definition; else true with
    // the definitions this report completed, each reported to analytics.
    // Marks the profile dirty when any counter moved.
    bool UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value,
                           const AchievementUpdateCallback& callback = {});
    bool UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t value,
                           const AchievementUpdateCallback& callback = {});
    bool UpdateAchievement(AchievementTypeEnum type, int32_t value, const AchievementUpdateCallback& callback = {});

protected:
    bool RegisterSingleton() override;
};
