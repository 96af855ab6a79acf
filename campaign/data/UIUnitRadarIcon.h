#pragma once
// UIUnitRadarIcon — the screen-edge radar icon of an off-screen enemy. NPC
// definitions name a template carrying it; the battle interface that moves
// it comes with the HUD.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class UIUnitRadarIcon : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarIcon)
public:
};
