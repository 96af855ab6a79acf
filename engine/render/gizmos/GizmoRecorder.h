#pragma once
// engine::GizmoRecorder — what the last gizmo pass drew, for tests and the
// headless runner.
//
// Each entry is one Gizmos call of the pass, in call order, with its shape
// in the space of `matrix` (the gizmo matrix at the call) and its colour.
// A new pass replaces the list; the list belongs to the Application.

#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

enum class GizmoKind : int32_t { WireCube = 0, WireSphere = 1, Sphere = 2, Line = 3, WireMesh = 4 };
const char* GizmoKindName(GizmoKind kind);

struct GizmoDraw {
    GizmoKind kind = GizmoKind::Line;  // which call drew it
    Color color;                       // the gizmo colour at the call
    Matrix4x4 matrix;                  // the gizmo matrix at the call
    Vector3 a;                         // centre (cubes, spheres, meshes' position) or line start
    Vector3 b;                         // size (cubes), line end, or the mesh's scale
    float radius = 0;                  // spheres
    Quaternion rotation;               // the mesh's rotation
    Ref<Mesh> mesh;                    // the mesh drawn (meshes given as an asset)
    int triangles = 0;                 // its triangles (meshes)
};

class GizmoRecorder {
public:
    static const std::vector<GizmoDraw>& draws();
    // How many draws of `kind` the last pass made.
    static int Count(GizmoKind kind);
};

}  // namespace engine
