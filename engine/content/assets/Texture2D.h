#pragma once
// engine::Texture2D — an image's size and sampling settings. No pixels are
// kept: nothing is drawn, and game code reads only these values.

#include "engine/content/assets/Asset.h"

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

    int width() const { return m_Width; }
    int height() const { return m_Height; }

    int32_t m_Width = 0;                                  // pixels across
    int32_t m_Height = 0;                                 // pixels down
    FilterMode m_FilterMode = FilterMode::Bilinear;       // sampling between pixels
    TextureWrapMode m_WrapMode = TextureWrapMode::Repeat; // sampling outside [0, 1]
};

}  // namespace engine
