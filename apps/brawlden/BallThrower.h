#pragma once
// BallThrower — a sample of the physics arena: throws `m_Count` spheres, one
// every `m_Interval` seconds of game time, from its object towards
// `m_Target` at `m_Speed`, each a body of its own that falls and bounces.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

class BallThrower : public engine::Component {
    BD_REFLECT_OBJECT(BallThrower)
public:
    engine::Ref<engine::Transform> m_Target;  // what the balls are thrown at
    int m_Count = 5;                          // balls to throw
    float m_Interval = 0.5f;                  // seconds between throws
    float m_Speed = 12.0f;                    // launch speed, m/s
    float m_Radius = 0.25f;                   // ball radius
    int m_Thrown = 0;                         // balls thrown so far

    void OnStarted() override;
    void Throw();
};
