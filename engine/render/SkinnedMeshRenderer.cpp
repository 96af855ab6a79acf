#include "engine/render/SkinnedMeshRenderer.h"

BD_REGISTER_TYPE(engine::SkinnedMeshRenderer)

void engine::SkinnedMeshRenderer::Reflect(engine::TypeBuilder<engine::SkinnedMeshRenderer>& type) { type.Base<engine::Renderer>(); }
