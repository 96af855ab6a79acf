/*
 * Fetches the signed server reply and takes the local calendar date from its "time". DoWork hands
 * the transfer to GetAndRead, which is given ReadReply to judge the text; ReadReply stores
 * ServerDate only after the signature, status and date have all passed.
 */
#include "profile/services/agents/ServerDataAgent.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "foundation/text/NumberText.h"
#include "foundation/util/Util.h"

std::optional<engine::DateTime> ServerDataAgent::ReadServerDate(const JSONObjectPtr& document) {
    if (!document) return std::nullopt;
    const JSONObjectPtr time = document->GetField("time");
    if (!time) return std::nullopt;
    const std::optional<std::string> text = time->str();
    double seconds = 0;
    // Infinity and NaN are rejected here because they have no calendar date.
    if (!text || !NumberText::TryParseDouble(*text, seconds) || !std::isfinite(seconds)) return std::nullopt;
    try {
        // Date() drops the time of day: 86400.5 is half a second into 2 January 1970 UTC, and the
        // result is midnight of the local day containing that moment.
        return Util::UnixTimeStampToDateTime(seconds).Date();
    } catch (const std::exception&) {
        return std::nullopt;  // before year 1 or after year 9999
    }
}

bool ServerDataAgent::ReadReply(std::string_view text) {
    if (!ParseJsonObject(text, true) || !IsStatusOk(JsonObject)) return false;
    const std::optional<engine::DateTime> date = ReadServerDate(JsonObject);
    if (!date) return false;
    ServerDate = *date;
    return true;
}

engine::Routine ServerDataAgent::DoWork(std::any param, Callback callback) {
    // The lambda captures a bare this, so the agent must still be alive when it is called.
    return GetAndRead(std::move(param), std::move(callback), [this](std::string_view text) { return ReadReply(text); });
}
