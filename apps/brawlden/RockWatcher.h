#pragma once
// RockWatcher — a sample of the physics arena: watches its body (the rock on
// the slope) and logs once where it comes to rest.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class RockWatcher : public engine::Component {
    BD_REFLECT_OBJECT(RockWatcher)
public:
    float m_RestSpeed = 0.05f;  // below this speed (m/s) for half a second it rests
    float m_StillFor = 0;       // seconds spent below the speed
    bool m_Reported = false;    // the rest was logged

    void OnPhysicsStep() override;
};
