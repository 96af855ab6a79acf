#pragma once
// DrawColliderWire — an editor aid: in the gizmo pass it outlines every box,
// sphere and capsule collider of its object and its children, and extends
// each box's middle section along x and z. It does nothing in a running game.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/gizmos/IEditorGizmoHandler.h"

class DrawColliderWire : public engine::Component, public engine::IEditorGizmoHandler {
    BD_REFLECT_OBJECT(DrawColliderWire)
public:
    void OnDrawEditorGizmos() override;

    engine::Color wireColor{0, 1, 0, 1};          // colour of all outlines
    engine::Color extendColor{0.5f, 0.5f, 0.5f, 1};  // colour of the box extension lines
    float extendLineLength = 4;                   // each extension line; 0 or less draws none

protected:
    bool m_DrawsMeshes = false;  // mesh colliders are outlined too (the arena's copy)
};
