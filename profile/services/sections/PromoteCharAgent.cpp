#include "profile/services/sections/PromoteCharAgent.h"

#include <algorithm>

#include "profile/services/PictureDownload.h"
#include "profile/services/sections/SectionAgents.h"

engine::Routine PromoteCharAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    auto rows = server_sections::ReadRows<PromoteCharData>(*this, param, "data");
    if (!rows || rows->empty()) {
        if (callback) callback(false);
        co_return;
    }
    for (const std::shared_ptr<PromoteCharData>& record : *rows) {
        record->iconOwner.reset();
        record->iconImage = nullptr;
        if (record->HintsUrl.empty()) continue;
        const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(record->HintsUrl);
        co_yield picture;
        picture->Keep(record->iconOwner, record->iconImage);  // a failed picture leaves it none
    }
    std::stable_sort(rows->begin(), rows->end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    charInfoArray = std::move(*rows);
    if (callback) callback(true);
}
