#pragma once
// Told when this object's character controller hits a collider while
// moving. Reaches disabled components (a contact notification).

namespace engine {

class ControllerHit;  // engine/physics: the collider hit, point, normal, move

class IControllerHitHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnControllerHit";
    virtual ~IControllerHitHandler() = default;
    virtual void OnControllerHit(const ControllerHit& hit) = 0;
};

}  // namespace engine
