#pragma once
// Zestrun::DrawColliderWire — the arena's copy of the collider outline aid
// (debug/DrawColliderWire.h): the same drawing, and mesh colliders too.

#include "debug/DrawColliderWire.h"

namespace Zestrun {

class DrawColliderWire : public ::DrawColliderWire {
    BD_REFLECT_OBJECT(DrawColliderWire)
public:
    DrawColliderWire() { m_DrawsMeshes = true; }
};

}  // namespace Zestrun
