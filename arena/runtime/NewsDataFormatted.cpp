/*
 * Parses a news item's date texts on demand for a display date and a running test, with one
 * mutable flag keeping repeated calls on a bad text from logging again.
 */
#include "arena/runtime/NewsDataFormatted.h"

#include "arena/runtime/RuntimeDataManager.h"
#include "engine/core/app/Log.h"

namespace Zestrun {

bool NewsDataFormatted::ReadDate(const std::string& text, engine::DateTime& out) const {
    if (engine::DateTime::TryParse(text, out)) return true;
    if (!m_WarnedBadDate) {
        m_WarnedBadDate = true;
        engine::Log::Warning("news " + std::to_string(Id) + ": the date \"" + text + "\" cannot be read");
    }
    return false;
}

std::string NewsDataFormatted::DisplayDate() const {
    engine::DateTime start;
    if (StartTime.empty() || !ReadDate(StartTime, start)) return "";
    return start.Date().ToString("d");
}

bool NewsDataFormatted::IsRunning() const {
    engine::DateTime start;
    engine::DateTime end;
    if (StartTime.empty() || EndTime.empty()) return false;
    if (!ReadDate(StartTime, start) || !ReadDate(EndTime, end)) return false;
    const engine::DateTime now = *RuntimeDataManager::ServerDateTime;
    // The window is half-open: 10:00 to 12:00 runs at 10:00:00 and has ended at 12:00:00.
    return now >= start && now < end;
}

}  // namespace Zestrun
