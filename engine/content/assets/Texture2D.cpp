#include "engine/content/assets/Texture2D.h"

BD_REGISTER_TYPE(engine::FilterMode)
BD_REGISTER_TYPE(engine::TextureWrapMode)
BD_REGISTER_TYPE(engine::Texture2D)

namespace engine {

void Reflect(EnumBuilder<FilterMode>& e) {
    e.Value("Point", FilterMode::Point).Value("Bilinear", FilterMode::Bilinear).Value("Trilinear", FilterMode::Trilinear);
}

void Reflect(EnumBuilder<TextureWrapMode>& e) {
    e.Value("Repeat", TextureWrapMode::Repeat)
        .Value("Clamp", TextureWrapMode::Clamp)
        .Value("Mirror", TextureWrapMode::Mirror)
        .Value("MirrorOnce", TextureWrapMode::MirrorOnce);
}

void Texture2D::Reflect(TypeBuilder<Texture2D>& type) {
    type.Base<Asset>()
        .Field("m_Width", &Texture2D::m_Width)
        .Field("m_Height", &Texture2D::m_Height)
        .Field("m_FilterMode", &Texture2D::m_FilterMode)
        .Field("m_WrapMode", &Texture2D::m_WrapMode);
}

}  // namespace engine
