#pragma once
// Zestrun::InventoryNet — the arena player record: the player's server
// record and owned units, filled by the command layer from login and
// synchronisation replies. One per run of an Application (I), made on first
// use; the unit group never removes records.

#include <memory>

#include "backend/arenarecords/NetObjectGroup.h"
#include "backend/arenarecords/NetPlayerInfo.h"
#include "backend/arenarecords/NetUnitInfo.h"

namespace Zestrun {

class InventoryNet {
public:
    static InventoryNet& I();

    std::shared_ptr<NetPlayerInfo> playerInfo = std::make_shared<NetPlayerInfo>();  // the player's record
    NetObjectGroup<NetUnitInfo> unitGroup{false};                                  // owned units by character id

    // Marks the record loaded from the server.
    void OnlineLoadFinish() { m_Loaded = true; }
    bool isLoaded() const { return m_Loaded; }

private:
    bool m_Loaded = false;  // a login reply was read
};

}  // namespace Zestrun
