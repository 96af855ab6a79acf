/*
 * Reads one wishing pool and its prizes, then fetches the prize pictures one after another across
 * frames. Results are built in locals and published together at the end, so any failure leaves the
 * members cleared.
 */
#include "profile/shop/WishingPoolAgent.h"

#include "profile/services/PictureDownload.h"

engine::Routine WishingPoolAgent::DoWork(std::any param, Callback callback) {
    // Keeps the agent alive across the yields, as its members are written after them.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    WishingPoolData = nullptr;
    WishingPoolPrizeDataFormattedList.clear();
    const JSONObjectPtr* section = std::any_cast<JSONObjectPtr>(&param);
    if (section != nullptr) JsonObject = *section;
    // The leading :: names the type, which the member of the same name hides inside this class.
    std::vector<::WishingPoolData> pools;
    std::vector<WishingPoolPrizeData> prizes;
    if (section != nullptr && IsStatusOk(JsonObject)) {
        pools = ReadPackedJsonObjectArray<::WishingPoolData>(JsonObject->GetField("wishingPool"));
        prizes = ReadPackedJsonObjectArray<WishingPoolPrizeData>(JsonObject->GetField("wishingPoolPrize"));
    }
    // Both counts must match exactly: a second pool or one prize too many is refused like a
    // missing one.
    if (pools.size() != 1 || prizes.size() != MAX_PRIZE_COUNT) {
        if (callback) callback(false);
        co_return;
    }
    std::vector<std::shared_ptr<WishingPoolPrizeDataFormatted>> list;
    for (WishingPoolPrizeData& prize : prizes) {
        auto formatted = std::make_shared<WishingPoolPrizeDataFormatted>();
        formatted->m_PrizeData = std::make_shared<WishingPoolPrizeData>(std::move(prize));
        // A prize without a picture address is kept with no texture, but a failed download refuses
        // the whole pool.
        if (!formatted->m_PrizeData->ImgUrl.empty()) {
            const std::shared_ptr<PictureDownload> picture = PictureDownload::Start(formatted->m_PrizeData->ImgUrl);
            co_yield picture;
            if (!picture->succeeded()) {
                if (callback) callback(false);
                co_return;
            }
            picture->Keep(formatted->m_TextureOwner, formatted->m_Texture);
        }
        list.push_back(std::move(formatted));
    }
    WishingPoolData = std::make_shared<::WishingPoolData>(std::move(pools.front()));
    WishingPoolPrizeDataFormattedList = std::move(list);
    if (callback) callback(true);
}
