#pragma once
// FreeLoginGiftAgent — reads the section "freelogingift" of a server-data
// reply (the section's object is the param of DoWork, a routine): with
// "status" "ok" and exactly one row in "data" it downloads the row's ImgUrl
// (PictureDownload: http and https only) and waits for it; once the picture
// arrived it reads "resourceDataList" and calls back true when that holds at
// least one reward. Any other input, a failed picture or no reward calls
// back false and keeps nothing. Never throws on outside input.

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/FreeLoginGiftData.h"

class FreeLoginGiftAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    std::shared_ptr<::FreeLoginGiftDataFormatted> FreeLoginGiftDataFormatted;  // the gift; none until read
    std::optional<std::vector<std::shared_ptr<FreeLoginGiftResourceData>>> ResourceDataList;  // its rewards; none until read
};
