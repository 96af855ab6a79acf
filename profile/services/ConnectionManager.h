#pragma once
// ConnectionManager — the persistent holder of every piece of server-driven
// state for the run. The first instance wins and keeps its object across
// scene loads; a later copy destroys its own object at creation.
//
// This holds what the profile, its achievements and the menus read:
// whether the server data of this run arrived, the server's date, the
// characters the channel hides, the server's achievement definitions, the
// events' tables, the advert rules, the marquee and the cross-promotion.
// "None" (an empty optional or pointer) means no data arrived; readers test
// for it. The menu's switches (social, month and member card, world boss,
// hints popup, customer service, account binding) start off, as without
// server data, and the binding switch is always a record.
//
// The server-data road: once per run, at whichever comes last of the
// manager's start, the profile's finished-load event and the publisher
// SDK's init event (each tests CanLoadServerConfig, which asks the
// platform's reachability there and then), loadServerData sends one GET of
// "loadserverdata.php" with channelId, versionCode and simcardType. A reply
// that passes its checks sets loadServerDataOk and ServerDate, then the
// dispatch hands the document and its sections to their loaders in a fixed
// order; each loader runs guarded, so one that throws leaves its fields at
// their initial values, logs one error naming its section, and the later
// steps still run. A failed request leaves everything as it was; nothing
// retries and the manager logs nothing for it. Loaders whose agents are not
// built yet are declared and do nothing (docs/DECISIONS.md).
//
// Every value that goes into a query (the channel id, the device id and
// the wishing-pool registration texts) is form-escaped (FormEncoder), so no
// value adds a parameter of its own.

#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/routine/Routine.h"
#include "foundation/json/JSONObject.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/services/BindAccountButtonData.h"
#include "profile/services/ChangeCounted.h"
#include "profile/defs/CharInfo.h"  // CharInfoLimitData
#include "profile/services/agents/FunctionEnableData.h"

class AchievementQuestData;

class DownloadDayGiftData;
class DownloadItemmallDataFormated;
class BuyButtonRegionData;
class ShopRebateData;
class TokenEventDetailData;
class TokenEventItemData;
class NewTarvoData;
class X7093KeycodeData;
class HorseLightData;
class CrossExtensionGroupDataFormatted;
class PromoteCharData;
class DownloadBossChallengeData;
class LuckyDrawDetailData;
class LuckyDrawItemData;
class WishingPoolData;
class NewsDataFormatted;
class SettingDataFormatted;
class ShopData;
class WishingPoolPrizeDataFormatted;
class FreeLoginGiftDataFormatted;
class FreeLoginGiftResourceData;
class RmbRewardEventDetailData;
class RmbRewardData;

// The outcome of one wishing-pool draw: the reply's status and, when it was
// "ok", the record to register a real prize with, the prize's name and the
// draws made so far.
struct WishingPoolDrawResult {
    std::string m_Status;
    int32_t m_RecordId = 0;
    std::string m_Prize;
    int32_t m_DrawCount = 0;
};

class ConnectionManager : public PeristentSingleton<ConnectionManager> {
    BD_REFLECT_OBJECT(ConnectionManager)
public:
    using AchievementList = std::vector<std::shared_ptr<AchievementQuestData>>;

    // The registered manager; made on a new object when there is none.
    static ConnectionManager* Instance() { return I(); }
    // True once the registered manager was destroyed (until a new one registers).
    static bool isDead() { return IsDestroy(); }

