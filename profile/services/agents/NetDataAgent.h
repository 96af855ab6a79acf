#pragma once
// NetDataAgent — the agent of one friend-server request: its routine GETs
// the URL (text in param) and calls back once. True exactly when the
// transfer had no error, the reply passes the signed-reply check and its
// document's "status" is exactly "ok". JsonObject holds the document of
// every reply that passed the check (so an owner can read a failure's
// "status"), none otherwise. False for anything else, and when no reply has arrived DEFAULT_TIMEOUT
// seconds of real time (independent of the game speed) after the start: the
// request is then abandoned and a late reply is ignored. Nothing is retried.
//
// The log names the page only (the URL before its "?"): the query carries
// the account password. A transport error's text is logged with the URL cut
// out of it.

#include "profile/services/agents/DownloadDataAgentBase.h"

class NetDataAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

protected:
    // The outcome of a reply that passed the check (JsonObject set); an
    // agent reading tables stores its result here. This one: "status" "ok".
    virtual bool ReadReply();
};
