#pragma once
// EnemyArrow — a unit's off-screen arrow; skill events that hide the unit
// hide the arrow and its renderer too.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class EnemyArrow : public engine::Component {
    BD_REFLECT_OBJECT(EnemyArrow)
public:
    engine::Ref<engine::Transform> arrowTransform;  // the arrow's object, with its renderer

    // Turns the arrow's renderer and this component on or off.
    void SetArrowShown(bool shown);
};
