#pragma once
// engine::Renderer — draws its object (nothing is drawn headless; it keeps the state game code reads).
// For now it is a component with its type and enabled state, so content
// and game code can name it, find it and switch it on and off.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Renderer : public Component {
    BD_REFLECT_OBJECT(Renderer)
};

}  // namespace engine
