#include "profile/services/ConnectionManager.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "foundation/util/Util.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/agents/OfflineChannelFeatureLimit.h"
#include "profile/services/agents/OfflineFunctionEnableAgent.h"

BD_REGISTER_TYPE(ConnectionManager)

engine::Static<engine::Event<>> ConnectionManager::OnEnableSocialEvent;

void ConnectionManager::Reflect(engine::TypeBuilder<ConnectionManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}

namespace {

// Starts an offline file agent's routine on the manager; `done` gets the
// agent and the result once it calls back. A name that cannot be a
// streaming asset is a failed read.
template <class Agent, class Done>
void StartOfflineRead(ConnectionManager& manager, const char* fileName, Done done) {
    auto agent = std::make_shared<Agent>();
    std::string location;
    try {
        location = Util::GetStreamingAssetsPath(fileName);
    } catch (const std::exception&) {
        done(*agent, false);
        return;
    }
    manager.StartRoutine(agent->DoWork(location, [agent, done](bool ok) { done(*agent, ok); }));
}

const char* TrueFalse(bool ok) { return ok ? "True" : "False"; }

}  // namespace

void ConnectionManager::OnStarted() {
    if (Registered() != this) return;
    loadOfflineChannelFeatureLimit();
    loadOfflineFunctionEnable();
}

void ConnectionManager::loadOfflineChannelFeatureLimit() {
    engine::Ref<ConnectionManager> self(this);
    StartOfflineRead<OfflineChannelFeatureLimit>(*this, OfflineChannelFeatureLimit::FILE_NAME,
                                                 [self](OfflineChannelFeatureLimit& agent, bool ok) {
        engine::Log::Info(std::string("Offline Channel Feature Limit data: ") + TrueFalse(ok));
        if (ok && self) self->CharInfoLimitDataList = std::move(agent.disableCharInfoArray);
    });
}

void ConnectionManager::loadOfflineFunctionEnable() {
    engine::Ref<ConnectionManager> self(this);
    StartOfflineRead<OfflineFunctionEnableAgent>(*this, OfflineFunctionEnableAgent::FILE_NAME,
                                                 [self](OfflineFunctionEnableAgent& agent, bool ok) {
        engine::Log::Info(std::string("Offline function enable data: ") + TrueFalse(ok));
        if (ok && self) self->FunctionEnableDataList = std::move(agent.FunctionEnableDataList);
    });
}
