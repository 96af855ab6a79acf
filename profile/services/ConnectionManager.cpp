#include "profile/services/ConnectionManager.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/util/Util.h"
#include "profile/Inventory.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/DeviceIdPlugin.h"
#include "profile/services/FormEncoder.h"
#include "profile/services/agents/ServerDataAgent.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/wishingpool/WishingPoolRequestAgents.h"
#include "profile/shop/ShopRebateAgent.h"
#include "profile/shop/ShopRebateData.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/HorseLightData.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/services/agents/OfflineChannelFeatureLimit.h"
#include "profile/services/agents/OfflineFunctionEnableAgent.h"

BD_REGISTER_TYPE(ConnectionManager)

engine::Static<engine::Event<>> ConnectionManager::OnEnableSocialEvent;
engine::Static<engine::Event<>> ConnectionManager::OnEnableMonthCardEvent;
engine::Static<engine::Event<>> ConnectionManager::OnEnableMemberCardEvent;
engine::Static<engine::Event<>> ConnectionManager::OnNewTarvoDataLoaded;
engine::Static<engine::Event<>> ConnectionManager::OnUpdateCrossExtensionEvent;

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

bool ConnectionManager::RegisterSingleton() {
    if (!PeristentSingleton<ConnectionManager>::RegisterSingleton()) return false;
    gameObject()->SetName("ConnectionManager");
    return true;
}

void ConnectionManager::OnStarted() {
    if (Registered() != this) return;
    loadOfflineChannelFeatureLimit();
    loadOfflineFunctionEnable();
    if (CanLoadServerConfig()) loadServerData();
}

void ConnectionManager::OnEnabled() {
    if (Registered() != this) return;
    Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>(this, &ConnectionManager::OnLoadGameFinished));
    PavikPluginMsgManager::initOKEvent->Add(
        engine::Delegate<void(const std::string&)>(this, &ConnectionManager::OnPavikInitOK));
}

void ConnectionManager::OnDisabled() {
    if (Registered() != this) return;
    Inventory::finishedResourceLoadEvent->Remove(engine::Delegate<void()>(this, &ConnectionManager::OnLoadGameFinished));
    PavikPluginMsgManager::initOKEvent->Remove(
        engine::Delegate<void(const std::string&)>(this, &ConnectionManager::OnPavikInitOK));
}

void ConnectionManager::OnLoadGameFinished() {
    if (CanLoadServerConfig()) loadServerData();
}

void ConnectionManager::OnPavikInitOK(const std::string&) {
    if (CanLoadServerConfig()) loadServerData();
}

bool ConnectionManager::CanLoadServerConfig() const {
    if (m_LoadedServerData) return false;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return false;
    const Inventory* profile = Inventory::mainInstance();
    if (profile == nullptr || !profile->loadGameFinished) return false;
    return !GameConfig::EnablePavik || PavikPluginMsgManager::isInitOK();
}

void ConnectionManager::AddToDict(Params& params, const std::string& key, const std::string& value) {
    for (const auto& pair : params)
        if (pair.first == key) return;
    params.emplace_back(key, value);
}

void ConnectionManager::AddDefaultRequestParam(Params& params) {
    AddToDict(params, "channelId", FormEncoder::Escape(GameConfig::GetChannelId()));
    AddToDict(params, "versionCode", std::to_string(GameConfig::VersionCode));
    AddToDict(params, "simcardType", std::to_string(GameConfig::SimcardType));
}

std::string ConnectionManager::BuildUrlWithParam(const std::string& url, const Params& params) {
    std::string out = url + "?";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += '&';
        out += params[i].first;
        out += '=';
        out += params[i].second;
    }
    return out;
}

void ConnectionManager::loadServerData() {
    m_LoadedServerData = true;  // first, so that the request is made at most once per run
    Params params;
    AddDefaultRequestParam(params);
    const std::string url = BuildUrlWithParam(GameConfig::ServerSettingUrl, params);
    auto agent = std::make_shared<ServerDataAgent>();
    engine::Ref<ConnectionManager> self(this);
    StartRoutine(agent->DoWork(url, [self, agent](bool ok) {
        if (!ok || !self) return;
        self->loadServerDataOk = true;
        self->ServerDate = agent->ServerDate;
        self->Dispatch(agent->JsonObject);
        self->HandleLoadServerDataOk();
    }));
}

