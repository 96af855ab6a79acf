#pragma once
// Badge — a sample component that wears a sprite from a bundle and says
// which one once it starts.

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class Badge : public engine::Component {
    BD_REFLECT_OBJECT(Badge)
    engine::Ref<engine::Sprite> m_Sprite;  // the sprite it shows

    void OnStarted() override;
};
