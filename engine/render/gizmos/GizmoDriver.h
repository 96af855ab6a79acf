#pragma once
// engine::GizmoDriver — runs the editor gizmo pass (IEditorGizmoHandler.h)
// for tests and the runner; the GizmoRecorder then holds its draws.

namespace engine {

class GameObject;

class GizmoDriver {
public:
    // One pass: every enabled handler's OnDrawEditorGizmos, then the
    // selected object's handlers' OnDrawEditorGizmosSelected (none when
    // `selected` is null). Inside a pass already running it logs an error
    // and does nothing; returns whether it ran.
    static bool DrawGizmos(GameObject* selected = nullptr);
};

}  // namespace engine
