#include "engine/render/Material.h"

BD_REGISTER_TYPE(engine::Material)

namespace engine {

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Base<Asset>().Field("m_Shader", &Material::m_Shader).Field("m_Color", &Material::m_Color);
}

}  // namespace engine
