/*
 * Spreads a server reply over the run-time data and the arena player record. Login stores the
 * token and player info; a synchronisation reply sets the clock first, then updates player and
 * units, and ends with the news. Parts that are absent are skipped, and the clock, token and news
 * are handled even when there is no player record. News is finished later by an agent, whose
 * callback publishes the list.
 */
#include "backend/arena/CmdHelper.h"

#include <memory>
#include <vector>

#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/NewsAgent.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"

namespace Zestrun {

namespace {

bool IsKind(const JSONObjectPtr& value, JSONObject::Type kind) { return value && value->type == kind; }

// Seconds of a "ServerTime" value: a number, or a text of a decimal number.
double SecondsOf(const JSONObjectPtr& value) {
    if (IsKind(value, JSONObject::Type::NUMBER)) return value->n();
    if (IsKind(value, JSONObject::Type::STRING)) {
        const std::string text = value->str().value_or(std::string());
        size_t used = 0;
        double seconds = 0;
        try {
            // stod throws on text with no number and stops at the first character it cannot use,
            // so both cases need a check.
            seconds = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole text must be used: "12" passes, while "12abc" uses 2 of 5 characters and is
        // refused. The second test refuses the empty text.
        if (used == text.size() && used > 0) return seconds;
    }
    throw FormatException("ServerTime is not a number");
}

}  // namespace

bool CmdHelper::ReadPlayerLoginInfo(const JSONObjectPtr& json, InventoryNet* player) {
    InventoryNet* record = player ? player : InventoryNet::I();
    if (!json) return true;
    if (JSONObjectPtr token = json->GetField("Token"); IsKind(token, JSONObject::Type::STRING))
        *RuntimeDataManager::Token = token->str().value_or(std::string());
    // Comes after the token is stored, so the token is kept without a record.
    if (record == nullptr) return true;  // the record ended with the run: nothing to fill
    if (JSONObjectPtr info = json->GetField("PlayerInfo")) record->playerInfo->ReadFromJson(info);
    record->OnlineLoadFinish();
    return true;
}

bool CmdHelper::ReadJsonUpdatePlayerInfo(const JSONObjectPtr& json, InventoryNet* player) {
    InventoryNet* record = player ? player : InventoryNet::I();
    if (!json) return true;
    if (json->HasField("ServerTime")) {
        // A ServerTime of "0" becomes 28800 and sets the clock to 1970-01-01 08:00:00. A bad value
        // throws here, before any player data changes.
        const double seconds = SecondsOf(json->GetField("ServerTime")) + SERVER_TIME_OFFSET;
        *RuntimeDataManager::ServerDateTime = engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc).AddSeconds(seconds);
        RuntimeDataManager::StartServerTimer();
    }
    if (record == nullptr) return ReadJsonActivityData(json, nullptr);  // the record ended with the run
    if (JSONObjectPtr info = json->GetField("PlayerInfo"); IsKind(info, JSONObject::Type::OBJECT))
        record->playerInfo->ReadFromJson(info);
    if (JSONObjectPtr quantity = json->GetField("PlayerQuantityInfo"); IsKind(quantity, JSONObject::Type::OBJECT))
        record->playerInfo->ReadFromJson(quantity);
    if (JSONObjectPtr units = json->GetField("PlayerUnitInfo"); IsKind(units, JSONObject::Type::ARRAY)) {
        for (NetUnitInfo& row : Util::ReadPackedJsonObjectArray<NetUnitInfo>(units)) {
            if (!row.charInfo()) continue;  // a character the arena tables do not hold
            record->unitGroup.UpdateNetObject(std::make_shared<NetUnitInfo>(row));
        }
    }
    ReadJsonActivityData(json, record);
    return true;
}

bool CmdHelper::ReadJsonActivityData(const JSONObjectPtr& json, InventoryNet* player) {
    (void)player;
    return ReadJsonNewsData(json);
}

bool CmdHelper::ReadJsonNewsData(const JSONObjectPtr& json) {
    const JSONObjectPtr news = json ? json->GetField("News") : nullptr;
    if (!IsKind(news, JSONObject::Type::ARRAY)) return true;
    // Cleared before the agent starts, so the list stays empty while it works and also if it
    // fails. A reply without a News array has returned above and keeps the old list.
    RuntimeDataManager::NewsDataFormattedList->clear();
    auto agent = std::make_shared<NewsAgent>();
    // Capturing the agent keeps it alive until its result is copied.
    HttpCommandExecuter::AgentDoWork(agent, news, [agent](bool ok) {
        if (!ok) return;
        *RuntimeDataManager::NewsDataFormattedList = agent->NewsDataFormattedList;
        RuntimeDataManager::OnNewsDataLoaded->Invoke();
    });
    return true;
}

}  // namespace Zestrun
