#pragma once
// engine::RaycastHit — one hit of a ray or sphere cast.

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;  // the collider hit
    Vector3 point;                 // the point of contact, world space
    Vector3 normal;                // the surface normal there
    float distance = 0;            // along the cast from its origin

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
