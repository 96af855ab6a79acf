#pragma once
// Zestrun::JOYSTICK_MODE — how the arena's movement stick follows the touch.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class JOYSTICK_MODE : int32_t {
    FREE_MODE = 0,       // the stick appears where the finger lands
    FIXCENTER_MODE = 1,  // the stick stays at its fixed centre
};
void Reflect(engine::EnumBuilder<JOYSTICK_MODE>& e);

}  // namespace Zestrun
