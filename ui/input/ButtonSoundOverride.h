#pragma once
// ButtonSoundOverride — placed beside a button, chooses the campaign
// module's click sound: the negative sound (m_PlayNegativeSound true) or
// none at all (false). A button without one plays the normal sound.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ButtonSoundOverride : public engine::Component {
    BD_REFLECT_OBJECT(ButtonSoundOverride)
public:
    bool m_PlayNegativeSound = true;  // true: the negative sound; false: silent
};
