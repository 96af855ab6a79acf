/*
 * Hands the component's colours and settings to the shared outline drawing on each editor gizmo
 * call.
 */
#include "debug/DrawColliderWire.h"

#include "debug/ColliderWire.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(DrawColliderWire)

void DrawColliderWire::Reflect(engine::TypeBuilder<DrawColliderWire>& type) {
    type.Base<engine::Component>()
        .Field("wireColor", &DrawColliderWire::wireColor)
        .Field("extendColor", &DrawColliderWire::extendColor)
        .Field("extendLineLength", &DrawColliderWire::extendLineLength);
}

void DrawColliderWire::OnDrawEditorGizmos() {
    // The braces fill ColliderWireStyle by position, so their order must follow its fields.
    debugtools::DrawColliderWires(*gameObject(), {wireColor, extendColor, extendLineLength, m_DrawsMeshes});
}
