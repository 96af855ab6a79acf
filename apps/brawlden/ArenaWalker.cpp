#include "ArenaWalker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"

BD_REGISTER_TYPE(ArenaWalker)

void ArenaWalker::Reflect(engine::TypeBuilder<ArenaWalker>& type) {
    type.Base<engine::Component>()
        .Field("m_Corners", &ArenaWalker::m_Corners)
        .Field("m_Speed", &ArenaWalker::m_Speed)
        .Field("m_Reach", &ArenaWalker::m_Reach)
        .Field("m_Next", &ArenaWalker::m_Next, engine::NonSerialized)
        .Field("m_Arrived", &ArenaWalker::m_Arrived, engine::NonSerialized);
}

void ArenaWalker::OnPhysicsStep() {
    engine::CharacterController* controller = gameObject()->GetComponent<engine::CharacterController>();
    if (!controller) return;
    if (m_Arrived || m_Next >= static_cast<int>(m_Corners.size())) {
        controller->SimpleMove(engine::Vector3::zero);  // stands, and keeps falling onto the ground
        return;
    }
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 corner = m_Corners[static_cast<size_t>(m_Next)];
    engine::Vector3 to(corner.x - at.x, 0, corner.z - at.z);
    const float distance = to.magnitude();
    if (distance <= m_Reach) {
        char line[128];
        std::snprintf(line, sizeof line, "walker: corner %d of %d at (%.2f, %.2f) reached at %.2f", m_Next + 1,
                      static_cast<int>(m_Corners.size()), at.x, at.z, engine::Time::time());
        engine::Log::Info(line);
        if (++m_Next >= static_cast<int>(m_Corners.size())) {
            m_Arrived = true;
            engine::Log::Info("walker: arrived");
        }
        return;
    }
    // Never overshoot the corner within one step.
    const float speed = std::min(m_Speed, distance / std::max(engine::Time::deltaTime(), 1e-6f));
    controller->SimpleMove(to / distance * speed);
}

std::string ArenaWalker::State() const {
    if (m_Arrived) return "arrived";
    return "walking to corner " + std::to_string(m_Next + 1) + " of " + std::to_string(m_Corners.size());
}
