#pragma once
// engine::Gizmos — editor drawing calls, made from IEditorGizmoHandler's
// callbacks while a GizmoDriver runs the gizmo pass.
//
// Shapes are given in the space of the current `matrix` and drawn in the
// current `color`; both belong to the pass: it starts each run with white
// and the identity, and what one handler leaves set the next one sees (a
// handler that changes them restores them). Nothing reaches a screen: the
// GizmoRecorder keeps each draw with the colour and matrix it was made in.
// Calls outside the pass log an error once per Application and do nothing;
// the colour and matrix read white and the identity there.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

class Gizmos {
public:
    static Color color();
    static void SetColor(const Color& c);
    static Matrix4x4 matrix();
    static void SetMatrix(const Matrix4x4& m);

    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);
    static void DrawLine(const Vector3& from, const Vector3& to);
    // A line from `from` to `from + direction`.
    static void DrawRay(const Vector3& from, const Vector3& direction);
    // The mesh's triangle edges, placed by position, rotation and scale
    // inside the current matrix. A null mesh draws nothing.
    static void DrawWireMesh(Mesh* mesh, const Vector3& position = Vector3::zero,
                             const Quaternion& rotation = Quaternion::identity, const Vector3& scale = Vector3::one);
    // The edges of the triangles `triangles` indexes in `vertices` (a
    // collider's own mesh), in the current matrix; nothing for no triangle.
    static void DrawWireMesh(const std::vector<Vector3>& vertices, const std::vector<int32_t>& triangles);
};

}  // namespace engine
