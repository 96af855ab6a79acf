/*
 * Registers the boss challenge record for reflection and exposes its id and three stages under the
 * same names as the members.
 */
#include "profile/services/sections/DownloadBossChallengeData.h"

BD_REGISTER_TYPE(DownloadBossChallengeData)

void DownloadBossChallengeData::Reflect(engine::TypeBuilder<DownloadBossChallengeData>& type) {
    type.Field("UniqueId", &DownloadBossChallengeData::UniqueId)
        .Field("StageId1", &DownloadBossChallengeData::StageId1)
        .Field("StageId2", &DownloadBossChallengeData::StageId2)
        .Field("StageId3", &DownloadBossChallengeData::StageId3);
}
