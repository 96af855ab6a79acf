#pragma once
// INearestTargetSearch — what the enemy arrow asks of the player's
// controller: the nearest valid attack target, or none.
//
// The arrow is a HUD component below the units in the library order; the
// player's controller implements this interface and the arrow takes it from
// its own object when it is created.

#include "engine/core/reflect/Reflection.h"

class IAttacked;

class INearestTargetSearch {
    BD_REFLECT_INTERFACE(INearestTargetSearch)
    virtual ~INearestTargetSearch() = default;

    // The nearest target the controller would attack, or none.
    virtual IAttacked* searchNearestTarget() = 0;
};
