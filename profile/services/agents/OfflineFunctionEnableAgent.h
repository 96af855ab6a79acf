#pragma once
// OfflineFunctionEnableAgent — reads "functionenable.txt" of the streaming
// assets (see OfflineConfigAgent): its table "dataList" holds the build's
// feature switches, which the manager keeps for the run.

#include <optional>
#include <vector>

#include "profile/services/agents/FunctionEnableData.h"
#include "profile/services/agents/OfflineConfigAgent.h"

class OfflineFunctionEnableAgent : public OfflineConfigAgent {
public:
    static constexpr const char* FILE_NAME = "functionenable.txt";  // in the streaming assets

    std::optional<std::vector<FunctionEnableData>> FunctionEnableDataList;  // the rows read; none unless the read succeeded

protected:
    bool ReadTable(const JSONObjectPtr& document) override;
};
