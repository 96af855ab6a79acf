/*
 * Lists both OnlineState values by name for reflection and registers the type.
 */
#include "realtime/messages/OnlineState.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<OnlineState>& e) {
    e.Value("NORMAL", OnlineState::NORMAL)
     .Value("IN_BATTLE", OnlineState::IN_BATTLE);
}

BD_REGISTER_TYPE(OnlineState)

}  // namespace Zestrun
