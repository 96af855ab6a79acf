#pragma once
// Zone (trigger collider) notification, raised by the physics world for the
// components of the objects involved. It reaches disabled components, like
// every contact notification.

namespace engine {

class Collider;  // engine/physics

class IZoneLeftHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnZoneLeft";
    virtual ~IZoneLeftHandler() = default;
    virtual void OnZoneLeft(Collider& other) = 0;
};

}  // namespace engine
