#pragma once
// TokenEventDataAgent — reads the server-data section "tokenevent" (param:
// the section as a JSONObjectPtr). The routine clears the event, keeps the
// section in JsonObject and calls back false unless its "status" text is
// exactly "ok" and its table "detailList" yields at least one row. Then the
// first "detailList" row is the event and the rows of "itemList" (any
// number) its rewards; the picture at TokenImgUrl is downloaded
// (PictureDownload: http and https only) and, when that succeeded, held as
// TokenImage; EndTime becomes the local time after the download plus
// EndTimeLeft seconds, and the callback gets true.

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"

class TokenEventDataAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    // True when the registered connection manager holds the token event's
    // record and at least one of its rewards, and the event ends later than
    // the local now.
    static bool IsEventRunning();

    std::shared_ptr<TokenEventDetailData> TokenEventDetail;                         // the event; none until read
    std::optional<std::vector<std::shared_ptr<TokenEventItemData>>> TokenEventDataList;  // its rewards; none until read
};
