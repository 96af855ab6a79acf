#pragma once
// The gizmo pass's state, shared by Gizmos, GizmoRecorder and GizmoDriver
// (engine/render sources only).

#include <vector>

#include "engine/render/gizmos/GizmoRecorder.h"

namespace engine::detail {

struct GizmoPassState {
    bool running = false;            // inside GizmoDriver::DrawGizmos
    bool reportedOutside = false;    // a call outside the pass was logged
    Color color = Color::white;      // the current gizmo colour
    Matrix4x4 matrix = Matrix4x4::identity;  // the current gizmo matrix
    std::vector<GizmoDraw> draws;    // the last pass's draws
};

GizmoPassState& GizmoPass();

}  // namespace engine::detail
