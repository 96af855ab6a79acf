#pragma once
// The collider outline both DrawColliderWire copies draw in the gizmo pass:
// each box, sphere and capsule collider of an object and its children (and
// the mesh colliders, for the arena's copy) in its transform's space, the
// boxes' middle sections extended along x and z. The gizmo colour and
// matrix are restored afterwards.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace debugtools {

struct ColliderWireStyle {
    engine::Color wireColor;      // outlines
    engine::Color extendColor;    // the box extension lines
    float extendLineLength = 4;   // each extension line; 0 or less draws none
    bool meshes = false;          // mesh colliders are drawn too
};

void DrawColliderWires(engine::GameObject& root, const ColliderWireStyle& style);

}  // namespace debugtools
