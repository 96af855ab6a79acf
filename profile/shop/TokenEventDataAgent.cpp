/*
 * Reads the token event over several frames, because its picture has to be downloaded, and answers
 * whether the event held by the connection manager is still running. The reading fills this
 * agent's own members, whereas the running test looks only at the manager's.
 */
#include "profile/shop/TokenEventDataAgent.h"

#include "engine/core/time/DateTime.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/PictureDownload.h"

engine::Routine TokenEventDataAgent::DoWork(std::any param, Callback callback) {
    // The coroutine holds a shared reference to its agent, so the members used after the yield
    // still exist if the other owners let go meanwhile.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    TokenEventDetail = nullptr;
    TokenEventDataList.reset();
    const JSONObjectPtr* section = std::any_cast<JSONObjectPtr>(&param);
    if (section != nullptr) JsonObject = *section;
    std::vector<TokenEventDetailData> details;
    if (section != nullptr && IsStatusOk(JsonObject))
        details = ReadPackedJsonObjectArray<TokenEventDetailData>(JsonObject->GetField("detailList"));
    if (details.empty()) {
        if (callback) callback(false);
        co_return;
    }
    // The event stays in locals until the download is over, so nobody sees it during the wait
    // without its end time.
    auto detail = std::make_shared<TokenEventDetailData>(std::move(details.front()));
    std::vector<std::shared_ptr<TokenEventItemData>> items;
    for (TokenEventItemData& row : ReadPackedJsonObjectArray<TokenEventItemData>(JsonObject->GetField("itemList")))
        items.push_back(std::make_shared<TokenEventItemData>(std::move(row)));
    // The token picture, awaited over the following frames; a failed
    // download leaves it none.
    const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(detail->TokenImgUrl.value_or(""));
    co_yield picture;
    picture->Keep(detail->TokenImageOwner, detail->TokenImage);
    // With EndTimeLeft 60 and a download finished at 12:00:05, the event ends at 12:01:05.
    detail->EndTime = engine::DateTime::Now().AddSeconds(detail->EndTimeLeft);  // after the download
    TokenEventDetail = std::move(detail);
    TokenEventDataList = std::move(items);
    if (callback) callback(true);
}

bool TokenEventDataAgent::IsEventRunning() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->TokenEventDetail || !connection->TokenEventDataList ||
        connection->TokenEventDataList->empty())
        return false;
    return connection->TokenEventDetail->EndTime > engine::DateTime::Now();
}
