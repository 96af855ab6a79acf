#pragma once
// NavMeshBakingRoot — switches the renderers of collider objects on and off
// while the navigation mesh is being built (a scene-editing aid).

#include "engine/core/reflect/Reflection.h"
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"

class NavMeshBakingRoot : public engine::Component {
    BD_REFLECT_OBJECT(NavMeshBakingRoot)
public:
    std::vector<engine::Ref<engine::GameObject>> colliderRoots;  // objects whose renderers switch
    bool applyInactive = false;                                  // include inactive objects

    void ChildRendererOn() { setRenderers(true); }
    void ChildRendererOff() { setRenderers(false); }

private:
    void setRenderers(bool on);
};
