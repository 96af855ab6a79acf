#pragma once
// TrailMesh — the campaign's after-images of one renderer of a unit's model
// (the rules are AfterImageTrail's). The unit makes one per renderer of its
// display model, names the renderer, and switches sampling around the
// BODY_TRAIL_ON/OFF skill events.

#include "engine/core/reflect/Reflection.h"
#include "fx/arena/AfterImageTrail.h"
#include "fx/unit/TrailMeshSample.h"

class TrailMesh : public AfterImageTrail {
    BD_REFLECT_OBJECT(TrailMesh)
};
