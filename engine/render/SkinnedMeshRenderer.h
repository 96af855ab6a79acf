#pragma once
// engine::SkinnedMeshRenderer — draws a skinned mesh (nothing is drawn headless; it keeps the state game code reads).
// For now it is a component with its type and enabled state, so content
// and game code can name it, find it and switch it on and off.

#include "engine/render/Renderer.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    BD_REFLECT_OBJECT(SkinnedMeshRenderer)
};

}  // namespace engine
