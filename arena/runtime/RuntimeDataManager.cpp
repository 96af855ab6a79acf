/*
 * Holds the login's class-wide values and keeps the server clock running between replies.
 * StartServerTimer puts one endless routine on a persistent object; about once a real second that
 * routine advances ServerDateTime and works out NextResetTimeSpan again from it. ServerDateTime
 * should hold the server's time before the timer starts, because the routine takes its first reset
 * from it. Reset destroys the object and empties the values, event subscribers included.
 */
#include "arena/runtime/RuntimeDataManager.h"

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace Zestrun {

engine::Static<std::string> RuntimeDataManager::Token;
engine::Static<pb::WaitingRoomStartMatchingResult> RuntimeDataManager::WaitingRoomStartMatchingResult;
engine::Static<std::deque<pb::InviteJoinWaitingRoom>> RuntimeDataManager::InviteJoinRoomQueue;
engine::Static<bool> RuntimeDataManager::shopType{false};
engine::Static<engine::DateTime> RuntimeDataManager::ServerDateTime;
engine::Static<engine::TimeSpan> RuntimeDataManager::NextResetTimeSpan;
engine::Static<float> RuntimeDataManager::LastCheckTime{0.0f};
engine::Static<std::vector<NewsDataFormatted>> RuntimeDataManager::NewsDataFormattedList;
engine::Static<engine::Event<>> RuntimeDataManager::OnNewsDataLoaded;

namespace {

// Carries the clock's routine.
class ServerClockHost : public engine::Component {};

engine::Static<engine::Ref<ServerClockHost>> s_Host;  // the clock's object, once started

// Adds the real seconds since the last advance to the server clock.
void Advance() {
    // One reading serves both the sum and the new base, so no time between two advances is lost or
    // counted twice.
    const float now = engine::Time::realtimeSinceStartup();
    *RuntimeDataManager::ServerDateTime =
        RuntimeDataManager::ServerDateTime->AddSeconds(static_cast<double>(now - *RuntimeDataManager::LastCheckTime));
    *RuntimeDataManager::LastCheckTime = now;
}

// Starting the base at the present moment keeps the time before the start out of the first
// advance.
engine::Routine ServerTimerRoutine() {
    *RuntimeDataManager::LastCheckTime = engine::Time::realtimeSinceStartup();
    engine::DateTime reset = RuntimeDataManager::NextResetAfter(*RuntimeDataManager::ServerDateTime);
    while (true) {
        if (*RuntimeDataManager::ServerDateTime > reset)
            reset = RuntimeDataManager::NextResetAfter(*RuntimeDataManager::ServerDateTime);
        *RuntimeDataManager::NextResetTimeSpan = reset - *RuntimeDataManager::ServerDateTime;
        co_yield engine::WaitForSecondsRealtime{1.0f};
        Advance();
    }
}

}  // namespace

engine::DateTime RuntimeDataManager::NextResetAfter(const engine::DateTime& now) {
    const double offset = GameConfig::DAILY_RESET_TIME;
    // Shifting back by the offset makes the reset fall on midnight, where Date() can cut the day.
    // With 03:00, 02:00 on the 5th becomes 23:00 on the 4th and gives the 5th at 03:00; 03:00 on
    // the 5th becomes 00:00 and gives the 6th.
    return now.AddSeconds(-offset).Date().AddDays(1).AddSeconds(offset);
}

void RuntimeDataManager::StartServerTimer() {
    if (!*s_Host) {
        engine::GameObject* go = engine::GameObject::Create("RuntimeDataManager");
        engine::GameObject::DontDestroyOnLoad(go);
        *s_Host = engine::Ref<ServerClockHost>(go->AddComponent<ServerClockHost>());
    }
    (*s_Host)->StopAllRoutines();
    (*s_Host)->StartRoutine(ServerTimerRoutine());
}

void RuntimeDataManager::Reset() {
    if (*s_Host) engine::Object::Destroy((*s_Host)->gameObject());
    *s_Host = engine::Ref<ServerClockHost>();
    Token->clear();
    WaitingRoomStartMatchingResult->Clear();
    InviteJoinRoomQueue->clear();
    *shopType = false;
    *ServerDateTime = engine::DateTime();
    *NextResetTimeSpan = engine::TimeSpan();
    *LastCheckTime = 0.0f;
    NewsDataFormattedList->clear();
    *OnNewsDataLoaded = engine::Event<>();
}

}  // namespace Zestrun
