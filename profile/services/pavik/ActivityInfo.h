#pragma once
// ActivityInfo — one activity of the publisher SDK's activity list.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/reflect/Text.h"
#include "profile/services/pavik/ActivityPrizeInfo.h"

class ActivityInfo {
public:
    int32_t _id = 0;                                // "id"
    engine::Text _type;                             // "type"
    engine::Text _startTime;                        // "start_time"
    engine::Text _endTime;                          // "end_time"
    std::vector<ActivityPrizeInfo> _prizeInfoList;  // "prize_list", in order
};

using ActivityInfoList = std::vector<ActivityInfo>;
