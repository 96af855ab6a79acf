#pragma once
// NewsAgent — reads the campaign news of a server-data reply (the whole
// reply object as param, a JSONObjectPtr) in routine form:
// - no "status" whose text is exactly "ok", or no rows in the packed table
//   "news": calls back false and stores nothing;
// - every row becomes an item by the news markup (NewsMarkup), in row
//   order; a row without Msg gives one empty text piece;
// - the pictures of the image pieces are fetched through PictureDownload,
//   one at a time, item by item and piece by piece; a failed picture leaves
//   its piece without Image and the walk goes on;
// - then NewsDataFormatedList holds the items and the agent calls back true.

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/news/NewsContent.h"

class NewsAgent : public DownloadDataAgentBase {
public:
    using List = std::vector<std::shared_ptr<NewsDataFormatted>>;

    std::optional<List> NewsDataFormatedList;  // the items in row order; none until read

    engine::Routine DoWork(std::any param, Callback callback) override;

    // A row to a new item: its title and the pieces of its message.
    static std::shared_ptr<NewsDataFormatted> NewsDataToNewsDataFormated(const NewsData& row);
};
