/*
 * Copies the template to this component's own position and rotation and logs where the copy went;
 * Spawn is registered by name, so it needs no C++ caller.
 */
#include "Spawner.h"

#include <cstdio>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(Spawner)

void Spawner::Reflect(engine::TypeBuilder<Spawner>& type) {
    type.Base<engine::Component>()
        .Field("m_Template", &Spawner::m_Template)
        .Field("m_Spawned", &Spawner::m_Spawned, engine::NonSerialized)
        .Method("Spawn", &Spawner::Spawn);
}

void Spawner::Spawn() {
    if (!m_Template) {
        engine::Log::Warning(gameObject()->GetName() + ": nothing to spawn");
        return;
    }
    const engine::Vector3 at = transform()->position();
    engine::GameObject* copy = engine::Instantiate(m_Template.Get(), at, transform()->rotation());
    // A failed copy leaves before the counter, so m_Spawned counts only copies that exist.
    if (!copy) return;
    ++m_Spawned;
    char line[128];
    std::snprintf(line, sizeof line, "spawned %s at (%.1f, %.1f, %.1f)", copy->GetName().c_str(), at.x, at.y, at.z);
    engine::Log::Info(gameObject()->GetName() + ": " + line);
}
