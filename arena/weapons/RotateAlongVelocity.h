#pragma once
// Zestrun::RotateAlongVelocity — keeps a projectile facing along its rigid
// body's velocity. From its first physics step on, after every frame the
// object looks along the velocity (world up) when the body moves faster
// than 0.1 units per second; slower, it keeps its heading.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class RotateAlongVelocity : public engine::Component {
    BD_REFLECT_OBJECT(RotateAlongVelocity)
public:
    static constexpr float kLeastSpeed = 0.1f;  // units per second

    bool needLateUpdate = false;  // set by the first physics step, never cleared

protected:
    void OnPhysicsStep() override;
    void OnLateFrame() override;
};

}  // namespace Zestrun
