#pragma once
// engine::NavMeshSource — marks a scene as walkable: builds one navmesh per
// agent type of the navigation module from the solid shapes of its layers.
//
// When it builds. As soon as its scene's tree is complete, in the
// navigation module's OnSceneLoaded hook: before the scene-loaded listeners
// and before any OnCreated of the scene, so objects that hide or move their
// geometry when they wake (a baking root switching itself off) are seen as
// authored. Again whenever Build() is called. A source added at run time
// builds only on request.
//
// Which shapes. Everything the module's geometry source reports for the
// source's scene and layer mask, the source's own object included; shapes
// on inactive objects are the geometry source's to skip.
//
// What it answers. Build() is true when every agent type got a mesh; with
// no walkable ground it warns (naming the source's path) and answers false,
// and queries then find nothing of it. The meshes belong to the module and
// go with the source.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/LayerMask.h"

namespace engine {

class NavMeshSource : public Component {
    BD_REFLECT_OBJECT(NavMeshSource)
public:
    // Builds (or rebuilds) this source's meshes now.
    bool Build();
    // Whether the last build gave every agent type a mesh.
    bool isBuilt() const { return m_Built; }

    LayerMask m_Layers = LayerMask(-1);  // layers whose solid shapes are walked on and around

protected:
    void OnDestroyed() override;

private:
    friend class NavigationModule;
    bool m_Built = false;  // last build's answer
};

}  // namespace engine
