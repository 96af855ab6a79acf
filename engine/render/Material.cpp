/*
 * Keeps a material's shader, colour and texture together with its parameters by name. The
 * parameters live in three separate lists of name and value pairs, which the setters and getters
 * reach through the shared Put and Find helpers. Create and Clone pass the new material to the
 * asset store and return a plain pointer to it.
 */
#include "engine/render/Material.h"

#include <memory>

#include "engine/content/assets/AssetStore.h"

BD_REGISTER_TYPE(engine::Material)

namespace engine {

// The named floats, vectors and texture offsets are not described here, so code working through
// the reflected fields does not see them.
void Material::Reflect(TypeBuilder<Material>& type) {
    type.Base<Asset>()
        .Field("m_Shader", &Material::m_Shader)
        .Field("m_Color", &Material::m_Color)
        .Field("m_MainTexture", &Material::m_MainTexture);
}

Material* Material::Create(Shader* shader) {
    return static_cast<Material*>(AssetStore::Adopt(std::make_unique<Material>(shader)));
}

// Shader and texture are shared with the source, while the parameter lists are copied, so setting
// a float on one leaves the other alone. Cloning "Stone" gives "Stone (Instance)".
Material* Material::Clone() const {
    auto copy = std::make_unique<Material>(m_Shader.Get());
    copy->m_Color = m_Color;
    copy->m_MainTexture = m_MainTexture;
    copy->m_Floats = m_Floats;
    copy->m_Vectors = m_Vectors;
    copy->m_TextureOffsets = m_TextureOffsets;
    copy->SetName(GetName() + " (Instance)");
    return static_cast<Material*>(AssetStore::Adopt(std::move(copy)));
}

namespace {

// The pointer leads into the list and is good only until an entry is added.
template <class T>
T* Find(std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}
template <class T>
const T* Find(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, const std::string& name, const T& value) {
    // A known name is overwritten in place, which keeps one entry per name and the order of first
    // setting.
    if (T* held = Find(list, name)) *held = value;
    else list.emplace_back(name, value);
}

}  // namespace

void Material::SetFloat(const std::string& name, float value) { Put(m_Floats, name, value); }
// A float set to 0 reads the same as one never set; HasFloat tells them apart.
float Material::GetFloat(const std::string& name) const {
    const float* held = Find(m_Floats, name);
    return held ? *held : 0.0f;
}
bool Material::HasFloat(const std::string& name) const { return Find(m_Floats, name) != nullptr; }

void Material::SetVector(const std::string& name, const Vector4& value) { Put(m_Vectors, name, value); }
Vector4 Material::GetVector(const std::string& name) const {
    const Vector4* held = Find(m_Vectors, name);
    return held ? *held : Vector4();
}
bool Material::HasVector(const std::string& name) const { return Find(m_Vectors, name) != nullptr; }

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) { Put(m_TextureOffsets, name, offset); }
Vector2 Material::GetTextureOffset(const std::string& name) const {
    const Vector2* held = Find(m_TextureOffsets, name);
    return held ? *held : Vector2::zero;
}

}  // namespace engine
