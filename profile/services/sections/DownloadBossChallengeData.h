#pragma once
// DownloadBossChallengeData — the timed boss challenge of the period as the server sends it (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class DownloadBossChallengeData {
    BD_REFLECT_RECORD(DownloadBossChallengeData)

    int32_t UniqueId = 0;  // the period's challenge; a new one restarts the profile's challenge
    int32_t StageId1 = 0;  // stage of the first difficulty
    int32_t StageId2 = 0;  // stage of the second difficulty
    int32_t StageId3 = 0;  // stage of the third difficulty
};
