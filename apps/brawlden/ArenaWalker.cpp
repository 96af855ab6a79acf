/*
 * Moves a character controller along a list of corners, one physics step at a time. At start the
 * list is replaced by a navigation path if asked for, and the walk clip begins. Each physics step
 * then either steers toward the corner at m_Next or counts it as reached and advances the index.
 * Passing the last corner sets m_Arrived, after which the steps only stand and settle into the
 * idle clip.
 */
#include "ArenaWalker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/anim/Animation.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/CharacterController.h"

BD_REGISTER_TYPE(ArenaWalker)

void ArenaWalker::Reflect(engine::TypeBuilder<ArenaWalker>& type) {
    // HitMark is registered under its name because the clip's event finds it that way. m_Next and
    // m_Arrived belong to one run and stay out of the saved data.
    type.Base<engine::Component>()
        .Field("m_Corners", &ArenaWalker::m_Corners)
        .Field("m_FindPath", &ArenaWalker::m_FindPath)
        .Field("m_Goal", &ArenaWalker::m_Goal)
        .Field("m_Speed", &ArenaWalker::m_Speed)
        .Field("m_Reach", &ArenaWalker::m_Reach)
        .Field("m_Next", &ArenaWalker::m_Next, engine::NonSerialized)
        .Field("m_Arrived", &ArenaWalker::m_Arrived, engine::NonSerialized)
        .Method("HitMark", &ArenaWalker::HitMark);
}

void ArenaWalker::OnStarted() {
    if (m_FindPath) {
        // The authored corners are overwritten here whatever the search returns: a path of four
        // corners leaves three to walk, one of a single corner leaves none.
        engine::NavMeshPath path;
        const bool found = engine::NavMesh::FindPath(transform()->position(), m_Goal, engine::kNavAllAreas, path);
        // Indexed by the path's status, so the order of these names has to follow the enum's
        // values.
        static const char* status[] = {"complete", "partial", "invalid"};
        // The first corner is where the walker stands.
        m_Corners.assign(path.corners.size() > 1 ? path.corners.begin() + 1 : path.corners.end(), path.corners.end());
        char line[96];
        std::snprintf(line, sizeof line, "walker: path %s with %d corners", found ? status[static_cast<int>(path.status)]
                                                                                   : "not found",
                      static_cast<int>(m_Corners.size()));
        engine::Log::Info(line);
        for (size_t i = 0; i < m_Corners.size(); ++i) {
            std::snprintf(line, sizeof line, "walker: corner %d at (%.2f, %.2f)", static_cast<int>(i + 1), m_Corners[i].x,
                          m_Corners[i].z);
            engine::Log::Info(line);
        }
    }
    if (auto* anim = gameObject()->GetComponent<engine::Animation>()) anim->CrossFade("Walk");
}

void ArenaWalker::HitMark() {
    char line[64];
    std::snprintf(line, sizeof line, "walker: hit event at %.2f", engine::Time::time());
    engine::Log::Info(line);
}

void ArenaWalker::OnPhysicsStep() {
    engine::CharacterController* controller = gameObject()->GetComponent<engine::CharacterController>();
    if (!controller) return;
    if (m_Arrived || m_Next >= static_cast<int>(m_Corners.size())) {
        controller->SimpleMove(engine::Vector3::zero);  // stands, and keeps falling onto the ground
        auto* anim = gameObject()->GetComponent<engine::Animation>();
        // "Hit" plays out before the fade, and the check on "Idle" keeps the fade from starting
        // again on each step.
        if (anim && m_Arrived && !anim->IsPlaying("Hit") && !anim->IsPlaying("Idle")) anim->CrossFade("Idle");
        return;
    }
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 corner = m_Corners[static_cast<size_t>(m_Next)];
    // Height is dropped, so a corner lying above or below the walker can still be reached.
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
            if (auto* anim = gameObject()->GetComponent<engine::Animation>()) anim->Play("Hit");
        }
        return;
    }
    // Never overshoot the corner within one step.
    const float speed = std::min(m_Speed, distance / std::max(engine::Time::deltaTime(), 1e-6f));
    // The cap matters when m_Reach is shorter than one step: with 0.03 m left and a step of 0.02
    // s, the speed is 1.5 m/s instead of 3.
    controller->SimpleMove(to / distance * speed);
}

// The clips are tried in a fixed order and the first one playing is named, so the text holds one
// clip at most.
std::string ArenaWalker::State() const {
    std::string clip;
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        for (const char* name : {"Hit", "Walk", "Idle"})
            if (anim->IsPlaying(name)) {
                clip = std::string(", playing ") + name;
                break;
            }
    if (m_Arrived) return "arrived" + clip;
    return "walking to corner " + std::to_string(m_Next + 1) + " of " + std::to_string(m_Corners.size()) + clip;
}
