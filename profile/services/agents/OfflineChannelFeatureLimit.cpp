/*
 * Unpacks the table "disableList" into disableCharInfoArray and answers whether a character id
 * occurs in such a list. IsHidden is static and works on the list it is given, so a caller can
 * pass a copy kept elsewhere.
 */
#include "profile/services/agents/OfflineChannelFeatureLimit.h"

#include <algorithm>

#include "foundation/config/GameConfig.h"

bool OfflineChannelFeatureLimit::IsHidden(const std::optional<std::vector<CharInfoLimitData>>& list, int32_t charInfoId) {
    if (!list || GameConfig::GameBuildTarget == GameConfig::BuildTarget::DEBUG) return false;
    return std::any_of(list->begin(), list->end(),
                       [charInfoId](const CharInfoLimitData& row) { return row.CharInfoId == charInfoId; });
}

bool OfflineChannelFeatureLimit::ReadTable(const JSONObjectPtr& document) {
    std::vector<CharInfoLimitData> rows = ReadPackedJsonObjectArray<CharInfoLimitData>(document->GetField("disableList"));
    // Returning before the assignment leaves the array as it was when no row was read.
    if (rows.empty()) return false;
    disableCharInfoArray = std::move(rows);
    return true;
}
