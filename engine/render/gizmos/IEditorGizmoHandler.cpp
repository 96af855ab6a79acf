/*
 * Keeps the list of living gizmo handlers: construction adds the object and destruction takes it
 * out, so the driver can find handlers without searching the scene.
 */
#include "engine/render/gizmos/IEditorGizmoHandler.h"

#include <algorithm>

#include "engine/core/app/Static.h"

namespace engine {

namespace {
Static<std::vector<IEditorGizmoHandler*>> s_Handlers;  // living handlers, construction order
}

IEditorGizmoHandler::IEditorGizmoHandler() { s_Handlers->push_back(this); }

IEditorGizmoHandler::~IEditorGizmoHandler() {
    auto& list = *s_Handlers;
    // Erasing shifts the later entries down, which keeps the construction order.
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}

const std::vector<IEditorGizmoHandler*>& detail::EditorGizmoHandlers() { return *s_Handlers; }

}  // namespace engine
