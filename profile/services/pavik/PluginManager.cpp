/*
 * Runs one persistent component that drives the analytics sessions and relays publisher SDK
 * events. Creation claims the static slot, start hooks the events and opens the sessions, and a
 * routine logs the channel events once the profile is loaded; destruction undoes the hooks.
 * m_Registered gates start, quit and destruction, so a duplicate that lost the slot goes through
 * the same callbacks without effect. SDK limit reports all funnel into one handler that stores
 * them before it asks for a popup, while login and level-up funnel into UserReport.
 */
#include "profile/services/pavik/PluginManager.h"

#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "profile/Inventory.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/TalkingDataPlugin.h"
#include "profile/services/TrakPluginHelper.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

BD_REGISTER_TYPE(PavikRealNameStatus)
BD_REGISTER_TYPE(PluginManager)

void Reflect(engine::EnumBuilder<PavikRealNameStatus>& e) {
    e.Value("None", PavikRealNameStatus::None)
        .Value("MinorsPlaytimeLimit", PavikRealNameStatus::MinorsPlaytimeLimit)
        .Value("NoAuthPlaytimeLimit", PavikRealNameStatus::NoAuthPlaytimeLimit)
        .Value("MinorsPlaymentLimit", PavikRealNameStatus::MinorsPlaymentLimit)
        .Value("NoAuthPlaymentLimit", PavikRealNameStatus::NoAuthPlaymentLimit)
        .Value("MinorsCurfewLimit", PavikRealNameStatus::MinorsCurfewLimit);
}

void PluginManager::Reflect(engine::TypeBuilder<PluginManager>& type) { type.Base<engine::Component>(); }

engine::Static<engine::Ref<PluginManager>> PluginManager::_instance;

namespace {

using Handler = engine::Delegate<void(const std::string&)>;

// The SDK events the manager hears, with its handler of each.
struct SdkSubscription {
    // Points at the static holder of the event, so building the table does not touch the event
    // itself; it is dereferenced only when a handler is added or removed.
    engine::Static<PavikPluginMsgManager::OnEventDelegate>* event;
    void (PluginManager::*handler)(const std::string&);
};

// OnStarted and OnDestroyed both walk this table, so a row added here is subscribed and
// unsubscribed together.
const SdkSubscription kSdkSubscriptions[] = {
    {&PavikPluginMsgManager::userLoginEvent, &PluginManager::OnPavikUserLoginOK},
    {&PavikPluginMsgManager::onMinorsPlaytimeLimitEvent, &PluginManager::OnPavikMinorsPlaytimeLimit},
    {&PavikPluginMsgManager::onNoAuthPlaytimeLimitEvent, &PluginManager::OnPavikNoAuthPlaytimeLimit},
    {&PavikPluginMsgManager::onMinorsCurfewLimitEvent, &PluginManager::OnPavikMinorsCurfewLimit},
};

}  // namespace

PluginManager* PluginManager::Instance() {
    // The result of AddComponent is ignored: OnCreated fills the slot, and the next line relies on
    // that having happened.
    if (!*_instance) engine::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
    return _instance->Get();
}

// --- lifecycle ------------------------------------------------------------------

