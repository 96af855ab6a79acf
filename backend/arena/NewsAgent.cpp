/*
 * Turns packed news rows into items in three steps: each row is split into pieces, a download is
 * started for each image piece, and the items are sorted and stored. Pieces are held by shared
 * pointers, so a picture that arrives after the sort or the callback still reaches the piece in
 * the stored list. The list is assigned before the callback hears true, so a listener can read it
 * at once.
 */
#include "backend/arena/NewsAgent.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/ImageDownloadAgent.h"
#include "engine/core/app/Log.h"
#include "foundation/json/JSONObject.h"
#include "foundation/text/NewsMarkup.h"
#include "foundation/util/Util.h"

namespace Zestrun {

NewsDataFormatted NewsAgent::NewsDataToNewsDataFormated(const NewsData& row) {
    NewsDataFormatted item;
    item.Id = row.Id;
    item.StartTime = row.StartTime;
    item.EndTime = row.EndTime;
    item.Title = row.Title;
    item.OrderIndex = row.OrderIndex;
    item.BannerUrl = row.BannerUrl;
    // A row with a banner and a message of two pieces gives three pieces, the banner at index 0.
    if (!row.BannerUrl.empty()) {
        auto banner = std::make_shared<NewsContent>();
        banner->Type = NewsContentEnum::Image;
        banner->Url = row.BannerUrl;
        item.NewsContentList.push_back(std::move(banner));
    }
    for (NewsMarkup::Piece& piece : NewsMarkup::Pieces(row.Msg)) {
        auto content = std::make_shared<NewsContent>();
        content->Type = piece.kind;
        content->Text = std::move(piece.text);
        content->Url = std::move(piece.address);
        item.NewsContentList.push_back(std::move(content));
    }
    return item;
}

namespace {

// Starts the piece's picture; the piece gets it when the download succeeds.
void StartPicture(const std::shared_ptr<NewsContent>& piece) {
    auto download = std::make_shared<ImageDownloadAgent>();
    download->SrcObject = piece;
    // The callback holds the download agent and the agent holds the piece, so both last until the
    // answer even if the news list is replaced meanwhile.
    HttpCommandExecuter::AgentDoWork(download, piece->Url, [download](bool ok) {
        if (!ok) return;
        if (const auto* target = std::any_cast<std::shared_ptr<NewsContent>>(&download->SrcObject); target && *target)
            (*target)->Image = download->Image;
    });
}

}  // namespace

engine::Routine NewsAgent::DoWork(std::any param, Callback callback) {
    // Keeps the agent alive through the routine, since the callback may drop the last outside
    // reference to it.
    const std::shared_ptr<AgentBase> keep = weak_from_this().lock();
    // The pointer form of any_cast gives null for a param of another type; rows then stays empty
    // and the callback hears false.
    const JSONObjectPtr* table = std::any_cast<JSONObjectPtr>(&param);
    std::vector<NewsData> rows;
    try {
        if (table != nullptr) rows = Util::ReadPackedJsonObjectArray<NewsData>(*table);
    } catch (const std::exception& e) {  // a table the reader refuses (a header that is no array) has no rows
        engine::Log::Warning(std::string("news: ") + e.what());
        rows.clear();
    }
    if (rows.empty()) {
        if (callback) callback(false);
        co_return;
    }
    std::vector<NewsDataFormatted> items;
    items.reserve(rows.size());
    for (const NewsData& row : rows) items.push_back(NewsDataToNewsDataFormated(row));
    for (const NewsDataFormatted& item : items)
        for (const std::shared_ptr<NewsContent>& piece : item.NewsContentList)
            if (piece->Type == NewsContentEnum::Image) StartPicture(piece);
    // Equal keys keep the order of the rows: OrderIndex 2, 1, 2 gives the second row, then the
    // first, then the third.
    std::stable_sort(items.begin(), items.end(),
                     [](const NewsDataFormatted& a, const NewsDataFormatted& b) { return a.OrderIndex < b.OrderIndex; });
    NewsDataFormattedList = std::move(items);
    if (callback) callback(true);
}

}  // namespace Zestrun
