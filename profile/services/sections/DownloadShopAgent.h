#pragma once
// DownloadShopAgent — the shop list request: the routine GETs the request
// URL (text in param), checks the signed reply, requires the document's
// "status" to be "ok" and stores the rows of its table "shop" in table
// order. A transport or HTTP error, a reply that fails its check or is no
// JSON, another status, or a table without rows call back false and store
// nothing.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/sections/ShopData.h"

class DownloadShopAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    // What the routine does with a reply's text: the check, the status and
    // the table. True when it stored the rows.
    bool ReadReply(std::string_view text);

    std::optional<std::vector<std::shared_ptr<::ShopData>>> ShopDataList;  // the offers; none until read
};
