#pragma once
// AnimMoveTo — the fly-to effect that carries a reward icon to the main
// menu's counters. Idle: disabled, at its origin. MoveTo starts the flight
// after a delay of game time, with its particles playing; it curves toward
// the target's world x and y at its own depth (directions and lengths
// interpolated apart) and, within 0.05 of the goal, stops and returns to its
// origin for the owner to reuse or destroy.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

class AnimMoveTo : public engine::Component {
    BD_REFLECT_OBJECT(AnimMoveTo)
public:
    engine::Ref<engine::GameObject> m_ParticleEffect;        // whose particle systems play in flight
    engine::Ref<engine::Transform> m_TargetTransform;        // where it flies, or none
    float m_Speed = 1;                                       // interpolation rate per second
    engine::Ref<engine::Transform> m_Transform;              // its own placement (taken at creation)
    engine::Vector3 m_originPos;                             // where the flight starts
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticleList;  // the systems below m_ParticleEffect
    float m_StartMoveTime = 0;                               // game time at which the movement starts

    void MoveTo(engine::Transform* target, float delayMoveTime);
    void Stop();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
};
