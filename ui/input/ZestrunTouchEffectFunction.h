#pragma once
// Zestrun::TouchEffectFunction — the arena module's touch effect: restarts
// the effect object at the press point, taken to the world by the UI camera.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

namespace Zestrun {

class TouchEffectFunction : public engine::Component {
    BD_REFLECT_OBJECT(TouchEffectFunction)
public:
    engine::Ref<engine::GameObject> m_TouchEffect;  // the effect object, restarted at each press
    engine::Ref<engine::Camera> m_UICam;            // converts the screen point (none: pixels as world)

    // Deactivates and reactivates the effect (restarting it) and places it at
    // the press point's world x and y, z = 0. Without an effect, nothing.
    void PlayTouchEffect(const engine::Vector2& screenPosition);
    // Nothing: the effect ends by itself.
    void EndTouchEffect() {}
};

}  // namespace Zestrun
