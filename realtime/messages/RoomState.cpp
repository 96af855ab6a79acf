/*
 * Registers the RoomState values with the engine's reflection, each under its enumerator's name.
 */
#include "realtime/messages/RoomState.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<RoomState>& e) {
    // Listed by hand: a new state needs an entry here too.
    e.Value("ROOM_STATE_INIT", RoomState::ROOM_STATE_INIT)
     .Value("ROOM_STATE_WAITING", RoomState::ROOM_STATE_WAITING)
     .Value("ROOM_STATE_PLAYING", RoomState::ROOM_STATE_PLAYING)
     .Value("ROOM_STATE_FINISHED", RoomState::ROOM_STATE_FINISHED)
     .Value("ROOM_STATE_DESTROY", RoomState::ROOM_STATE_DESTROY);
}

BD_REGISTER_TYPE(RoomState)

}  // namespace Zestrun
