#pragma once
// MonthCardAgent, MemberCardAgent — read the switch sections "monthCard" and
// "memberCard" of a server-data reply (the section's object is the param of
// DoWorkSync): true exactly when the section's "status" is "ok" and its
// table "data" holds one row; that row is kept. Any other input (no object,
// another status, none or two rows) calls back false and keeps nothing, so
// the switch in force stays. Never throws on outside input.

#include <memory>

#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/shop/CardData.h"

class MonthCardAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;

    std::shared_ptr<::MonthCardData> MonthCardData;  // the row read; none unless the read succeeded
};

class MemberCardAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;

    std::shared_ptr<::MemberCardData> MemberCardData;  // the row read; none unless the read succeeded
};
