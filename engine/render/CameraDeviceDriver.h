#pragma once
// engine::CameraDeviceDriver — the platform's side of the cameras: what a
// test (or a platform layer) sets so that game code sees cameras, the
// answer to a camera permission request and the frames.
//
// Everything set belongs to the running Application and is gone with it.
// A frame reaches every playing texture of its device at once (their size
// follows it). Main thread only.

#include <string>
#include <vector>

#include "engine/core/app/PlatformPermissions.h"
#include "engine/render/CameraDevice.h"

namespace engine {

class CameraDeviceDriver {
public:
    // The device's cameras, in the platform's order. Textures playing on a
    // device no longer listed stop.
    static void SetDevices(std::vector<CameraDevice> devices);
    // The standing answer to camera permission requests (PlatformPermissions).
    static void SetPermissionAnswer(PermissionAnswer answer);
    // The device's latest frame: width x height pixels, rows from the
    // bottom. Throws ArgumentException for an unlisted device, a size below
    // 1 or a pixel count other than width x height.
    static void SetFrame(const std::string& deviceName, int width, int height, std::vector<Color32> pixels);
    // Frames delivered so far, over every device.
    static int frameCount();
};

}  // namespace engine
