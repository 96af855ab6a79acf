#pragma once
// Zestrun::NewsAgent — reads the "News" packed table of a reply (a JSON
// array in param, a JSONObjectPtr) into news items:
// - no rows, or a table the packed reader refuses (one warning): calls
//   back false and stores nothing (no status is looked at);
// - every row becomes an item by the news markup (NewsMarkup), the banner
//   (a non-empty BannerUrl) first as an image piece with empty text;
// - every image piece starts its own picture download (ImageDownloadAgent
//   through HttpCommandExecuter::AgentDoWork) without waiting: the
//   downloads run side by side and each sets its piece's Image when it
//   succeeds, also after the callback, a failure leaving the piece without;
// - the items are sorted by ascending OrderIndex (equal keys in no set
//   order), stored in NewsDataFormattedList, and the agent calls back true.

#include <memory>
#include <vector>

#include "arena/runtime/NewsDataFormatted.h"
#include "backend/arena/AgentBase.h"

namespace Zestrun {

class NewsAgent : public AgentBase {
public:
    std::vector<NewsDataFormatted> NewsDataFormattedList;  // the items by OrderIndex

    engine::Routine DoWork(std::any param, Callback callback) override;

    // A row to a new item: the row's fields, the banner piece and the pieces of its message.
    static NewsDataFormatted NewsDataToNewsDataFormated(const NewsData& row);
};

}  // namespace Zestrun
