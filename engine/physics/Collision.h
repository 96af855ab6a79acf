#pragma once
// engine::Collision — a contact pair as one of its sides hears it
// (IContactEnteredHandler / Stay / Left): the other collider, its body, and
// the points where they touch.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;     // world position of the contact
    Vector3 normal;    // from the other collider towards this one
    float separation;  // distance between the shapes there (negative: overlap)
    Collider* thisCollider = nullptr;   // the side hearing it
    Collider* otherCollider = nullptr;  // the other side
};

class Collision {
public:
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's attached body, or null
    Vector3 relativeVelocity;            // this side's body velocity minus the other's
    std::vector<ContactPoint> contacts;  // up to four points (none in a left notice)

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
