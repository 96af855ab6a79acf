#include "engine/anim/Animation.h"

BD_REGISTER_TYPE(engine::Animation)

void engine::Animation::Reflect(engine::TypeBuilder<engine::Animation>& type) { type.Base<engine::Component>(); }
