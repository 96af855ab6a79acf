#pragma once
// engine::CameraDevice — one camera of the device, as the platform lists it
// (CameraTexture::devices(), in the platform's order).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

struct CameraDevice {
    std::string name;            // the platform's name; opens it (CameraTexture::Create)
    bool isFrontFacing = false;  // faces the user (a selfie camera)
};

// One picture of a camera: its own size and width x height pixels, rows
// from the bottom like a texture's. A copy keeps the size it was taken at,
// whatever the camera does afterwards.
struct CameraFrame {
    int32_t width = 0;              // pixels across
    int32_t height = 0;             // pixels down
    std::vector<Color32> pixels;    // width x height, RGBA 8 bits a channel
};

}  // namespace engine
