#pragma once
// engine::IEditorGizmoHandler — a component that draws editor gizmos.
//
// A GizmoDriver runs the gizmo pass on request (tests, the runner); the
// frame loop never does. In it, OnDrawEditorGizmos reaches every handler
// enabled on an active object, in (class order, scene order, creation
// order); then OnDrawEditorGizmosSelected reaches those of the selected
// object alone, in the same order. A handler may destroy or disable
// objects from inside: the pass holds each by Ref and skips those gone or
// disabled since.

#include <vector>

namespace engine {

class IEditorGizmoHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnDrawEditorGizmos";

    IEditorGizmoHandler();
    virtual ~IEditorGizmoHandler();
    IEditorGizmoHandler(const IEditorGizmoHandler&) = delete;
    IEditorGizmoHandler& operator=(const IEditorGizmoHandler&) = delete;

    virtual void OnDrawEditorGizmos() {}
    virtual void OnDrawEditorGizmosSelected() {}
};

namespace detail {
// Every living handler of the current Application, in construction order.
const std::vector<IEditorGizmoHandler*>& EditorGizmoHandlers();
}  // namespace detail

}  // namespace engine
