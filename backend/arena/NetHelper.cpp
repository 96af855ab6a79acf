/*
 * Unpacks and checks a command result from a realtime message, then reports failures through the
 * fail handler. ReadReply hands the parsed object to HandleResult only when its status is "Ok".
 */
#include "backend/arena/NetHelper.h"

#include <exception>

#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/SignedCommandReply.h"
#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

bool NetHelper::ReadReply(const Pb::RetInfo& info, JSONObjectPtr& reply, const FailHandler& failHandler) {
    Pb::JsonDataResult result;
    std::string json;
    // The order matters: the message must parse before its text can be checked, and json is used
    // only once the check has passed.
    bool passed = result.ParseFromString(info.data()) && ValidateData(result.result(), json);
    if (passed) {
        try {
            reply = JSONObjectParser::parseJSONObject(json);
        } catch (const std::exception&) {
            reply = nullptr;
        }
        // A valid JSON text that is no object, such as an array, also fails, because the field
        // lookups below need an object.
        passed = reply && reply->type == JSONObject::Type::OBJECT;
    }
    if (!passed) {
        engine::Log::Error("NetHelper: a realtime command result failed its check");
        if (failHandler) failHandler(-1);
        return false;
    }
    const JSONObjectPtr status = reply->GetField("Status");
    if (!status || status->type != JSONObject::Type::STRING || status->str() != std::string("Ok")) {
        // Stays -1 when ErrorCodeOf throws, so the fail handler still gets a call; a missing
        // "ErrorCode" gives 0 instead.
        int code = -1;
        try {
            code = HttpCommandExecuter::ErrorCodeOf(reply);
        } catch (const std::exception&) {
            engine::Log::Error("NetHelper: a realtime command result has an ErrorCode that is no integer");
        }
        handleErrorCode(code, reply->GetField("ErrorParam"), failHandler);
        return false;
    }
    return true;
}

bool NetHelper::handleErrorCode(int errorCode, const JSONObjectPtr& errorParam, const FailHandler& failHandler) {
    (void)errorParam;
    if (!failHandler) return false;
    failHandler(errorCode);
    return true;
}

bool NetHelper::ValidateData(std::string_view data, std::string& jsonText) {
    return SignedCommandReply::Check(data, jsonText);
}

}  // namespace Zestrun
