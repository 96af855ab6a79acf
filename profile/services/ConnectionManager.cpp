/*
 * Fetches the server's settings document once per run and spreads it over the manager's fields,
 * the profile and the events that listeners wait on. Three triggers (start, profile loaded, Pavik
 * ready) ask CanLoadServerConfig, and the first that passes starts the request. Its callback sets
 * ServerDate, lets Dispatch hand each section to a loader, then restarts the dated counters of the
 * profile. Loaders run a section agent, at once or as a routine on the manager, and take its data
 * on success. Offline files, the shop list and the wishing-pool requests use their own routines,
 * apart from that document.
 */
#include "profile/services/ConnectionManager.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/util/Util.h"
#include "profile/Inventory.h"
#include "profile/rewards/AchievementNetAgent.h"
#include "profile/rewards/AchievementQuest.h"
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
#include "profile/services/agents/SocialAgent.h"
#include "profile/services/news/NewsAgent.h"
#include "profile/services/sections/DownloadShopAgent.h"
#include "profile/services/sections/PictureSectionAgents.h"
#include "profile/services/sections/PromoteCharAgent.h"
#include "profile/services/sections/SectionAgents.h"
#include "profile/shop/CardAgents.h"
#include "profile/shop/DayGiftTrack.h"
#include "profile/shop/FreeLoginGiftAgent.h"
#include "profile/shop/ItemmallManager.h"
#include "profile/shop/LuckyDrawAgent.h"
#include "profile/shop/RmbRewardAgent.h"
#include "profile/shop/WishingPoolAgent.h"
#include "profile/shop/TokenEventDataAgent.h"
#include "profile/shop/TokenEventDetailData.h"

BD_REGISTER_TYPE(ConnectionManager)

engine::Static<engine::Event<>> ConnectionManager::OnEnableSocialEvent;
// Raised by loadMonthCard after the switch is stored, so a listener that reads enableMonthCard
// sees the new value. It is raised on every successful read, even when the value did not change.
engine::Static<engine::Event<>> ConnectionManager::OnEnableMonthCardEvent;
engine::Static<engine::Event<>> ConnectionManager::OnEnableMemberCardEvent;
// Raised once the new list is stored and any day change has cleared the advert counters, so
// listeners see both in their final state.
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
    // The callback shares ownership of the agent, so the agent is still there when the routine
    // reports its result.
    auto agent = std::make_shared<Agent>();
    std::string location;
    try {
        location = Util::GetStreamingAssetsPath(fileName);
    } catch (const std::exception&) {
        // This path calls `done` before the function returns, without a routine, so callers must
        // be ready for an immediate callback.
        done(*agent, false);
        return;
    }
    manager.StartRoutine(agent->DoWork(location, [agent, done](bool ok) { done(*agent, ok); }));
}

const char* TrueFalse(bool ok) { return ok ? "True" : "False"; }

}  // namespace

bool ConnectionManager::RegisterSingleton() {
    // The object is renamed only after the base accepts the registration; a refused instance keeps
    // its name and reports false.
    if (!PeristentSingleton<ConnectionManager>::RegisterSingleton()) return false;
    gameObject()->SetName("ConnectionManager");
    return true;
}

void ConnectionManager::OnStarted() {
    // An instance that is not the registered one does nothing here, nor in OnEnabled and
    // OnDisabled, so a duplicate starts no reads and adds no handlers.
    if (Registered() != this) return;
    // The two offline reads need neither the network nor the profile, so they start without the
    // check that guards the server request.
    loadOfflineChannelFeatureLimit();
    loadOfflineFunctionEnable();
    if (CanLoadServerConfig()) loadServerData();
}

void ConnectionManager::OnEnabled() {
    if (Registered() != this) return;
    // Both conditions can become true after OnStarted has run, so each of these events makes the
    // manager test again whether it can load.
    Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>(this, &ConnectionManager::OnLoadGameFinished));
    PavikPluginMsgManager::initOKEvent->Add(
        engine::Delegate<void(const std::string&)>(this, &ConnectionManager::OnPavikInitOK));
}

