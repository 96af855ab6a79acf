/*
 * Registers the two outline components; the palette index is the one field reflected here beyond
 * their Component base.
 */
#include "engine/render/Outline.h"

BD_REGISTER_TYPE(engine::Outline)
BD_REGISTER_TYPE(engine::OutlineEffect)

namespace engine {

void Outline::Reflect(TypeBuilder<Outline>& type) { type.Base<Component>().Field("colorIndex", &Outline::colorIndex); }

void OutlineEffect::Reflect(TypeBuilder<OutlineEffect>& type) { type.Base<Component>(); }

}  // namespace engine
