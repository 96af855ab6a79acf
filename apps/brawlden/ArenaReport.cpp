/*
 * Logs the physics arena's closing figures when the application quits. Nothing is collected here
 * during the run: the counters, zones and walkers keep their own totals, and the report searches
 * the active scene for them at the end, so they must still exist then.
 */
#include "ArenaReport.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "ArenaWalker.h"
#include "ArenaZone.h"
#include "ContactCounter.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/Physics.h"

BD_REGISTER_TYPE(ArenaReport)

void ArenaReport::Reflect(engine::TypeBuilder<ArenaReport>& type) { type.Base<engine::Component>(); }

namespace {

// Every component of type T in the scene's trees, in scene order.
template <class T>
std::vector<T*> All() {
    // The pointers are borrowed from the scene and are meant for immediate use. Objects in other
    // loaded scenes are not found.
    std::vector<T*> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    return out;
}

}  // namespace

void ArenaReport::OnAppQuit() {
    for (ContactCounter* c : All<ContactCounter>())
        engine::Log::Info("arena: " + c->gameObject()->GetName() + " had " + std::to_string(c->m_Contacts) + " contacts");
    for (ArenaZone* z : All<ArenaZone>())
        engine::Log::Info("arena: zone " + z->gameObject()->GetName() + " entered " + std::to_string(z->m_Entries) +
                          " times");
    for (ArenaWalker* w : All<ArenaWalker>()) {
        const engine::Vector3 p = w->transform()->position();
        char line[160];
        // Positions are rounded, 1.234 to 1.23, so two runs can print the same place and still
        // differ in the hash.
        std::snprintf(line, sizeof line, "arena: walker %s at (%.2f, %.2f, %.2f)", w->State().c_str(), p.x, p.y, p.z);
        engine::Log::Info(line);
    }
    char hash[64];
    // Padding to 16 digits keeps the hash at a fixed width, leading zeros included, so runs can be
    // compared as plain text.
    std::snprintf(hash, sizeof hash, "arena: state hash %016" PRIx64, engine::Physics::StateHash());
    engine::Log::Info(hash);
}
