#pragma once
// TestAdditiveAnimation — a layered animation check on its object's legacy
// animation: "Walk" on layer 1 over the legs and hips, "L.HitA" on layer 2
// over the spine, both looping and both played.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class TestAdditiveAnimation : public engine::Component {
    BD_REFLECT_OBJECT(TestAdditiveAnimation)
public:
    void OnStarted() override;
};
