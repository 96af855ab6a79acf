/*
 * Opens a device by name and hands out its latest frame while playing. Create fixes the device and
 * the requested size, Play checks permission and device and joins the shared playing list, and
 * Stop leaves it. Frames sit in the CameraSystem by device name, so textures on one device share
 * one picture and reading it needs no work per texture.
 */
#include "engine/render/CameraTexture.h"

#include <algorithm>
#include <memory>

#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/Static.h"
#include "engine/render/CameraSystem.h"

BD_REGISTER_TYPE(engine::CameraTexture)

namespace engine {

namespace detail {

namespace {
Static<CameraSystem> s_Cameras;
}

CameraSystem& Cameras() { return *s_Cameras; }

// The pointer leads into the devices vector and is good only until that list is replaced. With two
// devices of one name the first is found.
const CameraDevice* CameraSystem::FindDevice(const std::string& name) const {
    for (const CameraDevice& d : devices)
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace detail

void CameraTexture::Reflect(TypeBuilder<CameraTexture>& type) { type.Base<Texture2D>(); }

const std::vector<CameraDevice>& CameraTexture::devices() { return detail::Cameras().devices; }

CameraTexture* CameraTexture::Create(const std::string& deviceName, int requestedWidth, int requestedHeight) {
    MainThread::Check("CameraTexture::Create");
    auto texture = std::make_unique<CameraTexture>();
    const std::vector<CameraDevice>& list = devices();
    // An empty name is resolved once, here. With no device listed it stays empty, and a later
    // device list does not change it.
    texture->m_DeviceName = deviceName.empty() && !list.empty() ? list.front().name : deviceName;
    // A negative size becomes 0, which Play reads as not asked for.
    texture->m_RequestedWidth = std::max(0, requestedWidth);
    texture->m_RequestedHeight = std::max(0, requestedHeight);
    texture->SetName(texture->m_DeviceName);
    return static_cast<CameraTexture*>(AssetStore::Adopt(std::move(texture)));
}

void CameraTexture::Play() {
    MainThread::Check("CameraTexture::Play");
    // A second Play must not add a second entry to the playing list.
    if (m_Playing) return;
    detail::CameraSystem& cams = detail::Cameras();
    if (!Application::HasCameraPermission()) {
        Log::Error("CameraTexture: no permission to use the camera \"" + m_DeviceName + "\"");
        return;
    }
    if (!cams.FindDevice(m_DeviceName)) {
        Log::Error("CameraTexture: no camera named \"" + m_DeviceName + "\"");
        return;
    }
    auto it = cams.frames.find(m_DeviceName);
    if (it != cams.frames.end()) {
        m_Width = it->second->width;
        m_Height = it->second->height;
    } else {
        // Each side falls back on its own: a request of 320 x 0 gives 320 x 480 until a frame
        // comes.
        m_Width = m_RequestedWidth > 0 ? m_RequestedWidth : kDefaultWidth;
        m_Height = m_RequestedHeight > 0 ? m_RequestedHeight : kDefaultHeight;
    }
    m_Playing = true;
    cams.playing.emplace_back(this);
}

void CameraTexture::Stop() {
    MainThread::Check("CameraTexture::Stop");
    if (!m_Playing) return;
    m_Playing = false;
    auto& playing = detail::Cameras().playing;
    // References whose texture is gone are swept out in the same pass.
    std::erase_if(playing, [this](const Ref<CameraTexture>& r) { return !r || r.Get() == this; });
}

bool CameraTexture::isPlaying() const { return m_Playing && IsAlive(); }

std::shared_ptr<const CameraFrame> CameraTexture::LatestFrame() const {
    if (!isPlaying()) return nullptr;
    const detail::CameraSystem& cams = detail::Cameras();
    auto it = cams.frames.find(m_DeviceName);
    if (it == cams.frames.end()) return nullptr;
    return it->second;
}

bool CameraTexture::CopyFrame(CameraFrame& into) const {
    // Size and pixels are both read from this one held frame, so they match.
    const std::shared_ptr<const CameraFrame> frame = LatestFrame();
    if (!frame) return false;
    into.width = frame->width;
    into.height = frame->height;
    into.pixels.assign(frame->pixels.begin(), frame->pixels.end());
    return true;
}

}  // namespace engine
