#pragma once
// Zestrun::RuntimeDataManager — the arena's run-time data of the current
// login: the session token, the waiting room's matching result, queued
// invitations, the shop page to open, the server clock with the time to the
// next daily reset, and the news the last reply carried. Class-wide values
// that each Application starts afresh; Reset drops them (and the clock)
// within a run, as leaving the arena menu does.
//
// ServerDateTime is set from replies; StartServerTimer (re)starts the one
// clock routine (on a hidden object kept across scene loads), so a second
// call never makes the clock run twice as fast. The clock follows real
// time (Time::realtimeSinceStartup), not game time: at each resumption it
// adds the real seconds since its last advance, so a long frame loses
// nothing. NextResetTimeSpan is the time left to the next daily reset, the
// first 03:00 of server time after ServerDateTime (03:00:00 exactly gives
// the next day's).
//
// Token is a secret: it is never logged.

#include <deque>
#include <string>
#include <vector>

#include "arena/runtime/NewsDataFormatted.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/TimeSpan.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class RuntimeDataManager {
public:
    RuntimeDataManager() = delete;

    static engine::Static<std::string> Token;                                 // the arena session token (a secret)
    static engine::Static<pb::WaitingRoomStartMatchingResult> WaitingRoomStartMatchingResult;  // empty until set
    static engine::Static<std::deque<pb::InviteJoinWaitingRoom>> InviteJoinRoomQueue;          // oldest first
    static engine::Static<bool> shopType;                                     // true opens the coin page
    static engine::Static<engine::DateTime> ServerDateTime;                   // the arena server clock
    static engine::Static<engine::TimeSpan> NextResetTimeSpan;                // time left to the next daily reset
    static engine::Static<float> LastCheckTime;                               // real seconds at the clock's last advance
    static engine::Static<std::vector<NewsDataFormatted>> NewsDataFormattedList;  // news of the last reply
    static engine::Static<engine::Event<>> OnNewsDataLoaded;                  // raised when the news list was replaced

    static void StartServerTimer();
    // Drops every value and stops the clock; the next use starts afresh.
    static void Reset();

    // The first daily reset (03:00 server time) strictly after `now`.
    static engine::DateTime NextResetAfter(const engine::DateTime& now);
};

}  // namespace Zestrun
