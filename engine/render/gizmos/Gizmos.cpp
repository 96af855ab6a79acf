/*
 * Turns gizmo calls into entries of the shared pass state instead of pixels. Each drawing call and
 * setter first asks Pass for the state, which is null unless a driver has the pass running, and
 * the drawing calls then have Record append an entry stamped with the current colour and matrix.
 * Setters change what later entries are stamped with, and entries already made keep theirs.
 */
#include "engine/render/gizmos/Gizmos.h"

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/render/Mesh.h"
#include "engine/render/gizmos/GizmoPass.h"

namespace engine {

namespace detail {
namespace {
Static<GizmoPassState> s_Pass;  // the pass of the current Application
}
GizmoPassState& GizmoPass() { return *s_Pass; }
}  // namespace detail

namespace {

// The pass while a gizmo call may draw; null (logged once) otherwise.
detail::GizmoPassState* Pass(const char* call) {
    detail::GizmoPassState& p = detail::GizmoPass();
    if (p.running) return &p;
    // One flag serves all calls, so after a stray SetColor is logged, a stray DrawLine stays
    // silent.
    if (!p.reportedOutside) {
        p.reportedOutside = true;
        Log::Error(std::string("Gizmos::") + call + " is only for the gizmo pass; the call does nothing");
    }
    return nullptr;
}

// Appends an entry and returns it for the caller to fill in its shape. The reference is good until
// the next Record, because growing the vector may move its entries.
GizmoDraw& Record(detail::GizmoPassState& p, GizmoKind kind) {
    GizmoDraw& d = p.draws.emplace_back();
    d.kind = kind;
    d.color = p.color;
    d.matrix = p.matrix;
    return d;
}

}  // namespace

Color Gizmos::color() {
    // Reads the state directly rather than through Pass, so asking for the colour outside the pass
    // logs nothing.
    const detail::GizmoPassState& p = detail::GizmoPass();
    return p.running ? p.color : Color::white;
}

void Gizmos::SetColor(const Color& c) {
    if (auto* p = Pass("SetColor")) p->color = c;
}

Matrix4x4 Gizmos::matrix() {
    const detail::GizmoPassState& p = detail::GizmoPass();
    return p.running ? p.matrix : Matrix4x4::identity;
}

void Gizmos::SetMatrix(const Matrix4x4& m) {
    if (auto* p = Pass("SetMatrix")) p->matrix = m;
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    if (auto* p = Pass("DrawWireCube")) {
        GizmoDraw& d = Record(*p, GizmoKind::WireCube);
        d.a = center;
        d.b = size;
    }
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    if (auto* p = Pass("DrawWireSphere")) {
        GizmoDraw& d = Record(*p, GizmoKind::WireSphere);
        d.a = center;
        d.radius = radius;
    }
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    if (auto* p = Pass("DrawSphere")) {
        GizmoDraw& d = Record(*p, GizmoKind::Sphere);
        d.a = center;
        d.radius = radius;
    }
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    if (auto* p = Pass("DrawLine")) {
        GizmoDraw& d = Record(*p, GizmoKind::Line);
        d.a = from;
        d.b = to;
    }
}

void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) {
    if (auto* p = Pass("DrawRay")) {
        // Stored as a plain Line with its end point worked out: from (1,0,0) with direction
        // (0,2,0) ends at (1,2,0), and counts by kind include it among the lines.
        GizmoDraw& d = Record(*p, GizmoKind::Line);
        d.a = from;
        d.b = from + direction;
    }
}

void Gizmos::DrawWireMesh(Mesh* mesh, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    auto* p = Pass("DrawWireMesh");
    // Pass runs before the null test, so a call outside the pass is reported even when the mesh is
    // null.
    if (!p || !mesh) return;
    GizmoDraw& d = Record(*p, GizmoKind::WireMesh);
    d.a = position;
    d.b = scale;
    d.rotation = rotation;
    d.mesh = Ref<Mesh>(mesh);
    // Three indices make one triangle, so 36 indices give 12.
    d.triangles = static_cast<int>(mesh->triangles().size() / 3);
}

void Gizmos::DrawWireMesh(const std::vector<Vector3>& vertices, const std::vector<int32_t>& triangles) {
    auto* p = Pass("DrawWireMesh");
    // Fewer than three indices cannot form a triangle, so no entry is made.
    if (!p || vertices.empty() || triangles.size() < 3) return;
    GizmoDraw& d = Record(*p, GizmoKind::WireMesh);
    // The vertices are taken to be in the matrix's space already, so the scale is one; the entry
    // keeps the triangle count but not the geometry.
    d.b = Vector3::one;
    d.triangles = static_cast<int>(triangles.size() / 3);
}

}  // namespace engine
