/*
 * Runs one gizmo pass: it takes the handlers in callback order, resets the shared pass state, then
 * calls each live, enabled handler in two rounds, the plain callback first and the selected one
 * after. Draws made by the callbacks gather in that state and stay readable once the pass has
 * closed.
 */
#include "engine/render/gizmos/GizmoDriver.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/render/gizmos/GizmoPass.h"
#include "engine/render/gizmos/IEditorGizmoHandler.h"
#include "engine/render/internal/HandlerPass.h"

namespace engine {

bool GizmoDriver::DrawGizmos(GameObject* selected) {
    detail::GizmoPassState& pass = detail::GizmoPass();
    if (pass.running) {
        Log::Error("GizmoDriver::DrawGizmos inside the gizmo pass is refused");
        return false;
    }
    const auto entries = detail::HandlersInCallbackOrder(detail::EditorGizmoHandlers());
    // Held as a Ref because a handler in the first round may destroy the selected object before
    // the second round compares against it.
    const Ref<GameObject> chosen(selected);

    pass.draws.clear();
    pass.color = Color::white;
    pass.matrix = Matrix4x4::identity;
    pass.running = true;
    for (bool selectedPass : {false, true}) {
        for (const auto& e : entries) {
            // Looked up again at each turn, since an earlier callback may have destroyed or
            // disabled this component.
            Component* c = e.component.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (selectedPass) {
                if (!chosen || c->gameObject() != chosen.Get()) continue;
                detail::World::Guarded(c, "OnDrawEditorGizmosSelected", [&] { e.handler->OnDrawEditorGizmosSelected(); });
            } else {
                detail::World::Guarded(c, IEditorGizmoHandler::kName, [&] { e.handler->OnDrawEditorGizmos(); });
            }
            if (Application::hasQuit()) break;
        }
        if (Application::hasQuit()) break;
    }
    // The pass state may have been reset by a quit inside; leave it closed.
    detail::GizmoPass().running = false;
    return true;
}

}  // namespace engine
