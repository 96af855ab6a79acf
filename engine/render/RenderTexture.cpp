/*
 * Registers the render texture as a reflected asset with its two size fields, and checks a loaded
 * size against kMaxSize, reporting each bad side separately.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/render/Camera.h"

BD_REGISTER_TYPE(engine::RenderTexture)

namespace engine {

void RenderTexture::Reflect(TypeBuilder<RenderTexture>& type) {
    type.Base<Asset>().Field("m_Width", &RenderTexture::m_Width).Field("m_Height", &RenderTexture::m_Height);
}

Camera* RenderTexture::camera() const { return m_Camera.Get(); }

void RenderTexture::SettleContent(std::vector<AssetProblem>& problems) {
    const std::string range = " (1 to " + std::to_string(kMaxSize) + " pixels)";
    // The path spells the reflected field name, so a 0 x 20000 texture yields two problems, one
    // per field.
    if (m_Width < 1 || m_Width > kMaxSize) problems.push_back({"/m_Width", "a render texture's width is" + range});
    if (m_Height < 1 || m_Height > kMaxSize) problems.push_back({"/m_Height", "a render texture's height is" + range});
}

}  // namespace engine
