/*
 * Enables or disables the renderers found under each listed collider object, and registers both
 * switch methods with reflection.
 */
#include "combat/parts/NavMeshBakingRoot.h"

#include "engine/render/Renderer.h"

BD_REGISTER_TYPE(NavMeshBakingRoot)

void NavMeshBakingRoot::Reflect(engine::TypeBuilder<NavMeshBakingRoot>& type) {
    type.Base<engine::Component>()
        .Field("colliderRoots", &NavMeshBakingRoot::colliderRoots)
        .Field("applyInactive", &NavMeshBakingRoot::applyInactive)
        .Method("ChildRendererOn", &NavMeshBakingRoot::ChildRendererOn)
        .Method("ChildRendererOff", &NavMeshBakingRoot::ChildRendererOff);
}

// Both switch methods end here. Empty references are skipped, and applyInactive is passed on to
// the renderer lookup.
void NavMeshBakingRoot::setRenderers(bool on) {
    for (auto& root : colliderRoots)
        if (engine::GameObject* go = root.Get())
            for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(applyInactive)) r->SetEnabled(on);
}
