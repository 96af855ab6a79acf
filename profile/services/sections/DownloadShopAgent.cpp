/*
 * Turns a shop reply into shared offer records, replacing the stored list only once the whole
 * reply has been accepted. DoWork hands the fetch to the base class and passes ReadReply as the
 * step that judges the text.
 */
#include "profile/services/sections/DownloadShopAgent.h"

#include <string>


bool DownloadShopAgent::ReadReply(std::string_view text) {
    if (!ParseJsonObject(text, true) || !IsStatusOk(JsonObject)) return false;
    std::vector<::ShopData> rows = ReadPackedJsonObjectArray<::ShopData>(JsonObject->GetField("shop"));
    if (rows.empty()) return false;
    std::vector<std::shared_ptr<::ShopData>> list;
    list.reserve(rows.size());
    for (::ShopData& row : rows) list.push_back(std::make_shared<::ShopData>(std::move(row)));
    ShopDataList = std::move(list);
    return true;
}

engine::Routine DownloadShopAgent::DoWork(std::any param, Callback callback) {
    return GetAndRead(std::move(param), std::move(callback), [this](std::string_view text) { return ReadReply(text); });
}
