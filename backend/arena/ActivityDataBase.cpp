/*
 * Decides whether a timed activity is running and fills its texts and banner. ReadInfo stores the
 * times as plain text, and IsRunning parses them again on each call against the server clock.
 * StartDownloadImg uses the ImgUrl held at that moment, so ReadInfo has to come first.
 */
#include "backend/arena/ActivityDataBase.h"

#include "arena/data/RecordJson.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/ImageDownloadAgent.h"
#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"

namespace Zestrun {

namespace {

// The base's public texts as a record of their own, for the JSON reader.
struct ActivityTexts {
    BD_REFLECT_RECORD(ActivityTexts)
    std::string StartTime;
    std::string EndTime;
    std::string ImgUrl;
};

void ActivityTexts::Reflect(engine::TypeBuilder<ActivityTexts>& type) {
    type.Field("StartTime", &ActivityTexts::StartTime)
        .Field("EndTime", &ActivityTexts::EndTime)
        .Field("ImgUrl", &ActivityTexts::ImgUrl);
}

}  // namespace

bool ActivityDataBase::IsRunning() {
    if (StartTime.empty() || EndTime.empty()) return false;
    engine::DateTime start, end;
    if (!engine::DateTime::TryParse(StartTime, start) || !engine::DateTime::TryParse(EndTime, end)) {
        // IsRunning may be called repeatedly, so the flag keeps a bad text from logging a warning
        // each time.
        if (!m_WarnedDate) {
            m_WarnedDate = true;
            engine::Log::Warning("activity " + std::to_string(ActivityId()) +
                                 ": its start or end is not a date and time; it is not running");
        }
        return false;
    }
    const engine::DateTime now = *RuntimeDataManager::ServerDateTime;
    // The end is exclusive: with 10:00 to 12:00 the activity runs at 10:00 but no longer at 12:00.
    return now >= start && now < end;
}

void ActivityDataBase::ReadInfo(const JSONObjectPtr& json) {
    // Seeded with the current values, in the field order of ActivityTexts, so that texts the
    // object does not name survive the copy back.
    ActivityTexts texts{StartTime, EndTime, ImgUrl};
    RecordJson::Overwrite(texts, json);
    StartTime = texts.StartTime;
    EndTime = texts.EndTime;
    ImgUrl = texts.ImgUrl;
}

void ActivityDataBase::StartDownloadImg() {
    if (ImgUrl.empty()) return;
    auto agent = std::make_shared<ImageDownloadAgent>();
    // A weak reference lets the activity go away during the download. It needs an activity owned
    // by a shared_ptr; otherwise lock() gives null and Image stays unset.
    const std::weak_ptr<ActivityDataBase> self = weak_from_this();
    HttpCommandExecuter::AgentDoWork(agent, ImgUrl, [agent, self](bool ok) {
        if (!ok) return;
        if (const std::shared_ptr<ActivityDataBase> activity = self.lock()) activity->Image = agent->Image;
    });
}

}  // namespace Zestrun