void ConnectionManager::OnDisabled() {
    if (Registered() != this) return;
    // Each removal names the same object and method as the matching Add. The events are static and
    // can outlive this component, so a handler left behind would still point at it.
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

// Gathers every condition for the server request in one place, so the triggers may fire in any
// order and more than once. Example: if the profile finishes loading before Pavik is ready, the
// first trigger gets false and OnPavikInitOK starts the request later.
bool ConnectionManager::CanLoadServerConfig() const {
    // Set as soon as the request starts, so a trigger that fires while the answer is still under
    // way does not send a second one.
    if (m_LoadedServerData) return false;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return false;
    const Inventory* profile = Inventory::mainInstance();
    // The loaders and HandleLoadServerDataOk write flags, ids and counters into the profile, so it
    // must exist and be fully loaded before the request goes out.
    if (profile == nullptr || !profile->loadGameFinished) return false;
    // With Pavik switched off its state is not asked at all; with it on, the request waits for its
    // initialisation.
    return !GameConfig::EnablePavik || PavikPluginMsgManager::isInitOK();
}

// Adds a pair unless the key is already there: the first value wins and a later one is dropped
// silently. The pairs keep the order in which they were added, which is also their order in the
// URL. Values go in as given, so text has to be escaped by the caller.
void ConnectionManager::AddToDict(Params& params, const std::string& key, const std::string& value) {
    for (const auto& pair : params)
        if (pair.first == key) return;
    params.emplace_back(key, value);
}

void ConnectionManager::AddDefaultRequestParam(Params& params) {
    // The channel id is text and may hold characters with a meaning in a query, so it is escaped;
    // the two numbers below need no escaping.
    AddToDict(params, "channelId", FormEncoder::Escape(GameConfig::GetChannelId()));
    AddToDict(params, "versionCode", std::to_string(GameConfig::VersionCode));
    AddToDict(params, "simcardType", std::to_string(GameConfig::SimcardType));
}

// Joins the pairs as they stand, without escaping. With url "u" and the pairs a=1 and b=2 the
// result is "u?a=1&b=2"; with no pairs it is "u?". The url must not carry a query of its own,
// since the question mark is added every time.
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

// Sends the request and, when it succeeds, runs the whole chain from storing the date to resetting
// the daily counters. A failed request changes no field besides the flag set on the next line.
void ConnectionManager::loadServerData() {
    m_LoadedServerData = true;  // first, so that the request is made at most once per run
    Params params;
    AddDefaultRequestParam(params);
    const std::string url = BuildUrlWithParam(GameConfig::ServerSettingUrl, params);
    auto agent = std::make_shared<ServerDataAgent>();
    // The callback tests this reference before using the manager, which may be gone by the time
    // the answer arrives.
    engine::Ref<ConnectionManager> self(this);
    StartRoutine(agent->DoWork(url, [self, agent](bool ok) {
        if (!ok || !self) return;
        // HandleLoadServerDataOk returns at once while this flag is false, so it has to be set
        // before that call.
        self->loadServerDataOk = true;
        // The date must be in place before Dispatch, because loaders compare it with dates in the
        // profile.
        self->ServerDate = agent->ServerDate;
        self->Dispatch(agent->JsonObject);
        // Runs after Dispatch because it compares the profile with the timed challenge that
        // loadBossChallenge has just stored. Sections read by a routine may still be under way at
        // this point, so nothing in it may depend on them.
        self->HandleLoadServerDataOk();
    }));
}

// Walks a fixed table of steps in order and calls the loader of each. A null document ends it
// without a step, and a section the document does not yield skips its own step, leaving the fields
// of that loader as they were.
void ConnectionManager::Dispatch(const JSONObjectPtr& document) {
    using Loader = void (ConnectionManager::*)(const JSONObjectPtr&);
    // A step either gets the whole document, when its agent finds its own tables, or just the
    // field called `name`. For a whole-document step the name serves the error message alone.
    struct Step {
        const char* name;  // the table of the document, or the section's field
        bool wholeDocument;
        Loader loader;
    };
    // To add a section, write its loader and add a row here. A loader that uses a routine may
    // finish after later rows have run, so no row should count on the result of a routine started
    // above it.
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
            // The try covers the loader call itself. Work that a routine does in later frames runs
            // outside it and reaches the loader through the `ok` result.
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
    // The agent is a local captured by reference, which holds because DoWorkSync is the immediate
    // form and calls back before this function ends.
    agent.DoWorkSync(document, [this, &agent](bool ok) {
        if (!ok) return;
        // The list is stored before the event, so listeners read the new rows.
        ShopRebateDataList = std::move(agent.ShopRebateDataList);
        OnShopRebateLoaded.Invoke();
    });
}

void ConnectionManager::loadSocial(const JSONObjectPtr& section) {
    SocialAgent agent;
    agent.DoWorkSync(section, [this, &agent](bool ok) {
        if (!ok) return;  // an unreadable switch leaves the one in force
        // The value is taken over before the event, and the event is raised even if the switch is
        // the same as before.
        enableSocial = agent.SocialData->Enable;
        OnEnableSocialEvent->Invoke();
    });
}

// Loaders whose agents are not built yet (docs/DECISIONS.md): their fields
// keep their initial values.
void ConnectionManager::loadShop(const JSONObjectPtr&) {}

namespace {

// Runs an immediate section agent; `stored` gets it on success only.
template <class Agent, class Stored>
void RunSync(const JSONObjectPtr& section, Stored stored) {
    // The agent lives on the stack and the callback refers to it, so this helper fits only agents
    // that call back before DoWorkSync returns. An agent that finishes later belongs in
    // RunRoutine.
    Agent agent;
    agent.DoWorkSync(section, [&agent, &stored](bool ok) {
        // On failure `stored` is not called: the fields keep their values and no event is raised.
        if (ok) stored(agent);
    });
}

// Runs a routine section agent on the manager; `stored` gets it on success only.
template <class Agent, class Stored>
void RunRoutine(ConnectionManager& manager, const JSONObjectPtr& input, Stored stored) {
    // The routine outlives this call, so the agent is shared with the callback instead of being a
    // local as in RunSync.
    auto agent = std::make_shared<Agent>();
    engine::Ref<ConnectionManager> self(&manager);
    manager.StartRoutine(agent->DoWork(input, [self, agent, stored](bool ok) {
        // The manager is passed as an argument so that `stored` need not capture `this`, which
        // would escape the test made here for a manager that is already gone.
        if (ok && self) stored(*self, *agent);
    }));
}

// The profile's red dot of an event: raised to 2 when it is above 0.
void RaiseRedDot(Inventory& inv, IntFlagEnum flag) {
    // A flag of 0 stays 0, 1 becomes 2 and 2 stays 2, so a dot the profile has not switched on is
    // not turned on by the server data.
    if (inv.GetIntFlag(flag) > 0) inv.SetIntFlag(flag, 2);
}

}  // namespace

// A failed read keeps the list in force (none before the first success).
void ConnectionManager::loadNews(const JSONObjectPtr& document) {
    RunRoutine<NewsAgent>(*this, document, [](ConnectionManager& self, NewsAgent& agent) {
        self.NewsDataFormattedList = std::move(agent.NewsDataFormatedList);
        self.OnNewsLoaded.Invoke();
    });
}

void ConnectionManager::loadDayGift(const JSONObjectPtr& document) {
    RunRoutine<DownloadDayGiftAgent>(*this, document, [](ConnectionManager& self, DownloadDayGiftAgent& agent) {
        // The order matters: the list is stored first, then the finished tracks restart, and the
        // event comes last, so listeners find list and tracks in step.
        self.DownloadDayGiftDataList = std::move(agent.DownloadDayGiftDataList);
        RestartFinishedDayGiftTracks();  // the login-gift cycles of the server date
        self.OnDayGiftDataLoaded.Invoke();
    });
}

void ConnectionManager::loadFreeLoginGift(const JSONObjectPtr& section) {
    RunRoutine<FreeLoginGiftAgent>(*this, section, [](ConnectionManager& self, FreeLoginGiftAgent& agent) {
        // The formatted data and its resource list come from the same read and are replaced
        // together, so they cannot belong to two different answers.
        self.FreeLoginGiftDataFormatted = std::move(agent.FreeLoginGiftDataFormatted);
        self.FreeLoginGiftResourceDataList = std::move(agent.ResourceDataList);
    });
}

void ConnectionManager::loadMonthCard(const JSONObjectPtr& section) {
    RunSync<MonthCardAgent>(section, [this](MonthCardAgent& agent) {
        enableMonthCard = agent.MonthCardData->Enable;
        OnEnableMonthCardEvent->Invoke();
    });
}

void ConnectionManager::loadMemberCard(const JSONObjectPtr& section) {
    RunSync<MemberCardAgent>(section, [this](MemberCardAgent& agent) {
        enableMemberCard = agent.MemberCardData->Enable;
        OnEnableMemberCardEvent->Invoke();
    });
}

// Uses the immediate form on purpose of order: the challenge is held when Dispatch returns, and
// HandleLoadServerDataOk then compares its UniqueId with the profile's.
void ConnectionManager::loadBossChallenge(const JSONObjectPtr& section) {
    RunSync<DownloadBossChallengeDataAgent>(section, [this](DownloadBossChallengeDataAgent& agent) {
        DownloadBossChallengeData = std::move(agent.DownloadBossChallengeData);
        // Without a profile the data is still stored; just the red dot and the dirty mark are left
        // out.
        if (Inventory* inv = Inventory::mainInstance()) {
            RaiseRedDot(*inv, IntFlagEnum::RedAlertBossChallenge);
            inv->IsDirty(true);
        }
    });
}

// Replaces the advert list and clears the daily flags when the server date is later than the
// Date() of the stored reset time. An earlier server date leaves the flags alone here, unlike the
// counters in HandleLoadServerDataOk, which restart on any difference.
void ConnectionManager::loadNewTarvo(const JSONObjectPtr& section) {
    RunRoutine<DownloadNewTarvoAgent>(*this, section, [](ConnectionManager& self, DownloadNewTarvoAgent& agent) {
        self.NewTarvoDataList = std::move(*agent.NewTarvoDataList);
        // A new server day clears the day's advert counters.
        if (Inventory* inv = Inventory::mainInstance(); inv && self.ServerDate > inv->dailyNewTarvoFlagResetTime.Date()) {
            // Storing the server date keeps a second read with the same date from clearing the
            // flags again.
            inv->dailyNewTarvoFlagResetTime = self.ServerDate;
            inv->dailyNewTarvoFlagArray.clear();
            ++self.ProfileResets;
            inv->IsDirty(true);
        }
        OnNewTarvoDataLoaded->Invoke();
    });
}

// The pool and its prizes; then the draws already made, asked of the server.
void ConnectionManager::loadWishingPool(const JSONObjectPtr& section) {
    RunRoutine<WishingPoolAgent>(*this, section, [](ConnectionManager& self, WishingPoolAgent& agent) {
        self.WishingPoolData = std::move(agent.WishingPoolData);
        self.WishingPoolPrizeDataFormattedList = std::move(agent.WishingPoolPrizeDataFormattedList);
        // The id is read from the manager's field because the agent's data was moved out two lines
        // above. The count arrives later through its own request, so WishingPoolDrawCount may lag
        // behind the pool data.
        self.getWishingPoolDrawCount(self.WishingPoolData->WishingPoolId);
        if (Inventory* inv = Inventory::mainInstance()) {
            RaiseRedDot(*inv, IntFlagEnum::RedAlertWishingPool);
            inv->IsDirty(true);
        }
    });
}

void ConnectionManager::loadLuckyDraw(const JSONObjectPtr& section) {
    RunSync<LuckyDrawAgent>(section, [this](LuckyDrawAgent& agent) {
        LuckyDrawDetail = std::move(agent.m_DrawDetail);
        LuckyDrawDataList = std::move(agent.itemInfoArray);
        // The flag is tested before the call so that the profile is marked dirty only when there
        // is a dot to raise; RaiseRedDot alone would not tell.
        if (Inventory* inv = Inventory::mainInstance(); inv && inv->GetIntFlag(IntFlagEnum::RedAlertLuckyDraw) > 0) {
            RaiseRedDot(*inv, IntFlagEnum::RedAlertLuckyDraw);
            inv->IsDirty(true);
        }
    });
}

void ConnectionManager::loadTokenEvent(const JSONObjectPtr& section) {
    RunRoutine<TokenEventDataAgent>(*this, section, [](ConnectionManager& self, TokenEventDataAgent& agent) {
        // Both parts are moved out of the agent, so the code below reads the event id from the
        // manager's copy.
        self.TokenEventDetail = std::move(agent.TokenEventDetail);
        self.TokenEventDataList = std::move(agent.TokenEventDataList);
        if (Inventory* inv = Inventory::mainInstance()) {
            RaiseRedDot(*inv, IntFlagEnum::RedAlertTokenEvent);
            // A new event starts without tokens.
            if (inv->tokenEventId != self.TokenEventDetail->Id) {
                // Example: the profile holds event 7 with 30 tokens and the server sends event 8.
                // The id becomes 8, the count 0 and ProfileResets grows by one. If the server
                // sends 7 again, the 30 tokens stay.
                inv->tokenEventId = self.TokenEventDetail->Id;
                inv->tokenCount = 0;
                ++self.ProfileResets;
            }
            inv->IsDirty(true);
        }
    });
}

// A failed read keeps the event in force (none before the first success).
void ConnectionManager::loadRmbRewardEvent(const JSONObjectPtr& section) {
    // Stores the event and its rewards, then compares the event id with the profile's. The profile
    // is touched only when the id differs, so reading the same event again keeps the total and the
    // claims and does not mark it dirty.
    RunSync<RmbRewardAgent>(section, [this](RmbRewardAgent& agent) {
        RmbRewardEventDetail = std::move(agent.m_EventDetail);
        RmbRewardDataList = std::move(agent.m_RewardItemFormatedList);
        Inventory* inv = Inventory::mainInstance();
        // A new event starts without a total or claims.
        if (inv && inv->rmbRewardEventId != RmbRewardEventDetail->Id) {
            // The id changes together with the total and the claims. Stored alone, it would make
            // the old total count towards the new event.
            inv->rmbRewardEventId = RmbRewardEventDetail->Id;
            inv->rmbAccCount = 0;
            inv->rmbRewardGainArray.clear();
            ++ProfileResets;
            inv->IsDirty(true);
        }
    });
}

void ConnectionManager::loadDownloadItemmallData(const JSONObjectPtr& section) {
    RunRoutine<DownloadItemmallDataAgent>(*this, section, [](ConnectionManager& self, DownloadItemmallDataAgent& agent) {
        self.DownloadItemmallDataFormatedDict = std::move(agent.DownloadItemmallDataFormatedDict);
        // The manager's copy is passed, since the agent's dictionary was moved into it on the line
        // before.
        ItemmallManager::UpdateItemmall(self.DownloadItemmallDataFormatedDict);
    });
}

// A failed read keeps the list in force (none before the first success).
void ConnectionManager::loadPromoteChar(const JSONObjectPtr& section) {
    RunRoutine<PromoteCharAgent>(*this, section, [](ConnectionManager& self, PromoteCharAgent& agent) {
        self.NetPromoteCharDataList = std::move(agent.charInfoArray);
        // As in loadLuckyDraw, the profile is marked dirty only if the flag is above 0.
        if (Inventory* inv = Inventory::mainInstance(); inv && inv->GetIntFlag(IntFlagEnum::RedAlertPromoteChar) > 0) {
            RaiseRedDot(*inv, IntFlagEnum::RedAlertPromoteChar);
            inv->IsDirty(true);
        }
    });
}

void ConnectionManager::loadX7093Keycode(const JSONObjectPtr& section) {
    RunRoutine<X7093KeycodeAgent>(*this, section, [](ConnectionManager& self, X7093KeycodeAgent& agent) {
        self.X7093KeycodeDataList = std::move(*agent.X7093KeycodeDataList);
    });
}

void ConnectionManager::loadCrossExtensionData(const JSONObjectPtr& section) {
    RunRoutine<CrossExtensionGroupAgent>(*this, section, [](ConnectionManager& self, CrossExtensionGroupAgent& agent) {
        // The agent holds the list behind a pointer-like member, so it is dereferenced here; that
        // relies on the agent having filled it when it reports success.
        self.m_CrossExtensionGroupDataList = std::move(*agent.CrossExtensionGroupDataList);
        OnUpdateCrossExtensionEvent->Invoke();
    });
}

void ConnectionManager::loadSetting(const JSONObjectPtr& document) {
    RunRoutine<SettingAgent>(*this, document, [](ConnectionManager& self, SettingAgent& agent) {
        self.SettingDataFormatted = std::move(agent.SettingDataFormated);
        self.OnSettingLoaded.Invoke();
    });
}

// A failed read keeps the list in force (none before the first success) and
// applies no batch.
void ConnectionManager::loadAchievement(const JSONObjectPtr& section) {
    RunRoutine<AchievementNetAgent>(*this, section, [](ConnectionManager& self, AchievementNetAgent& agent) {
        self.NetAchievementDataList = std::move(agent.NetAchievementDataList);
        // Has to follow the assignment, because it works on the manager's list and not on the
        // agent's.
        self.ApplyServerAchievementBatch();
    });
}

// Restarts the quests whose server row belongs to another group than the one stored in the
// profile, then stores the new group. Example: with group 5 stored and rows of groups 5, 6 and 6,
// the first row keeps its progress, the other two restart, ProfileResets grows by two and 6 is
// stored.
void ConnectionManager::ApplyServerAchievementBatch() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !NetAchievementDataList) return;
    // The stored batch stays fixed during the loop: every row of a group
    // other than it restarts once; the last such group is remembered.
    int32_t batch = inv->achievementLastUniqueId;
    for (const std::shared_ptr<AchievementQuestData>& row : *NetAchievementDataList) {
        if (!row) continue;
        if (row->GroupId != inv->achievementLastUniqueId) {
            // The profile may hold no quest for this row. Then there is no progress to clear, but
            // the row still counts as a reset and its group is still remembered.
            if (const std::shared_ptr<AchievementQuest> quest = inv->getAchievementQuest(row->Id)) {
                quest->_counter = 0;
                quest->_gotReward = false;
            }
            batch = row->GroupId;
            ++ProfileResets;
        }
        // Must come after the comparison and the copy into `batch`, which need the real group. It
        // also means a list can be applied just once: a second pass would compare 0 with the
        // stored group and restart every row unless that group is 0.
        row->GroupId = 0;  // server rows keep group 0 for the rest of the run
    }
    // Written after the loop. Stored inside it, the first row of group 6 would make the second row
    // of group 6 look unchanged, and its quest would keep the old progress.
    inv->achievementLastUniqueId = batch;
    inv->IsDirty(true);
}

