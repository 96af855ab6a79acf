#pragma once
// Placing a UI object so that the place holds. A RectTransform's anchored
// values are its truth (the canvas update writes its local position from
// them again), so a move of one shifts its anchored position by the move;
// any other transform is placed directly.

#include "engine/core/object/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ui_input {

// Local x and y (z = 0).
void SetLocalXY(engine::Transform* t, engine::Vector2 local);
// A world position (z as given).
void SetWorldPosition(engine::Transform* t, engine::Vector3 world);

}  // namespace ui_input
