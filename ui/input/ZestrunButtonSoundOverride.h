#pragma once
// Zestrun::ButtonSoundOverride — placed beside a button, chooses which of
// the arena module's click-sound events the press raises: the index into
// its buttonClicked list. A button without one raises Positive (0).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class ButtonSoundEnum : int32_t { Positive = 0, Negative = 1, Pause = 2, ChangeChar = 3, ChapterSwitch = 4, Max = 5 };
void Reflect(engine::EnumBuilder<ButtonSoundEnum>& e);

class ButtonSoundOverride : public engine::Component {
    BD_REFLECT_OBJECT(ButtonSoundOverride)
public:
    ButtonSoundEnum m_PlayNegativeSound = ButtonSoundEnum::Negative;  // the index of the sound event
};

}  // namespace Zestrun
