#pragma once
// engine::CharacterController — an upright capsule moved by code: collide and
// slide, by capsule sweeps through the physics world (our own, not Bullet's
// kinematic controller).
//
// Rules it keeps:
//  - It is a Collider: component queries for Collider find it, queries and
//    notices report it as its object's collider, disabling it takes it out
//    of the world, bounds answer for its capsule. Its radius and height
//    follow the object's scale (radius by the larger horizontal axis).
//  - Move(d) slides at once along what it meets and returns the collision
//    flags. The capsule keeps `skinWidth` away from every surface. A move
//    with a horizontal part first tries to rise by `stepOffset`; landing on a
//    surface steeper than `slopeLimit` undoes the rise, so steps up to the
//    offset are climbed and steep slopes refuse it. Walkable slopes are
//    walked up; steeper ones act as walls.
//  - The downward part of every move is swept (at least a probe twice the
//    skin width long), and raises OnControllerHit for the ground it meets,
//    in every call; each other hit raises it too, inside the call, after the
//    move is done. Only a move of zero length skips its sweeps. A hit whose
//    collider a handler destroyed earlier in the same call is skipped.
//  - isGrounded: the last move met ground below (within the skin's reach).
//    velocity: the last move's displacement over the delta time.
//  - SimpleMove(v) moves by v's horizontal part times the delta time plus
//    the fall speed gravity has built up (reset while grounded); it returns
//    isGrounded.
//  - Controllers block each other and bodies and push nothing. Triggers
//    never block; colliders on layers the ignore table pairs with its layer
//    do not either.
//
// Content rules: radius, height, step offset and skin width not negative,
// slope limit in [0, 180], none NaN.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// What a move met; bits.
enum class CollisionFlags : int {
    None = 0,
    Sides = 1,  // something beside
    Above = 2,  // something above
    Below = 4,  // ground below
};
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags f) { return (static_cast<int>(set) & static_cast<int>(f)) != 0; }
void Reflect(EnumBuilder<CollisionFlags>& e);

class ControllerHit;

class CharacterController : public Collider {
    BD_REFLECT_OBJECT(CharacterController)
public:
    CollisionFlags Move(const Vector3& motion);
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return m_Grounded; }
    const Vector3& velocity() const { return m_Velocity; }
    CollisionFlags collisionFlags() const { return m_Flags; }

    float radius() const { return m_Radius; }
    void SetRadius(float value);
    float height() const { return m_Height; }
    void SetHeight(float value);
    float slopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float stepOffset() const { return m_StepOffset; }
    void SetStepOffset(float value) { m_StepOffset = value; }
    float skinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float value) { m_SkinWidth = value; }

    ShapeDesc Describe() const override;
    std::string CheckContent(std::string& where) const override;

private:
    friend class detail::BulletWorld;

    float m_Radius = 0.5f;      // before scale
    float m_Height = 2.0f;      // end to end, before scale
    float m_SlopeLimit = 45.0f; // steepest walkable slope, degrees
    float m_StepOffset = 0.3f;  // highest step climbed
    float m_SkinWidth = 0.08f;  // gap kept from surfaces
    bool m_Grounded = false;    // the last move met ground
    Vector3 m_Velocity;         // the last move over the delta time
    CollisionFlags m_Flags = CollisionFlags::None;  // what the last move met
    float m_FallSpeed = 0;      // SimpleMove's vertical speed from gravity
    bool m_WarnedOutside = false;  // warned of a Move while out of the world (once until it is back)
};

}  // namespace engine
