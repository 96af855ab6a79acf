#pragma once
// Zestrun::NetHelper — arena command results that arrive in realtime
// messages: a Pb::RetInfo whose Data is a Pb::JsonDataResult, whose Result
// is a signed command reply (SignedCommandReply).
//
// HandleResult<T> checks the reply: a text failing the check (or data that
// is no JsonDataResult, or a JSON text that does not parse) logs an error
// without the text and calls the fail handler with -1. A "Status" other
// than exactly "Ok" goes to handleErrorCode with "ErrorCode" (0 when
// missing; -1 when it is no integer). Otherwise a new T reads the object
// under the field name and goes to the ok handler. No popup is raised on
// this road.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/arena/ArenaCommandData.h"
#include "foundation/json/JSONObject.h"
#include "foundation/protocol/PbForward.h"


namespace Zestrun {

class NetHelper {
public:
    using FailHandler = std::function<void(int)>;

    NetHelper() = delete;

    template <class T>
    static void HandleResult(const Pb::RetInfo& info, const std::string& fieldName,
                             const std::function<void(std::shared_ptr<T>)>& okHandler, const FailHandler& failHandler) {
        JSONObjectPtr reply;
        if (!ReadReply(info, reply, failHandler)) return;
        if (!okHandler) return;
        auto data = std::make_shared<T>();
        data->ReadJson(reply->GetField(fieldName));
        okHandler(std::move(data));
    }

    // Calls the fail handler with the code when there is one (true); false without.
    static bool handleErrorCode(int errorCode, const JSONObjectPtr& errorParam, const FailHandler& failHandler);
    static bool ValidateData(std::string_view data, std::string& jsonText);

private:
    // Steps 1 to 3 of HandleResult: true with the reply when its status is "Ok".
    static bool ReadReply(const Pb::RetInfo& info, JSONObjectPtr& reply, const FailHandler& failHandler);
};

}  // namespace Zestrun
