/*
 * Rebuilds a definition table in two passes over a copied entry list. The first finds the id
 * range, the second places each definition by its id, and the table itself is written only after
 * both have succeeded.
 */
#include "profile/defs/IIndexedInfo.h"

#include <limits>
#include <string>

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(IIndexedInfo)
BD_REGISTER_TYPE(IIndexedInfoRes)

void SortInfoArray(IIndexedInfoRes& infoRes) {
    const std::vector<IIndexedInfo*> old = infoRes.getInfoArray();
    int32_t lowest = std::numeric_limits<int32_t>::max(), highest = std::numeric_limits<int32_t>::min();
    bool any = false;
    for (IIndexedInfo* info : old) {
        if (!info) continue;
        any = true;
        lowest = std::min(lowest, info->InfoId());
        highest = std::max(highest, info->InfoId());
    }
    if (!any) return;
    int32_t first = infoRes.getFirstInfoId();
    if (lowest < first) first = lowest;
    // With first id 4001 and definitions 4003 and 4005 this makes five entries, of which 0, 1 and
    // 3 stay null.
    std::vector<IIndexedInfo*> sorted(size_t(int64_t(highest) - first + 1), nullptr);
    for (IIndexedInfo* info : old) {
        if (!info) continue;
        IIndexedInfo*& slot = sorted[size_t(int64_t(info->InfoId()) - first)];
        if (slot && slot != info) {
            engine::Log::Info("duplicated infoId " + std::to_string(info->InfoId()));
            return;
        }
        slot = info;
    }
    infoRes.setFirstInfoId(first);
    infoRes.setInfoArray(sorted);
}