void ConnectionManager::loadWorldBoss(const JSONObjectPtr& section) {
    // Takes the switch alone and raises no event, so code that shows the entry sees a change the
    // next time it reads the field.
    RunSync<WorldBossAgent>(section, [this](WorldBossAgent& agent) { m_EnableWorldBoss = agent.worldBossData->Enable; });
}

void ConnectionManager::loadCsBtnDisplay(const JSONObjectPtr& section) {
    RunSync<CsBtnDisplayAgent>(section, [this](CsBtnDisplayAgent& agent) {
        m_EnableCsBtnType = agent.CsBtnDisplayData->displayType;
    });
}

void ConnectionManager::loadBuyButtonRegion(const JSONObjectPtr& section) {
    RunSync<BuyButtonRegionAgent>(section, [this](BuyButtonRegionAgent& agent) {
        // The whole record is kept, not just its number, so an empty field still tells that no row
        // has been read.
        BuyButtonRegionData = std::move(agent.BuyButtonRegionData);
    });
}

void ConnectionManager::loadHintsPopup(const JSONObjectPtr& section) {
    RunSync<HintsPopupAgent>(section, [this](HintsPopupAgent& agent) { enableHintsPopup = agent.hintsPopupData->Enable; });
}

void ConnectionManager::loadBindAccountButton(const JSONObjectPtr& section) {
    RunSync<BindAccountButtonAgent>(section, [this](BindAccountButtonAgent& agent) {
        BindAccountButtonData = std::move(agent.BindAccountButtonData);
    });
}

