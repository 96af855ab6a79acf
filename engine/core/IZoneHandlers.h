#pragma once
// Zone (trigger collider) notifications, raised by the physics world for
// the components of the objects involved. They reach disabled components,
// like every contact notification.

namespace engine {

class Collider;  // engine/physics

class IZoneEnteredHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnZoneEntered";
    virtual ~IZoneEnteredHandler() = default;
    virtual void OnZoneEntered(Collider& other) = 0;
};

class IZoneStayHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnZoneStay";
    virtual ~IZoneStayHandler() = default;
    virtual void OnZoneStay(Collider& other) = 0;
};

class IZoneLeftHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnZoneLeft";
    virtual ~IZoneLeftHandler() = default;
    virtual void OnZoneLeft(Collider& other) = 0;
};

}  // namespace engine
