#pragma once
// engine::CameraTexture — a texture that shows what a device camera sees.
//
// Rules it keeps:
// - A texture opens one device by name (the first listed device when the
//   name is empty) and shows nothing until Play. Play needs the camera
//   permission (Application::HasCameraPermission) and a listed device;
//   otherwise it logs an error and the texture stays stopped.
// - While playing, width() and height() are the size of the device's
//   latest frame, or the size asked for at creation (640 x 480 when none
//   was asked) before the device has delivered one. A device may change its
//   size between frames; LatestFrame and CopyFrame hand out each frame with
//   its own size, so a reader never pairs one frame's pixels with another's
//   size.
// - The picture is read with LatestFrame or CopyFrame only; the Texture2D
//   pixel store is not the camera's.
// - A frame handed out by LatestFrame is never written again: a new frame
//   from the device replaces it, and the holder keeps the old one until it
//   drops it. So it may be read, and dropped, on any thread, with no copy.
// - Frames come from the platform (CameraDeviceDriver), on the main thread.
//   The texture is an asset of the running Application's store; Destroy
//   stops it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/render/CameraDevice.h"

namespace engine {

class CameraTexture : public Texture2D {
    BD_REFLECT_OBJECT(CameraTexture)
public:
    static constexpr int32_t kDefaultWidth = 640;   // size before a first frame when none was asked
    static constexpr int32_t kDefaultHeight = 480;

    // The device's cameras, in the platform's order.
    static const std::vector<CameraDevice>& devices();

    // A stopped texture on the device of that name (the first device when
    // empty); the requested size (0: the default) stands until a frame comes.
    static CameraTexture* Create(const std::string& deviceName = "", int requestedWidth = 0,
                                 int requestedHeight = 0);

    void Play();
    void Stop();
    // Between Play and Stop, and not destroyed.
    bool isPlaying() const;
    const std::string& deviceName() const { return m_DeviceName; }

    // The device's latest frame, shared (see above); null when the texture
    // is not playing or the device has delivered no frame.
    std::shared_ptr<const CameraFrame> LatestFrame() const;
    // Copies the device's latest frame, with its size, into `into` (its
    // pixel buffer is reused). False, leaving `into` unchanged, when the
    // texture is not playing or the device has delivered no frame.
    bool CopyFrame(CameraFrame& into) const;

private:
    friend class CameraDeviceDriver;
    std::string m_DeviceName;       // the device it opens
    int32_t m_RequestedWidth = 0;   // size asked for (0: the default)
    int32_t m_RequestedHeight = 0;
    bool m_Playing = false;         // between Play and Stop
};

}  // namespace engine
