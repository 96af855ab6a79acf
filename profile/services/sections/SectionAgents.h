#pragma once
// The agents of the server-data sections that need no download. Each is a
// DownloadDataAgentBase whose param is the section (or, for the day gifts,
// the reply document) as a JSONObjectPtr; it keeps its input in JsonObject
// and calls back false, storing nothing, when the input has no "status"
// whose text is exactly "ok" or its table breaks the agent's row rule:
// - switch sections (immediate form) store the one row of their table
//   "data"; none or two and more rows fail;
// - DownloadNewTarvoAgent and HorseLightAgent (routine form, ending in its
//   first step) store the rows of "data" in table order; none fails;
// - DownloadDayGiftAgent (routine form, ending in its first step) reads the
//   document's table "daygift" and stores its rows sorted by Type in byte
//   order (a null Type first), rows of one Type by Day ascending, equal
//   keys in table order; none fails.
// The input is outside input: any JSON gives true or false, never a throw.

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "profile/services/BindAccountButtonData.h"
#include "profile/services/BuyButtonRegionData.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/HorseLightData.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/sections/CsBtnDisplayData.h"
#include "profile/services/sections/DownloadBossChallengeData.h"
#include "profile/services/sections/HintsPopupData.h"
#include "profile/services/sections/WorldBossData.h"

namespace server_sections {

// The rows of the table `name` of an "ok" input held in the agent; none when
// the input is no object or its status is not "ok".
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ReadRows(DownloadDataAgentBase& agent, const std::any& param,
                                                        const char* name) {
    const JSONObjectPtr* input = std::any_cast<JSONObjectPtr>(&param);
    if (input == nullptr) return std::nullopt;
    agent.JsonObject = *input;
    if (!DownloadDataAgentBase::IsStatusOk(agent.JsonObject)) return std::nullopt;
    std::vector<T> rows = DownloadDataAgentBase::ReadPackedJsonObjectArray<T>(agent.JsonObject->GetField(name));
    std::vector<std::shared_ptr<T>> list;
    list.reserve(rows.size());
    for (T& row : rows) list.push_back(std::make_shared<T>(std::move(row)));
    return list;
}

// The one row of the input's table "data"; null for none or several.
template <class T>
std::shared_ptr<T> ReadSwitch(DownloadDataAgentBase& agent, const std::any& param) {
    auto rows = ReadRows<T>(agent, param, "data");
    return rows && rows->size() == 1 ? rows->front() : nullptr;
}

}  // namespace server_sections

// The switch agents: agent, record, result field.
#define BD_SWITCH_SECTION_AGENTS(X)                                                 \
    X(DownloadBossChallengeDataAgent, DownloadBossChallengeData, DownloadBossChallengeData) \
    X(WorldBossAgent, WorldBossData, worldBossData)                                  \
    X(CsBtnDisplayAgent, CsBtnDisplayData, CsBtnDisplayData)                         \
    X(BuyButtonRegionAgent, BuyButtonRegionData, BuyButtonRegionData)                \
    X(HintsPopupAgent, HintsPopupData, hintsPopupData)                               \
    X(BindAccountButtonAgent, BindAccountButtonData, BindAccountButtonData)

#define BD_SWITCH_SECTION_AGENT(Agent, Record, Field)                     \
    class Agent : public DownloadDataAgentBase {                          \
    public:                                                               \
        void DoWorkSync(std::any param, Callback callback) override;     \
        std::shared_ptr<::Record> Field; /* the row; none until read */   \
    };
BD_SWITCH_SECTION_AGENTS(BD_SWITCH_SECTION_AGENT)
#undef BD_SWITCH_SECTION_AGENT

class DownloadNewTarvoAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    std::optional<std::vector<std::shared_ptr<NewTarvoData>>> NewTarvoDataList;  // rows in table order; none until read
};

class HorseLightAgent : public DownloadDataAgentBase {
public:
    void DoWorkSync(std::any param, Callback callback) override;
    std::optional<std::vector<std::shared_ptr<::HorseLightData>>> horseLightData;  // rows in table order; none until read
};

class DownloadDayGiftAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;
    // The rows sorted by Type, then Day (see above); none until read.
    std::optional<std::vector<std::shared_ptr<DownloadDayGiftData>>> DownloadDayGiftDataList;
};
