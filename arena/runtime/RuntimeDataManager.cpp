#include "arena/runtime/RuntimeDataManager.h"

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

engine::Static<std::string> RuntimeDataManager::Token;
engine::Static<engine::DateTime> RuntimeDataManager::ServerDateTime;
engine::Static<std::vector<NewsDataFormatted>> RuntimeDataManager::NewsDataFormattedList;
engine::Static<engine::Event<>> RuntimeDataManager::OnNewsDataLoaded;

namespace {

// Carries the clock's routine.
class ServerClockHost : public engine::Component {};

engine::Static<engine::Ref<ServerClockHost>> s_Host;  // the clock's object, once started

engine::Routine AdvanceClock() {
    while (true) {
        co_yield engine::WaitForSecondsRealtime{1.0f};
        *RuntimeDataManager::ServerDateTime = RuntimeDataManager::ServerDateTime->AddSeconds(1);
    }
}

}  // namespace

void RuntimeDataManager::StartServerTimer() {
    if (!*s_Host) {
        engine::GameObject* go = engine::GameObject::Create("RuntimeDataManager");
        engine::GameObject::DontDestroyOnLoad(go);
        *s_Host = engine::Ref<ServerClockHost>(go->AddComponent<ServerClockHost>());
    }
    (*s_Host)->StopAllRoutines();
    (*s_Host)->StartRoutine(AdvanceClock());
}

}  // namespace Zestrun
