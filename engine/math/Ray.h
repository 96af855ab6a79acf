#pragma once
// engine::Ray — a half line: an origin and a unit direction.

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;                     // where it starts
    Vector3 direction = Vector3::forward;  // unit length

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vector3::Normalize(d)) {}
    // The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
