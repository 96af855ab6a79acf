#include "engine/render/Material.h"

#include <memory>

#include "engine/content/assets/AssetStore.h"

BD_REGISTER_TYPE(engine::Material)

namespace engine {

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Base<Asset>()
        .Field("m_Shader", &Material::m_Shader)
        .Field("m_Color", &Material::m_Color)
        .Field("m_MainTexture", &Material::m_MainTexture);
}

Material* Material::Create(Shader* shader) {
    return static_cast<Material*>(AssetStore::Adopt(std::make_unique<Material>(shader)));
}

Material* Material::Clone() const {
    auto copy = std::make_unique<Material>(m_Shader.Get());
    copy->m_Color = m_Color;
    copy->m_MainTexture = m_MainTexture;
    copy->SetName(GetName() + " (Instance)");
    return static_cast<Material*>(AssetStore::Adopt(std::move(copy)));
}

}  // namespace engine
