#pragma once
// ServerDataAgent — the agent of the server-data request: its routine GETs
// the request URL (text in param), checks the signed reply, requires the
// document's "status" to be "ok" and reads its "time" (seconds since
// 1970-01-01 00:00:00 UTC, a fraction allowed, as a number or a text).
// ServerDate becomes the local calendar date (midnight) of that moment and
// the callback gets true; the document stays in JsonObject for the
// manager's dispatch.
//
// It calls back false for a transport error or an HTTP error status, a
// reply that fails its check or is no JSON, no "status" or another status
// text, and a "time" that is missing, unreadable, not finite or outside the
// dates the calendar holds; ServerDate then stays MinValue. The request has
// no time limit of its own: the engine's connect and stall time-outs end a
// silent server.

#include <optional>
#include <string_view>

#include "engine/core/time/DateTime.h"
#include "profile/services/agents/DownloadDataAgentBase.h"

class ServerDataAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    // What the routine does with a reply's text once received: the check,
    // the status and the date. True when it set ServerDate.
    bool ReadReply(std::string_view text);

    // The local date (midnight) of a reply document's "time"; none when it
    // has none or it cannot be read as a date.
    static std::optional<engine::DateTime> ReadServerDate(const JSONObjectPtr& document);

    engine::DateTime ServerDate;  // local date of the server time; MinValue until a reply passed
};
