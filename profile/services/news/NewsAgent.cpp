/*
 * Turns the rows of the "news" table into display items and then fetches their pictures,
 * suspending at each download. The items are built in a local list and published in
 * NewsDataFormatedList only after the last download has ended, so a reader does not meet a
 * half-filled list.
 */
#include "profile/services/news/NewsAgent.h"

#include <utility>

#include "foundation/text/NewsMarkup.h"
#include "profile/services/PictureDownload.h"
#include "profile/services/sections/SectionAgents.h"

std::shared_ptr<NewsDataFormatted> NewsAgent::NewsDataToNewsDataFormated(const NewsData& row) {
    auto item = std::make_shared<NewsDataFormatted>();
    item->Title = row.Title;
    for (NewsMarkup::Piece& piece : NewsMarkup::Pieces(row.Msg.value_or(""))) {
        auto content = std::make_shared<NewsContent>();
        content->Type = piece.kind;
        content->Text = std::move(piece.text);
        // For a text piece Url stays null, whatever address the markup reader left in it.
        if (piece.kind != NewsMarkup::Kind::Text) content->Url = std::move(piece.address);
        item->NewsContentList.push_back(std::move(content));
    }
    return item;
}

engine::Routine NewsAgent::DoWork(std::any param, Callback callback) {
    // Keeps the agent alive across the downloads, as the routine stores into its member at the
    // end.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const auto rows = server_sections::ReadRows<NewsData>(*this, param, "news");
    if (!rows || rows->empty()) {
        if (callback) callback(false);
        co_return;
    }
    List items;
    items.reserve(rows->size());
    for (const std::shared_ptr<NewsData>& row : *rows) items.push_back(NewsDataToNewsDataFormated(*row));
    // The references stay valid across the yield because items lives in the coroutine frame and is
    // not resized during the walk.
    for (const std::shared_ptr<NewsDataFormatted>& item : items)
        for (const std::shared_ptr<NewsContent>& piece : item->NewsContentList) {
            if (piece->Type != NewsContentEnum::Image) continue;
            const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(piece->Url.value_or(""));
            co_yield picture;
            // Fills both the owning pointer and the Ref; the owner is what keeps the texture alive
            // after the download object is gone.
            picture->Keep(piece->ImageOwner, piece->Image);  // a failed picture leaves it none
        }
    // Reached even when pictures failed, so true means the news was read, not that each image is
    // present.
    NewsDataFormatedList = std::move(items);
    if (callback) callback(true);
}
