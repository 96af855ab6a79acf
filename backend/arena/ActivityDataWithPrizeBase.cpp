/*
 * Turns a packed prize table into groups, replacing the earlier ones on each read.
 */
#include "backend/arena/ActivityDataWithPrizeBase.h"

namespace Zestrun {

void ActivityDataWithPrizeBase::ReadPrizes(const JSONObjectPtr& json) {
    if (json) PrizeDatas = ConvertTo(Util::ReadPackedJsonObjectArray<ActivityPrizeData>(json));
}

// GroupIds 2, 5, 2 give two groups: 2 with the first and third prize, then 5 with the second.
std::vector<ActivityPrizeDataFormatted> ActivityDataWithPrizeBase::ConvertTo(const std::vector<ActivityPrizeData>& prizes) {
    std::vector<ActivityPrizeDataFormatted> groups;
    for (const ActivityPrizeData& prize : prizes) {
        auto group = groups.begin();
        while (group != groups.end() && group->GroupId != prize.GroupId) ++group;
        if (group == groups.end()) {
            groups.push_back(ActivityPrizeDataFormatted{prize.GroupId, {}});
            // push_back may move the storage, so the iterator is taken anew.
            group = groups.end() - 1;
        }
        group->PrizeDatas.push_back(prize);
    }
    return groups;
}

}  // namespace Zestrun