    // The server achievements; none until read. Its stamp changes with every
    // replacement or change (ChangeCounted.h), so the reports' index by kind
    // skips comparing the list on every report.
    ChangeCounted<AchievementList> NetAchievementDataList;
    std::optional<std::vector<CharInfoLimitData>> CharInfoLimitDataList;  // characters the channel hides; none until read
    std::optional<std::vector<FunctionEnableData>> FunctionEnableDataList;  // the build's feature switches; none until read
    engine::DateTime ServerDate;                                           // local date (midnight) of the last server reply; MinValue until then
    std::optional<std::vector<std::shared_ptr<ShopRebateData>>> ShopRebateDataList;  // server rebates per product; none until read
    std::shared_ptr<TokenEventDetailData> TokenEventDetail;               // the running token event; none until read
    std::optional<std::vector<std::shared_ptr<TokenEventItemData>>> TokenEventDataList;  // its rewards; none until read
    std::optional<std::vector<std::shared_ptr<DownloadDayGiftData>>> DownloadDayGiftDataList;  // day-gift rows by track, then day; none until read
    // The server's item-mall groups by product identifier (ordered by the
    // identifier's bytes); none until read.
    std::optional<std::map<std::string, std::shared_ptr<DownloadItemmallDataFormated>>> DownloadItemmallDataFormatedDict;
    std::shared_ptr<::BuyButtonRegionData> BuyButtonRegionData;  // the image-button switch; none until read
    std::shared_ptr<::WishingPoolData> WishingPoolData;                   // the running wishing pool; none until read
    std::shared_ptr<::DownloadBossChallengeData> DownloadBossChallengeData;  // the timed boss challenge; none until read
    std::optional<std::vector<std::shared_ptr<LuckyDrawDetailData>>> LuckyDrawDetail;  // lucky draw events; none until read
    std::optional<std::map<int32_t, std::vector<std::shared_ptr<LuckyDrawItemData>>>> LuckyDrawDataList;  // lucky draw prizes by group; none until read
    std::optional<std::vector<std::shared_ptr<PromoteCharData>>> NetPromoteCharDataList;  // promoted characters; none until read
    std::vector<std::shared_ptr<NewTarvoData>> NewTarvoDataList;              // advert placement rules
    std::vector<std::shared_ptr<X7093KeycodeData>> X7093KeycodeDataList;      // the portal edition's keycode banners
    std::vector<std::shared_ptr<HorseLightData>> m_HorseLightDataList;        // the top bar's marquee entries
    std::vector<std::shared_ptr<CrossExtensionGroupDataFormatted>> m_CrossExtensionGroupDataList;  // cross-promotion banners
    bool loadServerDataOk = false;                                         // the server data of this run arrived and passed its checks
    bool enableSocial = false;                                             // the friend features are switched on
    bool enableMonthCard = false;                                          // the month-card gift is switched on
    bool enableMemberCard = false;                                         // the member-card gift is switched on
    bool m_EnableWorldBoss = false;                                        // the world boss is switched on
    bool enableHintsPopup = false;                                         // the start page shows the notice popup instead of hints
    int32_t m_EnableCsBtnType = 0;                                         // customer service: 0 none, 1 telephone, 2 telephone and QQ
    std::shared_ptr<::BindAccountButtonData> BindAccountButtonData = std::make_shared<::BindAccountButtonData>();  // the binding switch; off until read
    template <class T>
    using List = std::optional<std::vector<std::shared_ptr<T>>>;  // none until read
    List<NewsDataFormatted> NewsDataFormattedList;                 // news items
    std::shared_ptr<::SettingDataFormatted> SettingDataFormatted;  // banner pair; set only by loadSetting
    List<ShopData> ShopDataList;                                   // shop offers (loadShop)
    List<WishingPoolPrizeDataFormatted> WishingPoolPrizeDataFormattedList;  // the wishing pool's prizes
    int32_t WishingPoolDrawCount = 0;                              // draws made, from the last "drawCount" reply
    std::shared_ptr<::WishingPoolDrawResult> WishingPoolDrawResult;  // the last draw's result; none when unreadable
    std::shared_ptr<::FreeLoginGiftDataFormatted> FreeLoginGiftDataFormatted;  // free login gift
    List<FreeLoginGiftResourceData> FreeLoginGiftResourceDataList;  // its rewards
    std::shared_ptr<::RmbRewardEventDetailData> RmbRewardEventDetail;  // the running top-up reward event
    List<RmbRewardData> RmbRewardDataList;                         // its reward tiers
    bool m_LoadedServerData = false;                               // this run's server-data request was started
    int32_t ProfileResets = 0;  // restarts of the profile's counters and events the server data made this run

