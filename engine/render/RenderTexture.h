#pragma once
// engine::RenderTexture — a texture a camera draws into (Camera::targetTexture)
// instead of the screen: a model viewer's picture shown on a UI image.
//
// Nothing is drawn headless: the texture keeps its size and what the render
// phase did with it — the camera that drew into it last and how many
// renders it received. A camera with a target texture measures its rect in
// the texture's pixels. A texture document whose width or height is below 1
// or above kMaxSize fails to load, naming the field.

#include <cstdint>

#include "engine/content/assets/Asset.h"
#include "engine/core/object/Ref.h"

namespace engine {

class Camera;

class RenderTexture : public Asset {
    BD_REFLECT_OBJECT(RenderTexture)
public:
    static constexpr int32_t kMaxSize = 16384;  // pixels either way at most

    RenderTexture() = default;
    RenderTexture(int width, int height) : m_Width(width), m_Height(height) {}

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // The camera that drew into it last (null before any, or once that
    // camera is gone).
    Camera* camera() const;
    // Camera renders into it so far.
    int renderCount() const { return m_RenderCount; }

    void SettleContent(std::vector<AssetProblem>& problems) override;

    int32_t m_Width = 256;   // pixels across
    int32_t m_Height = 256;  // pixels up

private:
    friend class RenderModule;
    Ref<Camera> m_Camera;    // the last camera drawing into it
    int m_RenderCount = 0;   // renders received
};

}  // namespace engine
