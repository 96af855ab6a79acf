#include "profile/services/sections/PromoteCharAgent.h"

#include <algorithm>

#include "profile/services/PictureDownload.h"

engine::Routine PromoteCharAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const JSONObjectPtr* input = std::any_cast<JSONObjectPtr>(&param);
    if (input) JsonObject = *input;
    if (!input || !IsStatusOk(JsonObject)) {
        if (callback) callback(false);
        co_return;
    }
    // The records live in one block; each pointer of the list shares it, so
    // the block lives as long as any record is held.
    auto block = std::make_shared<std::vector<PromoteCharData>>(
        ReadPackedJsonObjectArray<PromoteCharData>(JsonObject->GetField("data")));
    if (block->empty()) {
        if (callback) callback(false);
        co_return;
    }
    std::vector<std::shared_ptr<PromoteCharData>> records;
    records.reserve(block->size());
    for (PromoteCharData& row : *block) records.emplace_back(block, &row);
    for (const std::shared_ptr<PromoteCharData>& record : records) {
        record->iconOwner.reset();
        record->iconImage = nullptr;
        if (record->HintsUrl.empty()) continue;
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(record->HintsUrl);
        co_yield picture;
        picture->Keep(record->iconOwner, record->iconImage);  // a failed picture leaves it none
    }
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    charInfoArray = std::move(records);
    if (callback) callback(true);
}
