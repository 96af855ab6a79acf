#include "engine/content/assets/Texture2D.h"

#include <algorithm>
#include <cstdint>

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

namespace engine {

std::vector<Color32>& Texture2D::Pixels() const {
    const size_t n = static_cast<size_t>(m_Width > 0 ? m_Width : 0) * static_cast<size_t>(m_Height > 0 ? m_Height : 0);
    if (m_Pixels.size() != n) m_Pixels.assign(n, Color32());
    return m_Pixels;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return Color32();
    return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)] = c;
}

std::vector<Color32> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color32> out(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0));
    if (out.empty()) return out;
    // The part of the block on the texture, in 64 bits: a block may run past
    // the ends of the ints.
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t{x} + w, m_Width);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t{y} + h, m_Height);
    if (x0 >= x1 || y0 >= y1) return out;
    const std::vector<Color32>& px = Pixels();
    for (int64_t k = y0; k < y1; ++k)
        for (int64_t j = x0; j < x1; ++j)
            out[static_cast<size_t>(k - y) * static_cast<size_t>(w) + static_cast<size_t>(j - x)] =
                px[static_cast<size_t>(k) * static_cast<size_t>(m_Width) + static_cast<size_t>(j)];
    return out;
}

const std::vector<Color32>& Texture2D::GetPixels() const { return Pixels(); }

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color32>& block) {
    if (w <= 0 || h <= 0 || block.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t{x} + w, m_Width);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t{y} + h, m_Height);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<Color32>& px = Pixels();
    for (int64_t k = y0; k < y1; ++k)
        for (int64_t j = x0; j < x1; ++j)
            px[static_cast<size_t>(k) * static_cast<size_t>(m_Width) + static_cast<size_t>(j)] =
                block[static_cast<size_t>(k - y) * static_cast<size_t>(w) + static_cast<size_t>(j - x)];
}

void Texture2D::Resize(int width, int height) {
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), Color32());
}

void Texture2D::SettleContent(std::vector<AssetProblem>& problems) {
    if (m_Width < 1) problems.push_back({"/m_Width", "a texture is at least 1 pixel wide"});
    if (m_Height < 1) problems.push_back({"/m_Height", "a texture is at least 1 pixel high"});
    m_Pixels.clear();
}

}  // namespace engine
