#pragma once
// engine::Bounds — an axis-aligned 3D box given by its centre and half-size.
//
// Every query counts the faces as inside: Contains() and Intersects() are
// true for points and boxes that only touch. Comparison (== and !=) is the
// approximate comparison of the centre and extents vectors.

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

class Bounds {
public:
    Vector3 center;   // the middle of the box
    Vector3 extents;  // half the size along each axis

    constexpr Bounds() = default;
    // A box of the given full size around center.
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetSize(const Vector3& size);
    // Makes the box span from min to max.
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box just enough to hold the point (or the other box).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the full size by amount along every axis (or per axis).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // min <= point <= max on every axis.
    bool Contains(const Vector3& point) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // The squared distance from point to the box (0 when inside).
    float SqrDistance(const Vector3& point) const;

    // "Center: (x, y, z), Extents: (x, y, z)".
    std::string ToString() const;
};

bool operator==(const Bounds& a, const Bounds& b);
bool operator!=(const Bounds& a, const Bounds& b);

}  // namespace engine
