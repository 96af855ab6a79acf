#pragma once
// TrailMeshSample — one campaign after-image (the rules are AfterImage's).

#include "engine/core/reflect/Reflection.h"
#include "fx/arena/AfterImage.h"

class TrailMeshSample : public AfterImage {
    BD_REFLECT_OBJECT(TrailMeshSample)
};
