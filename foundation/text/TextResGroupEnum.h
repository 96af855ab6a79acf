#pragma once
// Zestrun::TextResGroupEnum — the arena's text groups; a value is the
// position of its section in the arena's language files.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class TextResGroupEnum : int32_t {
    Attribute = 0,
    UILabel = 1,
    Text = 2,
    PanelTitle = 3,
    Char = 4,
    Bullet = 5,
    GuiTutor = 6,
    Skill = 7,
    Popup = 8,
    LoadingTips = 9,
};

void Reflect(engine::EnumBuilder<TextResGroupEnum>& e);

}  // namespace Zestrun
