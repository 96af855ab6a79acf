/*
 * Keeps a texture's size and pixels in step and decodes PNG data into it. Pixel access goes
 * through Pixels(), which makes or remakes the store when its length no longer fits m_Width x
 * m_Height, so code that sets the reflected size fields need not touch the store. Block reads and
 * writes share one clipping scheme, and LoadImage changes the texture only after the whole image
 * has decoded.
 */
#include "engine/content/assets/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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
    // Sides below 0 count as 0, and both are widened before the multiplication: 65536 x 65536
    // would overflow an int.
    const size_t n = static_cast<size_t>(m_Width > 0 ? m_Width : 0) * static_cast<size_t>(m_Height > 0 ? m_Height : 0);
    if (m_Pixels.size() != n) m_Pixels.assign(n, Color32());
    return m_Pixels;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return Color32();
    // Rows lie one after another: in a texture 4 wide, pixel (1, 2) is entry 2 * 4 + 1 = 9.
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
    // A block wholly outside still returns w x h entries, all transparent black.
    if (x0 >= x1 || y0 >= y1) return out;
    const std::vector<Color32>& px = Pixels();
    // Positions in the block count from x and y, not from the clipped start. With x = -1 and w = 3
    // on a texture 8 wide, j runs over 0 and 1 and fills block columns 1 and 2; column 0 keeps its
    // default.
    for (int64_t k = y0; k < y1; ++k)
        for (int64_t j = x0; j < x1; ++j)
            out[static_cast<size_t>(k - y) * static_cast<size_t>(w) + static_cast<size_t>(j - x)] =
                px[static_cast<size_t>(k) * static_cast<size_t>(m_Width) + static_cast<size_t>(j)];
    return out;
}

// This is the live store, not a copy: later writes show through it, and a resize replaces its
// contents.
const std::vector<Color32>& Texture2D::GetPixels() const { return Pixels(); }

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color32>& block) {
    // A block that is too short is refused whole, before anything is written, so the loop below
    // can index it unchecked.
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

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxImageBytes) return false;
    png_image image;
    // libpng needs the struct zeroed, its opaque pointer above all, before the version is set and
    // reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    // Only the header has been read so far. Checking the sides now bounds the buffer below to 4096
    // x 4096 x 4 bytes, 64 MiB, whatever size the header claims.
    if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(kMaxImageSide) ||
        image.height > static_cast<png_uint_32>(kMaxImageSide)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    static_assert(sizeof(Color32) == 4, "a pixel is four bytes, r g b a");
    // Decoding goes to a local buffer, so a failure part way leaves the old pixels in place.
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A negative stride puts the bottom row first, as the texture keeps them.
    // A cut or damaged body fails here and frees the reader itself.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(pixels);
    return true;
}

void Texture2D::SettleContent(std::vector<AssetProblem>& problems) {
    if (m_Width < 1) problems.push_back({"/m_Width", "a texture is at least 1 pixel wide"});
    if (m_Height < 1) problems.push_back({"/m_Height", "a texture is at least 1 pixel high"});
    // Fields were set directly, so older pixels may not belong to them; the next access makes a
    // blank store of the new size.
    m_Pixels.clear();
}

}  // namespace engine
