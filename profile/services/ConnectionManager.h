#pragma once
// ConnectionManager — the persistent holder of every piece of server-driven
// state for the run. The first instance wins and keeps its object across
// scene loads; a later copy destroys its own object at creation.
//
// This holds what the profile and its achievements read: whether the
// server data of this run arrived, the server's date, the characters the
// channel hides and the server's achievement definitions. "None" (an empty
// optional) means no data arrived; readers test for it. The menu's switches
// (social, hints popup, customer service, account binding) start off, as
// without server data, and the binding switch is always a record. The
// requests that fill these fields are added beside them.

#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/services/BindAccountButtonData.h"
#include "profile/defs/CharInfo.h"  // CharInfoLimitData
#include "profile/services/agents/FunctionEnableData.h"

class AchievementQuestData;

class DownloadDayGiftData;
class DownloadItemmallDataFormated;
class BuyButtonRegionData;
class ShopRebateData;
class TokenEventDetailData;
class TokenEventItemData;

class ConnectionManager : public PeristentSingleton<ConnectionManager> {
    BD_REFLECT_OBJECT(ConnectionManager)
public:
    using AchievementList = std::vector<std::shared_ptr<AchievementQuestData>>;

    // The registered manager; made on a new object when there is none.
    static ConnectionManager* Instance() { return I(); }
    // True once the registered manager was destroyed (until a new one registers).
    static bool isDead() { return IsDestroy(); }

    std::optional<AchievementList> NetAchievementDataList;                 // server achievements; none until read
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
    bool loadServerDataOk = false;                                         // the server data of this run arrived and passed its checks
    bool enableSocial = false;                                             // the friend features are switched on
    bool enableHintsPopup = false;                                         // the start page shows the notice popup instead of hints
    int32_t m_EnableCsBtnType = 0;                                         // customer service: 0 none, 1 telephone, 2 telephone and QQ
    std::shared_ptr<::BindAccountButtonData> BindAccountButtonData = std::make_shared<::BindAccountButtonData>();  // the binding switch; off until read

    // Raised once the server's social switch (enableSocial) was read.
    static engine::Static<engine::Event<>> OnEnableSocialEvent;

    // Read the streaming-asset configuration files "channelfeaturelimit.txt"
    // and "functionenable.txt", each with an agent whose routine runs on the
    // manager; on completion log "Offline Channel Feature Limit data: " or
    // "Offline function enable data: " with "True" or "False" at
    // information level and, on success only, keep the agent's list.
    void loadOfflineChannelFeatureLimit();
    void loadOfflineFunctionEnable();

protected:
    // Before the first frame, on the registered manager only: reads the two
    // offline configuration files.
    void OnStarted() override;
};
