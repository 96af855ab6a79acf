#include "engine/render/Material.h"

BD_REGISTER_TYPE(engine::Material)

namespace engine {

void Material::Reflect(TypeBuilder<Material>& type) { type.Base<Asset>(); }

}  // namespace engine
