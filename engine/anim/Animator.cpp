#include "engine/anim/Animator.h"

BD_REGISTER_TYPE(engine::Animator)

void engine::Animator::Reflect(engine::TypeBuilder<engine::Animator>& type) { type.Base<engine::Component>(); }
