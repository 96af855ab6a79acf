/*
 * Measures in the physics step how long the body has stayed slow without a break, then logs its
 * position and the time once.
 */
#include "RockWatcher.h"

#include <cstdio>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(RockWatcher)

void RockWatcher::Reflect(engine::TypeBuilder<RockWatcher>& type) {
    type.Base<engine::Component>()
        .Field("m_RestSpeed", &RockWatcher::m_RestSpeed)
        .Field("m_StillFor", &RockWatcher::m_StillFor, engine::NonSerialized)
        .Field("m_Reported", &RockWatcher::m_Reported, engine::NonSerialized);
}

void RockWatcher::OnPhysicsStep() {
    if (m_Reported) return;
    engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const bool still = body->IsSleeping() || body->velocity().magnitude() < m_RestSpeed;
    // One faster step sets the time back to zero, so short pauses don't add up. With steps of 0.02
    // s, about 25 still steps in a row are needed.
    m_StillFor = still ? m_StillFor + engine::Time::deltaTime() : 0;
    if (m_StillFor < 0.5f) return;
    // Set before logging; later steps return at the top.
    m_Reported = true;
    const engine::Vector3 p = transform()->position();
    char line[128];
    std::snprintf(line, sizeof line, "rock: at rest at (%.2f, %.2f, %.2f) after %.2f s", p.x, p.y, p.z,
                  engine::Time::time());
    engine::Log::Info(line);
}
