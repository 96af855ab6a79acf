#pragma once
// RmbRewardAgent — reads the server-data section "rmbrewardevent" at once
// (DoWorkSync, param: the section as a JSONObjectPtr). It clears the event,
// keeps the section in JsonObject and calls back false unless its "status"
// text is exactly "ok" and its table "detailList" yields at least one row.
// Then the first "detailList" row is the event and the rows of "itemList"
// its rewards, sorted by ReqAccRMB ascending (ties keep their row order),
// and the callback gets true.

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/RmbRewardData.h"
#include "profile/shop/RmbRewardEventDetailData.h"

class RmbRewardAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;

    std::shared_ptr<RmbRewardEventDetailData> m_EventDetail;                        // the event; none until read
    std::optional<std::vector<std::shared_ptr<RmbRewardData>>> m_RewardItemFormatedList;  // its rewards; none until read
};
