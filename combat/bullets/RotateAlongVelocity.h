#pragma once
// RotateAlongVelocity — keeps a projectile facing its flight: after each
// frame's updates, once a physics step has run, a body moving faster than
// its sleep velocity is turned along its velocity.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class RotateAlongVelocity : public engine::Component {
    BD_REFLECT_OBJECT(RotateAlongVelocity)
public:
    bool needLateUpdate = false;  // a physics step ran (nothing clears it)

    void OnPhysicsStep() override { needLateUpdate = true; }
    void OnLateFrame() override;
};
