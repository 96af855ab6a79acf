#pragma once
// engine::detail::CameraSystem — engine-internal: the cameras the platform
// lists, their latest frames and the textures playing on them, for the
// running Application (reset with it). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/render/CameraDevice.h"

namespace engine {

class CameraTexture;

namespace detail {

struct CameraSystem {
    std::vector<CameraDevice> devices;                                   // in the platform's order
    std::map<std::string, std::shared_ptr<const CameraFrame>> frames;    // latest frame by device name
    std::vector<Ref<CameraTexture>> playing;                             // textures between Play and Stop
    int frameCount = 0;                                                  // frames delivered so far

    const CameraDevice* FindDevice(const std::string& name) const;
};

CameraSystem& Cameras();

}  // namespace detail
}  // namespace engine
