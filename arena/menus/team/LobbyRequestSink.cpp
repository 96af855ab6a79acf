/*
 * Records outgoing lobby requests in one shared list and decodes incoming lobby results. Drop logs
 * and appends, and Received and Clear work on that same list; LobbyResult stands apart and gives
 * handlers a filled payload or a false that tells them to stop.
 */
#include "arena/menus/team/LobbyRequestSink.h"

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "realtime/messages/PbMessages.h"

namespace Zestrun {

namespace {
engine::Static<std::vector<LobbyRequestSink::Request>> s_Received;
}  // namespace

void LobbyRequestSink::Drop(const google::protobuf::Message& request) {
    // New makes an empty message of the request's runtime type, so the copy is complete though
    // only the base class is known here.
    std::shared_ptr<google::protobuf::Message> copy(request.New());
    copy->CopyFrom(request);
    const std::string name = request.GetDescriptor()->name();
    engine::Log::Info("lobby: built " + name + " " + PbMessages::ToJson(request) + " (no channel)");
    s_Received->push_back({name, std::move(copy)});
}

// Refers to the live list: a later Drop or Clear changes what the caller sees.
const std::vector<LobbyRequestSink::Request>& LobbyRequestSink::Received() { return *s_Received; }

void LobbyRequestSink::Clear() { s_Received->clear(); }

std::string LobbyResultName(RetCode code) {
    const std::string name = engine::TypeOf<RetCode>()->EnumName(static_cast<int64_t>(code));
    return name.empty() ? std::to_string(static_cast<int32_t>(code)) : name;
}

bool LobbyResult(RetCode code, const Pb::RetInfo& retInfo, google::protobuf::Message& payload) {
    const std::string& data = retInfo.data();
    if (PbMessages::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), payload)) return true;
    engine::Log::Warning(LobbyResultName(code) + ": the payload is not a " + payload.GetDescriptor()->name() +
                         " (" + std::to_string(data.size()) + " bytes); the result is dropped");
    return false;
}

}  // namespace Zestrun
