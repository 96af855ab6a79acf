#pragma once
// engine::Animation — plays legacy clips on its object (clips and playback come with the animation layer).
// For now it is a component with its type and enabled state, so content
// and game code can name it, find it and switch it on and off.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Animation : public Component {
    BD_REFLECT_OBJECT(Animation)
};

}  // namespace engine
