#pragma once
// The own room member for the HUD panels that wait for it: null while the
// replica is missing, the server has given no own index (0) or the replica
// does not yet hold the member of that index.

#include "arena/room/LobbyManager.h"

namespace Zestrun {

inline LobbyManager::LobbyPlayer* OwnMemberOrNull() {
    LobbyManager* room = LobbyManager::I();
    return room && room->PlayerIndex != 0 ? room->GetLobbyPlayer(room->PlayerIndex) : nullptr;
}

}  // namespace Zestrun
