#pragma once
// WishingPoolAgent — reads the server-data section "wishingpool" (param: the
// section as a JSONObjectPtr). The section must have "status" "ok", exactly
// one row in its packed table "wishingPool" and exactly MAX_PRIZE_COUNT (8)
// in "wishingPoolPrize"; then each prize's picture is downloaded in table
// order, one at a time (PictureDownload: http and https only). A failed
// download ends the read with false: no pool for the run. A prize without
// picture address keeps its place with no picture, so the screen's eight
// frames stay in the server's order. On success the pool row and the eight
// formatted prizes are the results and the callback gets true.

#include <cstdint>
#include <memory>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/WishingPoolData.h"
#include "profile/shop/WishingPoolPrizeDataFormatted.h"

class WishingPoolAgent : public DownloadDataAgentBase {
public:
    static constexpr size_t MAX_PRIZE_COUNT = 8;

    engine::Routine DoWork(std::any param, Callback callback) override;

    std::shared_ptr<::WishingPoolData> WishingPoolData;                                         // the pool; none until read
    std::vector<std::shared_ptr<WishingPoolPrizeDataFormatted>> WishingPoolPrizeDataFormattedList;  // its prizes with pictures
};
