#pragma once
// SocialAgent — reads the section "social" of a server-data reply (the
// section's object is the param of DoWorkSync), a switch section: true
// exactly when the section's "status" is "ok" and its table "data" holds one
// row (a second row makes the section unreadable); SocialData is that row.

#include <memory>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/SocialData.h"

class SocialAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;

    std::shared_ptr<::SocialData> SocialData;  // the switch read; none unless the read succeeded
};