    // Raised after the loaders of those names succeeded (nobody listens yet).
    engine::Event<> OnSettingLoaded;
    engine::Event<> OnNewsLoaded;
    engine::Event<> OnShopRebateLoaded;
    engine::Event<> OnDayGiftDataLoaded;
    // Raised after every shop read, with its result.
    engine::Event<bool> OnShopDataLoaded;
    // Raised after every draw, with its result and the draw's record (none
    // when the reply was not readable).
    engine::Event<bool, std::shared_ptr<::WishingPoolDrawResult>> OnDrawWishingPool;
    // Raised after every registration, with its result.
    engine::Event<bool> OnRegisterWishingPool;

    // Raised once the server's social switch (enableSocial) was read.
    static engine::Static<engine::Event<>> OnEnableSocialEvent;
    // Raised once the month-card and member-card switches were read.
    static engine::Static<engine::Event<>> OnEnableMonthCardEvent;
    static engine::Static<engine::Event<>> OnEnableMemberCardEvent;
    // Raised when the cross-promotion banners were replaced.
    static engine::Static<engine::Event<>> OnUpdateCrossExtensionEvent;
    // Raised when the advert placement rules were replaced.
    static engine::Static<engine::Event<>> OnNewTarvoDataLoaded;


    using Params = std::vector<std::pair<std::string, std::string>>;  // query pairs in insertion order

    // True when this run's request was not started yet, the platform
    // reports the internet as reachable, the profile finished loading and
    // the publisher SDK is initialised or switched off.
    bool CanLoadServerConfig() const;
    // Sends this run's one server-data request (see above).
    void loadServerData();
    // "channelId" (form-escaped), "versionCode" and "simcardType", through AddToDict.
    static void AddDefaultRequestParam(Params& params);
    // Adds the pair unless the key is present; the first value stays.
    static void AddToDict(Params& params, const std::string& key, const std::string& value);
    // url "?" key=value joined by "&", in insertion order; values go in as
    // given (callers escape free text); no pairs give url "?".
    static std::string BuildUrlWithParam(const std::string& url, const Params& params);

    // The shop page's list; raises OnShopDataLoaded with the result.
    void loadShop();
    // The wishing-pool page's three actions (the device id and the four
    // typed texts are form-escaped).
    void registerWishingPool(int32_t recordId, const std::string& telephone, const std::string& qq,
                             const std::string& name, const std::string& address);
    void drawWishingPool(int32_t wishingPoolId);
    void getWishingPoolDrawCount(int32_t wishingPoolId);

