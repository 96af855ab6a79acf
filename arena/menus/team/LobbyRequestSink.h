#pragma once
// Zestrun::LobbyRequestSink — where the arena menus hand the requests they
// build for the lobby service. This system has no channel to that service:
// each request is logged as "lobby: built <message name> <message as JSON>
// (no channel)" and kept in the received list (tests read it), then goes no
// further. The list starts empty with each Application.
//
// LobbyResult parses a result's payload for a handler: a payload that is
// not the expected message is logged (warning) with the result's name and
// the handler drops the result.

#include <memory>
#include <string>
#include <vector>

#include "foundation/protocol/PbForward.h"
#include "foundation/protocol/RetCode.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class LobbyRequestSink {
public:
    LobbyRequestSink() = delete;

    struct Request {
        std::string name;                                   // the message's name, "CmdInviteJoinWaitingRoom"
        std::shared_ptr<const google::protobuf::Message> message;  // a copy of what was built
    };

    // Logs the request and keeps a copy; nothing is sent.
    static void Drop(const google::protobuf::Message& request);
    // What was handed over since the Application began (or Clear), oldest first.
    static const std::vector<Request>& Received();
    static void Clear();
};

// The lobby result's name ("FRIEND_ONLINE"), or its number when unknown.
std::string LobbyResultName(RetCode code);
// Replaces `payload` by the message in `retInfo.Data`; false, logged with
// the result's name, when the bytes are not that message.
bool LobbyResult(RetCode code, const Pb::RetInfo& retInfo, google::protobuf::Message& payload);

}  // namespace Zestrun
