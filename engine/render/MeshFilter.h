#pragma once
// engine::MeshFilter — hands its object's MeshRenderer the mesh to draw
// (sharedMesh). The mesh is shared: a change is seen by every filter
// holding it.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    BD_REFLECT_OBJECT(MeshFilter)
public:
    // The mesh, or null (none, or unloaded).
    Mesh* sharedMesh() const { return m_Mesh.Get(); }
    void SetSharedMesh(Mesh* m) { m_Mesh = m; }

    Ref<Mesh> m_Mesh;  // the mesh drawn
};

}  // namespace engine
