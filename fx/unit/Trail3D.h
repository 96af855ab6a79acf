#pragma once
// Trail3D — the campaign's ribbon trail of a weapon swing (the rules are
// RibbonTrail's). Weapons tint its four colours by their rarity when
// equipped and switch isTakingSample with the swing.

#include "engine/core/reflect/Reflection.h"
#include "fx/arena/RibbonTrail.h"

class Trail3D : public RibbonTrail {
    BD_REFLECT_OBJECT(Trail3D)
};
