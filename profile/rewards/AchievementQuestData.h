#pragma once
// AchievementQuestData — one achievement definition: a row of the offline
// achievement table or of the server's list. The ResourceData columns are
// the reward.
//
// GroupId tells the families apart: below 1 a story achievement (never
// reset); 1 and up a daily one, of which eight are drawn each day; 10 the
// daily-mission boxes, reset with the dailies but never drawn. In a server
// row it is the batch number of the server list until the batch is applied.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class AchievementQuestData : public ResourceData {
    BD_REFLECT_RECORD(AchievementQuestData)

    int32_t Id = 0;                // achievement id, unique across offline and server definitions
    engine::Text Type;             // the kind: an AchievementTypeEnum name
    engine::Text Name;             // row title
    engine::Text Desc;             // row description
    int32_t ReqKey1 = 0;           // key1 a keyed report must equal
    int32_t ReqKey2 = 0;           // least key2 of a ChapterStarGe report
    int32_t ReqCounter = 0;        // target count
    int32_t SortOrder = 0;         // row order among rows of equal status, ascending
    int32_t GroupId = 0;           // family (above)
    int32_t DisplayRequireId = 0;  // achievement whose reward must be taken before this row shows; below 1: none
};
