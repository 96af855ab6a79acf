#pragma once
// Zestrun::NewsDataFormatted — one arena news item as the news agent builds
// it from a "News" row: the row's fields and its display pieces (the banner
// first when it has one).
//
// DisplayDate: StartTime as an invariant short date ("MM/dd/yyyy"), empty
// when StartTime is empty. IsRunning: the arena server clock
// (RuntimeDataManager::ServerDateTime) is at or after StartTime and before
// EndTime; false when either is empty. A date text the parser rejects gives
// an empty DisplayDate and IsRunning false, with one warning per item.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/runtime/NewsContent.h"
#include "engine/core/time/DateTime.h"

namespace Zestrun {

class NewsDataFormatted {
public:
    int32_t Id = 0;
    std::string StartTime;
    std::string EndTime;
    std::string Title;
    int32_t OrderIndex = 0;
    std::string BannerUrl;
    std::vector<std::shared_ptr<NewsContent>> NewsContentList;  // banner first, then one per line

    std::string DisplayDate() const;
    bool IsRunning() const;

private:
    // Parses a date text; false (logging the item's first rejection) when the parser refuses it.
    bool ReadDate(const std::string& text, engine::DateTime& out) const;
    mutable bool m_WarnedBadDate = false;
};

}  // namespace Zestrun
