#pragma once
// Walker — a sample component that moves its object at a steady velocity.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class Walker : public engine::Component {
    BD_REFLECT_OBJECT(Walker)
    engine::Vector3 m_Velocity{1, 0, 0};  // local units per second of game time

    void OnFrame() override;
};
