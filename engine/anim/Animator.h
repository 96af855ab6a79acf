#pragma once
// engine::Animator — drives its object from a state machine of clips (states and parameters come with the animation layer).
// For now it is a component with its type and enabled state, so content
// and game code can name it, find it and switch it on and off.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Animator : public Component {
    BD_REFLECT_OBJECT(Animator)
};

}  // namespace engine
