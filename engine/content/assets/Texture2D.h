#pragma once
// engine::Texture2D — an image's size, sampling settings and RGBA32 pixels.
//
// Pixels are rows from the bottom (x right, y up), one Color32 each. A
// texture made or authored with a size only starts transparent black; its
// pixel store is made on first use, so textures nothing reads cost no
// memory. Nothing is drawn: Apply only counts the uploads a renderer would
// make. Reads and writes outside the texture are ignored (a read gives
// transparent black); a block is clipped to the texture. A texture document
// with a width or height below 1 fails to load, naming the field.
//
// LoadImage decodes a PNG (any colour type or depth, through libpng's
// simplified reader) into RGBA32, rows from the bottom. It refuses, leaving
// the texture as it was, a body larger than kMaxImageBytes, one that is not
// a whole PNG (a cut or damaged body included), and an image wider or
// taller than kMaxImageSide.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/math/Color32.h"

namespace engine {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
void Reflect(EnumBuilder<FilterMode>& e);
void Reflect(EnumBuilder<TextureWrapMode>& e);

class Texture2D : public Asset {
    BD_REFLECT_OBJECT(Texture2D)
public:
    Texture2D() = default;
    Texture2D(int width, int height) : m_Width(width), m_Height(height) {}

    static constexpr size_t kMaxImageBytes = size_t{4} * 1024 * 1024;  // the largest PNG body decoded
    static constexpr int kMaxImageSide = 4096;                          // the widest and tallest image, in pixels

    int width() const { return m_Width; }
    int height() const { return m_Height; }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // The block of w x h pixels at (x, y), rows from the bottom; pixels
    // outside the texture read transparent black.
    std::vector<Color32> GetPixels(int x, int y, int w, int h) const;
    // Every pixel, rows from the bottom.
    const std::vector<Color32>& GetPixels() const;
    // Writes a block of w x h pixels (rows from the bottom) at (x, y);
    // `block` holds at least w x h entries; the part outside is dropped.
    void SetPixels(int x, int y, int w, int h, const std::vector<Color32>& block);
    // New size; every pixel becomes transparent black. Sizes below 0 give 0.
    void Resize(int width, int height);
    // Decodes a PNG body into this texture (size and pixels); false, the
    // texture unchanged, for a body it refuses (see above).
    bool LoadImage(std::span<const uint8_t> bytes);
    // Hands the pixels to the renderer (headless: counts the calls).
    void Apply() { ++m_ApplyCount; }
    int applyCount() const { return m_ApplyCount; }

    void SettleContent(std::vector<AssetProblem>& problems) override;

    int32_t m_Width = 0;                                  // pixels across
    int32_t m_Height = 0;                                 // pixels down
    FilterMode m_FilterMode = FilterMode::Bilinear;       // sampling between pixels
    TextureWrapMode m_WrapMode = TextureWrapMode::Repeat; // sampling outside [0, 1]

private:
    // The pixel store, made (transparent black) on first use.
    std::vector<Color32>& Pixels() const;
    mutable std::vector<Color32> m_Pixels;  // width x height once made
    int m_ApplyCount = 0;                   // Apply calls so far
};

}  // namespace engine
