#pragma once
// AchievementAgent — a throw-away handle on one achievement: its definition
// (offline table first, then the server's list), its saved progress record
// in the profile, its status and its progress rule. Never saved.
//
// The handle caches the definition once found (a missing one is looked up
// again on the next read) and the profile's record once fetched; Update
// writes into that record itself. Update does not mark the profile dirty:
// the operation that reports the progress does.

#include <cstdint>
#include <memory>
#include <vector>

#include "profile/rewards/AchievementStatus.h"
#include "profile/rewards/AchievementTypeEnum.h"

class AchievementQuestData;
class AchievementQuest;

class AchievementAgent {
public:
    explicit AchievementAgent(int32_t id);
    // From a definition: takes it and its Id (IsNetAchievement stays false).
    explicit AchievementAgent(std::shared_ptr<const ::AchievementQuestData> data);

    int32_t Id = 0;                 // the achievement id
    bool IsNetAchievement = false;  // the definition came from the server's list

    // The definition: cached, else the first offline one with this id, else
    // the first server one; null when neither has it.
    std::shared_ptr<const ::AchievementQuestData> AchievementQuestData();
    // The profile's progress record of this id (made there when missing);
    // null without a profile.
    std::shared_ptr<::AchievementQuest> AchievementQuest();

    // NotFound without a definition (or a profile); Rewarded once taken;
    // NotCompleted while the counter is below ReqCounter; else Completed.
    AchievementStatus CheckStatus();
    // True exactly while NotCompleted.
    bool CanUpdate();
    // Marks the reward taken and the profile dirty.
    void Rewarded();
    // Applies one report by the kind's rule; true when the counter was
    // changed by it (it is then capped at ReqCounter).
    bool Update(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value);

    // One agent per offline definition of the kind, in table order, then one
    // per server definition of it, each with its profile record fetched. A
    // missing table counts as empty.
    static std::vector<AchievementAgent> CreateFromType(AchievementTypeEnum type);
    // One report to the definitions CreateFromType would give, in its order,
    // without making agents: each NotCompleted one takes Update's rule;
    // `advanced` is set when a counter moved and `completed` gains each
    // definition the report brought to its target. False when the kind has
    // no definitions. The definitions of each kind are indexed once per list
    // and each keeps the record it found while that record stays in place.
    static bool Report(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value, bool& advanced,
                       std::vector<std::shared_ptr<const ::AchievementQuestData>>& completed);

private:
    // counter + value, held within the 32-bit range (a report near the
    // maximum would otherwise wrap to a negative counter).
    static int32_t AddSaturated(int32_t counter, int32_t value);
    // The kind's rule on a NotCompleted record: true when the counter was
    // changed (it is then capped at ReqCounter).
    static bool Apply(const ::AchievementQuestData& data, ::AchievementQuest& quest, AchievementTypeEnum type,
                      int32_t key1, int32_t key2, int32_t value);

    std::shared_ptr<const ::AchievementQuestData> _achievementQuestData;  // cached definition
    std::shared_ptr<::AchievementQuest> _achievementQuest;                // cached profile record
};
