/*
 * Registers the achievement definition with the reflection system and binds each of its columns to
 * a member by name.
 */
#include "profile/rewards/AchievementQuestData.h"

BD_REGISTER_TYPE(AchievementQuestData)

void AchievementQuestData::Reflect(engine::TypeBuilder<AchievementQuestData>& type) {
    // Brings in the inherited ResourceData columns, so the reward is described as part of the same
    // row as the definition's own fields.
    type.Base<ResourceData>()
        .Field("Id", &AchievementQuestData::Id)
        .Field("Type", &AchievementQuestData::Type)
        .Field("Name", &AchievementQuestData::Name)
        .Field("Desc", &AchievementQuestData::Desc)
        .Field("ReqKey1", &AchievementQuestData::ReqKey1)
        .Field("ReqKey2", &AchievementQuestData::ReqKey2)
        .Field("ReqCounter", &AchievementQuestData::ReqCounter)
        .Field("SortOrder", &AchievementQuestData::SortOrder)
        .Field("GroupId", &AchievementQuestData::GroupId)
        .Field("DisplayRequireId", &AchievementQuestData::DisplayRequireId);
}
