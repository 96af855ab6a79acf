#pragma once
// Zestrun::CmdHelper — readers of the arena's login and synchronisation
// objects into the arena player record (InventoryNet; its singleton when
// none is given) and the run-time data. Each returns true; a value of the
// wrong kind throws (the executer reports it as a failed reply).
//
// ServerTime is Unix seconds as text; the server clock is set 28800 s
// (eight hours) ahead of it, as the server expects its clients to show it.

#include "arena/runtime/InventoryNet.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

class CmdHelper {
public:
    CmdHelper() = delete;

    static constexpr double SERVER_TIME_OFFSET = 28800;  // seconds added to "ServerTime"

    static bool ReadPlayerLoginInfo(const JSONObjectPtr& json, InventoryNet* player = nullptr);
    static bool ReadJsonUpdatePlayerInfo(const JSONObjectPtr& json, InventoryNet* player = nullptr);
    static bool ReadJsonActivityData(const JSONObjectPtr& json, InventoryNet* player = nullptr);
    static bool ReadJsonNewsData(const JSONObjectPtr& json);
};

}  // namespace Zestrun
