/*
 * Unpacks the table "dataList" into FunctionEnableDataList and leaves that list untouched when no
 * row was read.
 */
#include "profile/services/agents/OfflineFunctionEnableAgent.h"

bool OfflineFunctionEnableAgent::ReadTable(const JSONObjectPtr& document) {
    std::vector<FunctionEnableData> rows = ReadPackedJsonObjectArray<FunctionEnableData>(document->GetField("dataList"));
    if (rows.empty()) return false;
    FunctionEnableDataList = std::move(rows);
    return true;
}