void ConnectionManager::Dispatch(const JSONObjectPtr& document) {
    using Loader = void (ConnectionManager::*)(const JSONObjectPtr&);
    struct Step {
        const char* name;  // the table of the document, or the section's field
        bool wholeDocument;
        Loader loader;
    };
    static constexpr Step kSteps[] = {
        {"rebate", true, &ConnectionManager::loadShopRebate},
        {"news", true, &ConnectionManager::loadNews},
        {"daygift", true, &ConnectionManager::loadDayGift},
        {"shop", true, &ConnectionManager::loadShop},
        {"freelogingift", false, &ConnectionManager::loadFreeLoginGift},
        {"newitemmall", false, &ConnectionManager::loadDownloadItemmallData},
        {"wishingpool", false, &ConnectionManager::loadWishingPool},
        {"bosschallenge", false, &ConnectionManager::loadBossChallenge},
        {"newtarvo", false, &ConnectionManager::loadNewTarvo},
        {"worldBoss", false, &ConnectionManager::loadWorldBoss},
        {"achievement", false, &ConnectionManager::loadAchievement},
        {"luckydraw", false, &ConnectionManager::loadLuckyDraw},
        {"promotechar", false, &ConnectionManager::loadPromoteChar},
        {"monthCard", false, &ConnectionManager::loadMonthCard},
        {"memberCard", false, &ConnectionManager::loadMemberCard},
        {"csbtndisplay", false, &ConnectionManager::loadCsBtnDisplay},
        {"tokenevent", false, &ConnectionManager::loadTokenEvent},
        {"rmbrewardevent", false, &ConnectionManager::loadRmbRewardEvent},
        {"buybuttonregion", false, &ConnectionManager::loadBuyButtonRegion},
        {"x7093Keycode", false, &ConnectionManager::loadX7093Keycode},
        {"hintsPopup", false, &ConnectionManager::loadHintsPopup},
        {"social", false, &ConnectionManager::loadSocial},
        {"bindaccountbutton", false, &ConnectionManager::loadBindAccountButton},
        {"horseLight", false, &ConnectionManager::loadHorseLightData},
        {"crossextension", false, &ConnectionManager::loadCrossExtensionData},
    };
    if (!document) return;
    for (const Step& step : kSteps) {
        // Sections fail on their own: a loader that throws ends its step only.
        try {
            if (step.wholeDocument) {
                (this->*step.loader)(document);
            } else if (const JSONObjectPtr section = document->GetField(step.name)) {
                (this->*step.loader)(section);
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("server data: the section \"") + step.name +
                               "\" could not be read: " + e.what());
        }
    }
}

void ConnectionManager::loadShopRebate(const JSONObjectPtr& document) {
    ShopRebateAgent agent;
    agent.DoWorkSync(document, [this, &agent](bool ok) {
        if (!ok) return;
        ShopRebateDataList = std::move(agent.ShopRebateDataList);
        OnShopRebateLoaded.Invoke();
    });
}

