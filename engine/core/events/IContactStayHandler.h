#pragma once
// Contact notification between two solid colliders, at least one on a
// simulated body, raised by the physics world after its step for the
// components of the objects involved (and of the attached body's object).
// It reaches disabled components, like every contact notification.

namespace engine {

class Collision;  // engine/physics: the other collider, its body, the contact points

class IContactStayHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnContactStay";
    virtual ~IContactStayHandler() = default;
    virtual void OnContactStay(const Collision& collision) = 0;
};

}  // namespace engine
