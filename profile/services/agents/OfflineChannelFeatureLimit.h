#pragma once
// OfflineChannelFeatureLimit — reads "channelfeaturelimit.txt" of the
// streaming assets (see OfflineConfigAgent): its table "disableList" names
// the characters this distribution channel must not show.
//
// A character is hidden when its definition id is the CharInfoId of some
// row; a list that is none hides nothing, and a DEBUG build
// (GameConfig::GameBuildTarget 1) shows every character whatever the list
// holds.

#include <cstdint>
#include <optional>
#include <vector>

#include "profile/defs/CharInfo.h"  // CharInfoLimitData
#include "profile/services/agents/OfflineConfigAgent.h"

class OfflineChannelFeatureLimit : public OfflineConfigAgent {
public:
    static constexpr const char* FILE_NAME = "channelfeaturelimit.txt";  // in the streaming assets

    // Whether the channel's list hides the character (see above).
    static bool IsHidden(const std::optional<std::vector<CharInfoLimitData>>& list, int32_t charInfoId);

    std::optional<std::vector<CharInfoLimitData>> disableCharInfoArray;  // the rows read; none unless the read succeeded

protected:
    bool ReadTable(const JSONObjectPtr& document) override;
};