// Loaders whose agents are not built yet (docs/DECISIONS.md): their fields
// keep their initial values.
void ConnectionManager::loadNews(const JSONObjectPtr&) {}
void ConnectionManager::loadDayGift(const JSONObjectPtr&) {}
void ConnectionManager::loadFreeLoginGift(const JSONObjectPtr&) {}
void ConnectionManager::loadDownloadItemmallData(const JSONObjectPtr&) {}
void ConnectionManager::loadWishingPool(const JSONObjectPtr&) {}
void ConnectionManager::loadBossChallenge(const JSONObjectPtr&) {}
void ConnectionManager::loadNewTarvo(const JSONObjectPtr&) {}
void ConnectionManager::loadWorldBoss(const JSONObjectPtr&) {}
void ConnectionManager::loadAchievement(const JSONObjectPtr&) {}
void ConnectionManager::loadLuckyDraw(const JSONObjectPtr&) {}
void ConnectionManager::loadPromoteChar(const JSONObjectPtr&) {}
void ConnectionManager::loadMonthCard(const JSONObjectPtr&) {}
void ConnectionManager::loadMemberCard(const JSONObjectPtr&) {}
void ConnectionManager::loadCsBtnDisplay(const JSONObjectPtr&) {}
void ConnectionManager::loadTokenEvent(const JSONObjectPtr&) {}
void ConnectionManager::loadRmbRewardEvent(const JSONObjectPtr&) {}
void ConnectionManager::loadBuyButtonRegion(const JSONObjectPtr&) {}
void ConnectionManager::loadX7093Keycode(const JSONObjectPtr&) {}
void ConnectionManager::loadHintsPopup(const JSONObjectPtr&) {}
void ConnectionManager::loadSocial(const JSONObjectPtr&) {}
void ConnectionManager::loadBindAccountButton(const JSONObjectPtr&) {}
void ConnectionManager::loadHorseLightData(const JSONObjectPtr&) {}
void ConnectionManager::loadCrossExtensionData(const JSONObjectPtr&) {}
void ConnectionManager::loadSetting(const JSONObjectPtr&) {}
void ConnectionManager::loadShop(const JSONObjectPtr&) {}
void ConnectionManager::HandleLoadServerDataOk() {}

void ConnectionManager::loadShop() {
    // The shop agent is not built yet: the read fails, as a failed read does.
    OnShopDataLoaded.Invoke(false);
}

namespace {

// Starts a wishing-pool agent on the manager with the query; `done` gets
// the agent and the result.
template <class Agent, class Done>
void StartWishingPoolRequest(ConnectionManager& manager, const ConnectionManager::Params& params, Done done) {
    auto agent = std::make_shared<Agent>();
    const std::string url = ConnectionManager::BuildUrlWithParam(GameConfig::WishingPoolUrl, params);
    manager.StartRoutine(agent->DoWork(url, [agent, done](bool ok) { done(*agent, ok); }));
}

std::string DeviceId() { return FormEncoder::Escape(DeviceIdPlugin::getDeviceId()); }

}  // namespace

void ConnectionManager::registerWishingPool(int32_t recordId, const std::string& telephone, const std::string& qq,
                                            const std::string& name, const std::string& address) {
    Params params;
    AddToDict(params, "action", "register");
    AddToDict(params, "recordId", std::to_string(recordId));
    AddToDict(params, "deviceId", DeviceId());
    AddToDict(params, "tel", FormEncoder::Escape(telephone));
    AddToDict(params, "qq", FormEncoder::Escape(qq));
    AddToDict(params, "name", FormEncoder::Escape(name));
    AddToDict(params, "address", FormEncoder::Escape(address));
    engine::Ref<ConnectionManager> self(this);
    StartWishingPoolRequest<WishingPoolRegisterAgent>(*this, params, [self](WishingPoolRegisterAgent&, bool ok) {
        if (self) self->OnRegisterWishingPool.Invoke(ok);
    });
}

void ConnectionManager::drawWishingPool(int32_t wishingPoolId) {
    Params params;
    AddToDict(params, "action", "draw");
    AddToDict(params, "wishingPoolId", std::to_string(wishingPoolId));
    AddToDict(params, "deviceId", DeviceId());
    engine::Ref<ConnectionManager> self(this);
    StartWishingPoolRequest<WishingPoolDrawAgent>(*this, params, [self](WishingPoolDrawAgent& agent, bool ok) {
        if (!self) return;
        self->WishingPoolDrawResult = agent.WishingPoolDrawResult;
        self->OnDrawWishingPool.Invoke(ok, self->WishingPoolDrawResult);
    });
}

void ConnectionManager::getWishingPoolDrawCount(int32_t wishingPoolId) {
    Params params;
    AddToDict(params, "action", "drawCount");
    AddToDict(params, "wishingPoolId", std::to_string(wishingPoolId));
    AddToDict(params, "deviceId", DeviceId());
    engine::Ref<ConnectionManager> self(this);
    StartWishingPoolRequest<WishingPoolDrawCountAgent>(*this, params, [self](WishingPoolDrawCountAgent& agent, bool ok) {
        if (ok && self) self->WishingPoolDrawCount = agent.WishingPoolDrawCount;
    });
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