    // Section loaders of the dispatch, in its order. Those whose agents are
    // not built yet do nothing (their fields keep their initial values).
    // On success: loadDayGift restarts the finished login-gift tracks
    // (RestartFinishedDayGiftTracks) before OnDayGiftDataLoaded;
    // loadBossChallenge raises the boss-challenge red dot above 0 to 2 and
    // marks the profile dirty; loadPromoteChar keeps the records and raises
    // the promoted-character red dot above 0 to 2, marking the profile dirty; loadNewTarvo clears the day's advert flags
    // when ServerDate is later than their reset date, then raises
    // OnNewTarvoDataLoaded; loadTokenEvent raises the token-event red dot
    // above 0 to 2 and, for a new event id, takes it with a token count of 0,
    // marking the profile dirty; loadDownloadItemmallData hands the groups
    // to ItemmallManager::UpdateItemmall; loadCrossExtensionData raises
    // OnUpdateCrossExtensionEvent; loadSetting raises OnSettingLoaded;
    // loadNews (NewsAgent on the whole reply) takes the news list and
    // raises OnNewsLoaded, a failed read keeping the list in force;
    // loadAchievement (AchievementNetAgent) takes the server's achievement
    // list and applies its batch, a failed read keeping the list in force;
    // loadWishingPool (a routine: the pictures download) takes the pool and
    // its prizes, asks for the draw count, raises the wishing-pool red dot
    // above 0 to 2 and marks the profile dirty; loadLuckyDraw takes the rows
    // and prize groups and raises the lucky-draw red dot above 0 to 2;
    // the switch loaders set their switches.
    virtual void loadShopRebate(const JSONObjectPtr& document);
    virtual void loadNews(const JSONObjectPtr& document);
    virtual void loadDayGift(const JSONObjectPtr& document);
    virtual void loadFreeLoginGift(const JSONObjectPtr& section);
    virtual void loadDownloadItemmallData(const JSONObjectPtr& section);
    virtual void loadWishingPool(const JSONObjectPtr& section);
    virtual void loadBossChallenge(const JSONObjectPtr& section);
    virtual void loadNewTarvo(const JSONObjectPtr& section);
    virtual void loadWorldBoss(const JSONObjectPtr& section);
    virtual void loadAchievement(const JSONObjectPtr& section);
    virtual void loadLuckyDraw(const JSONObjectPtr& section);
    virtual void loadPromoteChar(const JSONObjectPtr& section);
    virtual void loadMonthCard(const JSONObjectPtr& section);
    virtual void loadMemberCard(const JSONObjectPtr& section);
    virtual void loadCsBtnDisplay(const JSONObjectPtr& section);
    virtual void loadTokenEvent(const JSONObjectPtr& section);
    virtual void loadRmbRewardEvent(const JSONObjectPtr& section);
    virtual void loadBuyButtonRegion(const JSONObjectPtr& section);
    virtual void loadX7093Keycode(const JSONObjectPtr& section);
    virtual void loadHintsPopup(const JSONObjectPtr& section);
    virtual void loadSocial(const JSONObjectPtr& section);
    virtual void loadBindAccountButton(const JSONObjectPtr& section);
    virtual void loadHorseLightData(const JSONObjectPtr& section);
    virtual void loadCrossExtensionData(const JSONObjectPtr& section);
    virtual void loadSetting(const JSONObjectPtr& section);
    // The document form of the shop read: does nothing (the shop screen
    // fetches its own list through loadShop()).
    virtual void loadShop(const JSONObjectPtr& document);
    // The date-based resets of the profile after the dispatch, with
    // loadServerDataOk only: the normal and the timed boss challenge (a new
    // period's unique id takes its stages; skipped with no challenge held),
    // the lucky draw, digging gold, the ladder and the star challenge each
    // restart when their reset date is not ServerDate (earlier or later),
    // marking the profile dirty.
    virtual void HandleLoadServerDataOk();
    // The server achievement batch of loadAchievement, on the held
    // NetAchievementDataList: every row whose GroupId differs from the
    // profile's stored achievementLastUniqueId restarts its progress record
    // (counter 0, reward not taken) and the last such GroupId is stored;
    // every row's GroupId becomes 0; the profile is marked dirty. Nothing
    // without a profile or a list.
    void ApplyServerAchievementBatch();
    // Runs the server-data document's sections through their loaders, in
    // the fixed order; the reply's success path calls it (then
    // HandleLoadServerDataOk), and so do the benchmark and the fuzz target.
    void Dispatch(const JSONObjectPtr& document);

    // Read the streaming-asset configuration files "channelfeaturelimit.txt"
    // and "functionenable.txt", each with an agent whose routine runs on the
    // manager; on completion log "Offline Channel Feature Limit data: " or
    // "Offline function enable data: " with "True" or "False" at
    // information level and, on success only, keep the agent's list.
    void loadOfflineChannelFeatureLimit();
    void loadOfflineFunctionEnable();

    // The profile's finished-load event and the SDK's init event: each
    // starts the request when CanLoadServerConfig holds.
    void OnLoadGameFinished();
    void OnPavikInitOK(const std::string& param);

protected:
    // The creation step: a manager that registers names its object
    // "ConnectionManager" (and keeps it across scene loads).
    bool RegisterSingleton() override;
    // Before the first frame, on the registered manager only: reads the two
    // offline configuration files, then starts the request when it may.
    void OnStarted() override;
    // On the registered manager only: (un)subscribe the two trigger events.
    void OnEnabled() override;
    void OnDisabled() override;
};
