#pragma once
// Zestrun::ActivityPrizeDataFormatted — the prizes of one group of a timed
// server activity, in the order the server listed them.

#include <cstdint>
#include <vector>

#include "backend/arena/ActivityPrizeData.h"

namespace Zestrun {

class ActivityPrizeDataFormatted {
public:
    int32_t GroupId = 0;                      // the group
    std::vector<ActivityPrizeData> PrizeDatas;  // its prizes
};

}  // namespace Zestrun
