/*
 * Implements the box operations on a stored centre and half-size. Changes that are easier to state
 * as corners go through SetMinMax, which converts back to the stored form. The queries derive both
 * corners with min() and max() and then treat each axis separately.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

namespace engine {

void Bounds::SetSize(const Vector3& size) { extents = size * 0.5f; }

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // For corners 0 and 4 on an axis, extents becomes 2 and center 0 + 2 = 2, so extents has to be
    // set first.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// Both corners are worked out from the old box before SetMinMax changes it. On one axis, a box
// from 0 to 2 taking in 5 becomes 0 to 5, with centre and half-size 2.5.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since they hold the other box's lowest and highest value on
    // each axis.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
    // The amount is shared by two opposite faces, so 2 moves each face by 1.
    const float half = amount * 0.5f;
    extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    // A gap on a single axis is enough to separate the boxes.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

// For a box from 0 to 2 on each axis and the point (5, 1, 6), the closest point is (2, 1, 2) and
// the result 9 + 0 + 16 = 25.
float Bounds::SqrDistance(const Vector3& point) const { return (point - ClosestPoint(point)).sqrMagnitude(); }

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
