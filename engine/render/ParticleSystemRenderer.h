#pragma once
// engine::ParticleSystemRenderer — how a particle system's particles are
// drawn: as camera-facing quads (billboard), quads stretched along their
// motion, quads lying flat or standing upright, copies of a mesh, or not
// at all. Nothing is drawn headless; interface graphics that draw particles
// themselves read the mode, the mesh, the stretch scales and the shared
// material (Renderer::sharedMaterial). Defined and registered with
// ParticleSystem (ParticleSystem.cpp).

#include <cstdint>

#include "engine/core/object/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemRenderMode : int32_t {
    Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4, None = 5
};
void Reflect(EnumBuilder<ParticleSystemRenderMode>& e);

class ParticleSystemRenderer : public Renderer {
    BD_REFLECT_OBJECT(ParticleSystemRenderer)
public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;  // how each particle is drawn
    Ref<engine::Mesh> mesh;   // drawn per particle in Mesh mode
    float lengthScale = 2;    // Stretch: the quad's length in particle sizes
    float velocityScale = 0;  // Stretch: added length per unit of speed
};

}  // namespace engine
