#pragma once
// ShopRebateAgent — the download agent of the server's rebate table, run at
// once (DoWorkSync, param: the server-data document as a JSONObjectPtr): a
// document whose "status" text is "ok" and whose "rebate" table holds at
// least one row gives its rows and true; anything else (no document, no
// status, another status, no rows, a table that cannot be read) gives false
// and leaves ShopRebateDataList none, so the manager keeps what it held.
// The document is outside input: nothing here throws on it.

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"

class ShopRebateData;

class ShopRebateAgent : public DownloadDataAgentBase {
public:
    using RebateList = std::vector<std::shared_ptr<ShopRebateData>>;

    // Calls the callback exactly once before returning.
    void DoWorkSync(std::any param, Callback callback) override;

    std::optional<RebateList> ShopRebateDataList;  // the rows read; none unless the read succeeded
};
