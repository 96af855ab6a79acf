/*
 * Looks up a portrait by following the chain from room player to unit, attributes and character
 * definition, stopping with null at the first gap.
 */
#include "arena/hud/ranking/HeadIcon.h"

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"

namespace Zestrun {

engine::Sprite* HeadIconOf(uint32_t playerIndex, bool needsAttrib) {
    LobbyManager* room = LobbyManager::I();
    if (!room) return nullptr;
    LobbyManager::LobbyPlayer* player = room->GetLobbyPlayer(playerIndex);
    if (!player || !player->m_Unit) return nullptr;
    const auto& attrib = player->m_Unit->m_UnitAttrib;
    if (needsAttrib && !attrib) return nullptr;
    // Reached without attributes only when needsAttrib is false; the lookup then uses id 0.
    const int32_t charId = attrib ? static_cast<int32_t>(attrib->charinfoid()) : 0;
    const auto info = StaticResManager::GetInfoByID<CharInfo>(charId);
    return info ? info->headIcon.Get() : nullptr;
}

}  // namespace Zestrun
