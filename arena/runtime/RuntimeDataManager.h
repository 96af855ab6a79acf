#pragma once
// Zestrun::RuntimeDataManager — the arena's run-time data: the session
// token, the server clock and the news the last reply carried. Class-wide
// values that each Application starts afresh.
//
// ServerDateTime is set from replies; StartServerTimer (re)starts the one
// routine that adds a second to it after each second of real time (on a
// hidden object kept across scene loads), so a second call never makes
// the clock run twice as fast.

#include <string>
#include <vector>

#include "arena/runtime/NewsDataFormatted.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/time/DateTime.h"

namespace Zestrun {

class RuntimeDataManager {
public:
    RuntimeDataManager() = delete;

    static engine::Static<std::string> Token;                                 // the arena session token (a secret)
    static engine::Static<engine::DateTime> ServerDateTime;                   // the arena server clock
    static engine::Static<std::vector<NewsDataFormatted>> NewsDataFormattedList;  // news of the last reply
    static engine::Static<engine::Event<>> OnNewsDataLoaded;                  // raised when the news list was replaced

    static void StartServerTimer();
};

}  // namespace Zestrun