void ConnectionManager::loadHorseLightData(const JSONObjectPtr& section) {
    RunSync<HorseLightAgent>(section, [this](HorseLightAgent& agent) { m_HorseLightDataList = std::move(*agent.horseLightData); });
}

// Brings the dated counters of the profile in line with ServerDate. It needs a successful load and
// a profile and otherwise leaves everything untouched. With no challenge held and all five reset
// dates out of step, ProfileResets grows by five.
void ConnectionManager::HandleLoadServerDataOk() {
    if (!loadServerDataOk) return;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // A daily counter restarts when its reset date is not the server date,
    // an earlier server date (device clock ahead) too.
    const auto reset = [this, inv](engine::DateTime& resetTime, auto clear) {
        // With equal dates nothing is cleared or marked dirty, so another start with the same
        // server date keeps the counts.
        if (resetTime == ServerDate) return;
        // The date is stored along with the clearing; without it the counter would be cleared
        // again at each load.
        resetTime = ServerDate;
        clear();
        ++ProfileResets;
        inv->IsDirty(true);
    };
    reset(inv->normalBossChallengeResetTime, [inv] { inv->normalBossChallengeResetCount = 0; });
    // The timed challenge: a new period takes its stages and restarts; with
    // no challenge held the step is skipped.
    if (DownloadBossChallengeData) {
        // The leading `::` is needed because the member DownloadBossChallengeData hides the type
        // of the same name inside this class.
        const ::DownloadBossChallengeData& held = *DownloadBossChallengeData;
        if (inv->timedBossChallengeUniqueId != held.UniqueId) {
            inv->timedBossChallengeUniqueId = held.UniqueId;
            inv->timedBossChallengeStageId = {held.StageId1, held.StageId2, held.StageId3};
            // A new period sets the date and the count itself, so the daily check in the other
            // branch is not needed and the change counts as one reset, not two.
            inv->timedBossChallengeResetTime = ServerDate;
            inv->timedBossChallengeResetCount = 0;
            ++ProfileResets;
            inv->IsDirty(true);
        } else {
            // Within the same period the stages stay as they are, and just the reset count
            // restarts with the date.
            reset(inv->timedBossChallengeResetTime, [inv] { inv->timedBossChallengeResetCount = 0; });
        }
    }
    reset(inv->luckyDrawResetTime, [inv] { inv->luckyDrawCount = 0; });
    // Both dig-gold counters share one reset date, so they must be cleared in the same call; a
    // second call would find the date already equal and skip its counter.
    reset(inv->friendDigGoldBonusResetTime, [inv] {
        inv->friendDigGoldBonusCount = 0;
        inv->friendDigGoldDailyCount = 0;
    });
    reset(inv->ladderFightResetTime, [inv] { inv->ladderFightCount = 0; });
    // Four values hang on this one date and are cleared as a unit, which counts as a single reset.
    reset(inv->starChallengeResetTime, [inv] {
        inv->starChallengeStageId.clear();
        inv->starChallengePlayCount = 0;
        inv->starChallengeResetCount = 0;
        inv->starChallengeRefreshCount = 0;
    });
}

