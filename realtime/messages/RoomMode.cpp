/*
 * Registers each RoomMode value with the engine's reflection under its enumerator's own name.
 */
#include "realtime/messages/RoomMode.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<RoomMode>& e) {
    e.Value("ROOM_MODE_FREE_FOR_ALL", RoomMode::ROOM_MODE_FREE_FOR_ALL)
     .Value("ROOM_MODE_TEAM_BATTLE", RoomMode::ROOM_MODE_TEAM_BATTLE);
}

BD_REGISTER_TYPE(RoomMode)

}  // namespace Zestrun
