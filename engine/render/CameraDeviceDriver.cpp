/*
 * Feeds the camera state that CameraTexture reads: the device list, the latest frame of each
 * device and the textures now playing. SetDevices comes before SetFrame, which refuses a name that
 * is not listed. A delivered frame is stored once per device, and the playing textures only get
 * its size; they look the picture up by device name when asked for it.
 */
#include "engine/render/CameraDeviceDriver.h"

#include <algorithm>
#include <memory>

#include "engine/core/app/MainThread.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/CameraTexture.h"

namespace engine {

void CameraDeviceDriver::SetDevices(std::vector<CameraDevice> devices) {
    MainThread::Check("CameraDeviceDriver::SetDevices");
    detail::CameraSystem& cams = detail::Cameras();
    // The new list goes in first, because the FindDevice calls below must judge textures and
    // frames by it.
    cams.devices = std::move(devices);
    // A copy: Stop edits the playing list.
    const std::vector<Ref<CameraTexture>> playing = cams.playing;
    for (const Ref<CameraTexture>& r : playing)
        if (CameraTexture* t = r.Get(); t && !cams.FindDevice(t->m_DeviceName)) t->Stop();
    // A dropped device loses its frame too, so if it is listed again later a texture starts from
    // its requested size, not from an old picture.
    std::erase_if(cams.frames, [&](const auto& entry) { return !cams.FindDevice(entry.first); });
}

void CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer answer) { PlatformPermissions::SetCameraAnswer(answer); }

void CameraDeviceDriver::SetFrame(const std::string& deviceName, int width, int height, std::vector<Color32> pixels) {
    MainThread::Check("CameraDeviceDriver::SetFrame");
    detail::CameraSystem& cams = detail::Cameras();
    if (!cams.FindDevice(deviceName)) throw ArgumentException("no camera named \"" + deviceName + "\"");
    if (width < 1 || height < 1) throw ArgumentException("a camera frame needs a size of at least 1 x 1");
    // Both sides are widened before multiplying, since the product of two ints can overflow. 640 x
    // 480 asks for exactly 307200 pixels.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw ArgumentException("a camera frame of " + std::to_string(width) + " x " + std::to_string(height) +
                                " needs as many pixels, not " + std::to_string(pixels.size()));
    // A new frame each time: one handed out (CameraTexture::LatestFrame) is
    // never written again.
    auto frame = std::make_shared<CameraFrame>();
    frame->width = width;
    frame->height = height;
    frame->pixels = std::move(pixels);
    cams.frames[deviceName] = std::move(frame);
    ++cams.frameCount;
    // Empty references go first, so the loop below can use each pointer without a null check.
    std::erase_if(cams.playing, [](const Ref<CameraTexture>& r) { return !r; });
    for (const Ref<CameraTexture>& r : cams.playing) {
        CameraTexture* t = r.Get();
        if (t->m_DeviceName != deviceName) continue;
        t->m_Width = width;
        t->m_Height = height;
    }
}

int CameraDeviceDriver::frameCount() { return detail::Cameras().frameCount; }

}  // namespace engine
