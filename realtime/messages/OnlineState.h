#pragma once
// Zestrun::OnlineState — a friend's online state in the lobby service.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class OnlineState : uint32_t {
    NORMAL = 0,
    IN_BATTLE = 1,
};

void Reflect(engine::EnumBuilder<OnlineState>& e);

}  // namespace Zestrun
