// Feeds arbitrary bytes to Texture2D::LoadImage: it either refuses them and
// leaves the texture as it was, or gives an image of 1 to 4,096 pixels a
// side with one pixel for each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Textures are engine objects: one Application for the whole run.
    static engine::Application* app = new engine::Application();
    (void)app;
    const engine::Color32 mark(7, 7, 7, 7);
    engine::Texture2D tex(2, 3);
    tex.SetPixel(1, 2, mark);
    if (!tex.LoadImage(std::span<const uint8_t>(data, size))) {
        if (tex.width() != 2 || tex.height() != 3 || tex.GetPixel(1, 2) != mark) std::abort();
        return 0;
    }
    const int w = tex.width(), h = tex.height();
    if (w < 1 || h < 1 || w > engine::Texture2D::kMaxImageSide || h > engine::Texture2D::kMaxImageSide) std::abort();
    if (tex.GetPixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h)) std::abort();
    if (size > engine::Texture2D::kMaxImageBytes) std::abort();
    return 0;
}
