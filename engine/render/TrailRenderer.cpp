/*
 * Registers the trail renderer and adds its point lifetime and emitting switch to Renderer's
 * reflected fields.
 */
#include "engine/render/TrailRenderer.h"

BD_REGISTER_TYPE(engine::TrailRenderer)

namespace engine {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& type) {
    type.Base<Renderer>().Field("m_Time", &TrailRenderer::m_Time).Field("m_Emitting", &TrailRenderer::m_Emitting);
}

}  // namespace engine
