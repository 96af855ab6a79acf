/*
 * Gives read access to the draw list kept in the shared gizmo pass state; during a running pass it
 * shows the draws made so far.
 */
#include "engine/render/gizmos/GizmoRecorder.h"

#include <algorithm>

#include "engine/render/gizmos/GizmoPass.h"

namespace engine {

const char* GizmoKindName(GizmoKind kind) {
    switch (kind) {
        case GizmoKind::WireCube: return "WireCube";
        case GizmoKind::WireSphere: return "WireSphere";
        case GizmoKind::Sphere: return "Sphere";
        case GizmoKind::Line: return "Line";
        case GizmoKind::WireMesh: return "WireMesh";
    }
    // Reached by a value outside the enumerators, such as a cast integer.
    return "?";
}

const std::vector<GizmoDraw>& GizmoRecorder::draws() { return detail::GizmoPass().draws; }

int GizmoRecorder::Count(GizmoKind kind) {
    const auto& d = draws();
    return static_cast<int>(std::count_if(d.begin(), d.end(), [kind](const GizmoDraw& g) { return g.kind == kind; }));
}

}  // namespace engine
