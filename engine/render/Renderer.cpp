#include "engine/render/Renderer.h"

BD_REGISTER_TYPE(engine::Renderer)

void engine::Renderer::Reflect(engine::TypeBuilder<engine::Renderer>& type) { type.Base<engine::Component>(); }