// Asks the shop address for its list, apart from the settings document. Nothing here blocks
// repeated calls: each one sends a new request.
void ConnectionManager::loadShop() {
    Params params;
    AddDefaultRequestParam(params);
    auto agent = std::make_shared<DownloadShopAgent>();
    engine::Ref<ConnectionManager> self(this);
    StartRoutine(agent->DoWork(BuildUrlWithParam(GameConfig::ShopUrl, params), [self, agent](bool ok) {
        if (!self) return;
        if (ok) self->ShopDataList = std::move(agent->ShopDataList);
        // The event is raised on failure too, with false, so a waiting screen learns that the
        // request has ended. The list then still holds its previous rows.
        self->OnShopDataLoaded.Invoke(ok);
    }));
}

namespace {

// Starts a wishing-pool agent on the manager with the query; `done` gets
// the agent and the result.
template <class Agent, class Done>
void StartWishingPoolRequest(ConnectionManager& manager, const ConnectionManager::Params& params, Done done) {
    // The callback owns a share of the agent, so the reference handed to `done` is valid while it
    // runs.
    auto agent = std::make_shared<Agent>();
    const std::string url = ConnectionManager::BuildUrlWithParam(GameConfig::WishingPoolUrl, params);
    manager.StartRoutine(agent->DoWork(url, [agent, done](bool ok) { done(*agent, ok); }));
}

// The id comes back already escaped, so callers put it in the query as it is.
std::string DeviceId() { return FormEncoder::Escape(DeviceIdPlugin::getDeviceId()); }

}  // namespace

