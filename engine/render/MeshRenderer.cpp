/*
 * Registers a renderer type that reflects nothing beyond its Renderer base.
 */
#include "engine/render/MeshRenderer.h"

BD_REGISTER_TYPE(engine::MeshRenderer)

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) { type.Base<Renderer>(); }

}  // namespace engine