void PluginManager::OnCreated() {
    if (*_instance && _instance->Get() != this) {
        // Takes down the whole object, not just this component, and returns before m_Registered is
        // set, which keeps the copy's later callbacks idle.
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<PluginManager>(this);
    m_Registered = true;
    gameObject()->SetName("PluginManager");
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PluginManager::OnStarted() {
    if (!m_Registered) return;
    if (Inventory* profile = Inventory::mainInstance()) {
        // Held so that OnDestroyed unhooks from this same profile even if mainInstance() has
        // changed by then, and skips it if the profile has gone first.
        m_Profile = engine::Ref<Inventory>(profile);
        profile->kingLevelChanged += engine::Delegate<void()>(this, &PluginManager::kingLevelChanged);
    }
    if (GameConfig::EnablePavik) {
        for (const SdkSubscription& s : kSdkSubscriptions) (*s.event)->Add(Handler(this, s.handler));
        // OnDestroyed tests this flag rather than EnablePavik, so removal matches what was really
        // added even if the setting changes in between.
        m_SubscribedSdk = true;
    }
    InitPlugin();
}

void PluginManager::OnAppQuit() {
    if (m_Registered) DeinitPlugin();
}

void PluginManager::OnDestroyed() {
    // The registration is read from the flag: a Ref to this object already reads as none here.
    if (!m_Registered) return;
    m_Registered = false;
    // An empty read counts as this object's own slot; a slot that holds another live manager is
    // left alone.
    if (_instance->Get() == nullptr || _instance->Get() == this) _instance = engine::Ref<PluginManager>();
    if (Inventory* profile = m_Profile.Get())
        profile->kingLevelChanged -= engine::Delegate<void()>(this, &PluginManager::kingLevelChanged);
    // Each Handler is built afresh here, so removal relies on delegates comparing equal by object
    // and method.
    if (m_SubscribedSdk)
        for (const SdkSubscription& s : kSdkSubscriptions) (*s.event)->Remove(Handler(this, s.handler));
    m_SubscribedSdk = false;
}

// --- analytics ------------------------------------------------------------------------

std::string PluginManager::FlurryApiKey(GameConfig::BuildTarget target) {
    // DEBUG reads flurry_api_key_debug, while a target without a case of its own shares
    // flurry_api_key_default.
    switch (target) {
        case GameConfig::BuildTarget::DEBUG: return GameConfig::GetBuildSetting("flurry_api_key_debug");
        case GameConfig::BuildTarget::PAVIK_APPLE_STORE: return GameConfig::GetBuildSetting("flurry_api_key_apple_store");
        default: return GameConfig::GetBuildSetting("flurry_api_key_default");
    }
}

void PluginManager::InitPlugin() {
    const GameConfig::BuildTarget target = GameConfig::GameBuildTarget;
    if (GameConfig::EnableTalkingData)
        TalkingDataPlugin::startSession(GameConfig::BuildTargetName(target), static_cast<int32_t>(target),
                                        GameConfig::TALKING_GAME_APPID);
    FlurryPluginHelper::Init(FlurryApiKey(target));
    FlurryPluginHelper::StartSession();
    // AppStart is logged at once; the channel events need a loaded profile and are left to the
    // routine.
    FlurryPluginHelper::LogEvent(FlurryEventEnum::AppStart);
    StartRoutine(LogFlurryChannelEvent());
}

void PluginManager::DeinitPlugin() {
    if (GameConfig::EnableTalkingData) TalkingDataPlugin::endSession();
    FlurryPluginHelper::EndSession();
}

engine::Routine PluginManager::LogFlurryChannelEvent() {
    // Fetched afresh on each pass, so a profile created late or replaced while loading is still
    // found. The null test comes first because loadGameFinished is read through the pointer.
    Inventory* profile = nullptr;
    while ((profile = Inventory::mainInstance()) == nullptr || !profile->loadGameFinished) co_yield nullptr;
    if (GameConfig::EnablePavik) co_yield WaitGetChannelId();
    // The profile may have gone while the routine waited for the channel.
    profile = Inventory::mainInstance();
    // Read after the wait so that an id reported meanwhile is picked up; after a timeout the
    // events still go out with whatever GetChannelId gives.
    const std::string channel = GameConfig::GetChannelId();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::ChannelAppStart, FlurryEventParaEnum::ChannelId, channel);
    if (profile && profile->isDailyEnterGame)
        FlurryPluginHelper::LogEvent(FlurryEventEnum::ChannelDailyEnterGame, FlurryEventParaEnum::ChannelId, channel);
    if (profile && profile->isNewGame)
        FlurryPluginHelper::LogEvent(FlurryEventEnum::ChannelNewGame, FlurryEventParaEnum::ChannelId, channel);
    // The level is passed twice below: king level 7 gives (0, 7, 7), and a profile that has gone
    // gives (0, 0, 0).
    const int32_t level = profile ? profile->kingLevel : 0;
    TrakPluginHelper::playerExpFlow(0, level, level, TrakPluginHelper::Reason::None);
    m_ChannelEventsLogged = true;
}

engine::Routine PluginManager::WaitGetChannelId() {
    const double start = engine::Time::timeAsDouble();
    // An id that is already set ends this without a single yield. Otherwise a wait begun at 100.0
    // gives up on the first frame at 160.0 or later.
    while (GameConfig::PluginChannelId.empty() && engine::Time::timeAsDouble() - start < ChannelWaitSeconds)
        co_yield nullptr;
}

// --- what the SDK reports ----------------------------------------------------------------

void PluginManager::SetPluginChannelId(const std::string& channelId) { GameConfig::PluginChannelId = channelId; }

int32_t PluginManager::MapSimcardType(int32_t simcardType) {
    // The results are distinct powers of two: 3 becomes 4, and 0 or a negative type falls to 8.
    switch (simcardType) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 8;
    }
}

void PluginManager::SetSimcardType(int32_t simcardType) {
    GameConfig::SimcardType = MapSimcardType(simcardType);
    engine::Log::Info("SimcardType: " + std::to_string(GameConfig::SimcardType));
}

void PluginManager::OnPavikMinorsPlaytimeLimit(const std::string& limitStatus) {
    HandlePavikRealName(PavikRealNameStatus::MinorsPlaytimeLimit, limitStatus);
}
void PluginManager::OnPavikNoAuthPlaytimeLimit(const std::string& limitStatus) {
    HandlePavikRealName(PavikRealNameStatus::NoAuthPlaytimeLimit, limitStatus);
}
void PluginManager::OnPavikMinorsCurfewLimit(const std::string& limitStatus) {
    HandlePavikRealName(PavikRealNameStatus::MinorsCurfewLimit, limitStatus);
}

void PluginManager::HandlePavikRealName(PavikRealNameStatus status, const std::string& limitStatus) {
    // Both fields are set before the hub is asked, so anything the popup reads through the getters
    // is this report. A second report overwrites the first; nothing is queued.
    m_PavikRealNameStatus = status;
    m_PavikLimitStatus = limitStatus;
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->PopupRealNameNevigate(status, limitStatus);
}

// --- user reports ---------------------------------------------------------------------------

void PluginManager::UserReport(const char* type) {
    Inventory* profile = Inventory::mainInstance();
    if (profile == nullptr) return;
    PavikPlugin::orbiUserReport(type, PavikPluginMsgManager::LoginUserId(), profile->playerName, profile->vipLevel(),
                                profile->goldcoin, profile->kingLevel);
}

void PluginManager::kingLevelChanged() {
    // The setting is tested here because OnStarted hooks the level-up whether or not the SDK is
    // on.
    if (GameConfig::EnablePavik) UserReport("levelUp");
}

void PluginManager::OnPavikUserLoginOK(const std::string&) {
    if (!GameConfig::EnablePavik) return;
    Inventory* profile = Inventory::mainInstance();
    // A new game sends createRole and then enterServer, a returning one only enterServer. With no
    // profile neither is sent, as UserReport returns early.
    if (profile && profile->isNewGame) UserReport("createRole");
    UserReport("enterServer");
}