// Sends the winner's contact details for one draw record as a query and reports the outcome
// through OnRegisterWishingPool.
void ConnectionManager::registerWishingPool(int32_t recordId, const std::string& telephone, const std::string& qq,
                                            const std::string& name, const std::string& address) {
    Params params;
    AddToDict(params, "action", "register");
    AddToDict(params, "recordId", std::to_string(recordId));
    AddToDict(params, "deviceId", DeviceId());
    // The free text is escaped piece by piece, because BuildUrlWithParam joins raw values: an
    // unescaped "&" in a name would end the value there and start another parameter.
    AddToDict(params, "tel", FormEncoder::Escape(telephone));
    AddToDict(params, "qq", FormEncoder::Escape(qq));
    AddToDict(params, "name", FormEncoder::Escape(name));
    AddToDict(params, "address", FormEncoder::Escape(address));
    engine::Ref<ConnectionManager> self(this);
    // The agent is not used, since the result flag is all that listeners get.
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
        // Copied whether or not the request succeeded, so the field and the event argument agree.
        // Listeners should look at `ok` before they use the result.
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
        // A failed request leaves the previous count in place, and no event announces a new one.
        if (ok && self) self->WishingPoolDrawCount = agent.WishingPoolDrawCount;
    });
}

void ConnectionManager::loadOfflineChannelFeatureLimit() {
    engine::Ref<ConnectionManager> self(this);
    // The callback logs the outcome first, even if the manager is gone, and touches the list only
    // after a good read. For a file name that is refused it runs before this call returns.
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
        // After a failed read the list keeps what it held, which at start is its initial value.
        if (ok && self) self->FunctionEnableDataList = std::move(agent.FunctionEnableDataList);
    });
}
