#pragma once
// LuckyDrawAgent — reads the server-data section "luckydraw" (param: the
// section as a JSONObjectPtr). With "status" "ok", a packed table
// "detailList" of at least one row and a packed table "itemList" of at least
// one prize, it calls back true with the rows (m_DrawDetail) and the prizes
// grouped by GroupId (itemInfoArray), each group in Index order (a stable
// sort: equal indexes keep file order). Anything less calls back false and
// leaves both empty, so the manager keeps what it held. A negative DrawProb
// reads as 0, with one warning for the section.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"

class LuckyDrawAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;

    std::vector<std::shared_ptr<LuckyDrawDetailData>> m_DrawDetail;                       // the settings rows
    std::map<int32_t, std::vector<std::shared_ptr<LuckyDrawItemData>>> itemInfoArray;  // prizes by group, in Index order
};
