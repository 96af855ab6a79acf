#pragma once
// ShopRebateAgent — reads the server's rebate table out of the server-data
// document at once: a document whose "status" text is "ok" and whose
// "rebate" table holds at least one row gives its rows and true; anything
// else (no status, another status, no rows, a cell that does not read as
// its field) gives false and no rows. The document is outside input:
// nothing here throws on it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/json/JSONObject.h"

class ShopRebateData;

class ShopRebateAgent {
public:
    using RebateList = std::vector<std::shared_ptr<ShopRebateData>>;

    // Calls the callback exactly once before returning.
    void DoWorkSync(const JSONObjectPtr& document, const std::function<void(bool)>& callback);

    std::optional<RebateList> ShopRebateDataList;  // the rows read; none unless the read succeeded
};
