/*
 * Computes world bounds and nearest points straight from a shape's description, without a Bullet
 * object. Each method branches on `kind` and reads only the fields that kind uses. Capsules are
 * reduced to a segment plus a radius, and meshes are worked through vertex by vertex or triangle
 * by triangle, so their cost grows with the mesh. Sizes are expected to be scaled already, except
 * mesh vertices, which are scaled here.
 */
#include "engine/physics/ShapeDesc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Vector3 AxisOf(int axis) { return axis == 0 ? Vector3::right : axis == 2 ? Vector3::forward : Vector3::up; }

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // A capsule with no straight part gives a == b; returning early avoids dividing zero by zero.
    if (len2 <= 0) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The point of triangle abc nearest to p (by Voronoi regions).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Corners and edges are tried before the face. With a (0,0,0), b (4,0,0), c (0,4,0) and p
    // (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so edge ab answers at 4 / 16 of its length:
    // (1,0,0).
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p lies over the face, and va, vb and vc are proportional to the weights of a, b and c.
    // In the same triangle p (1,1,5) gives 128, 64 and 64, hence (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The scale comes before the rotation because it acts along the object's own axes.
Vector3 MeshVertex(const ShapeDesc& s, int i) {
    return s.center + s.rotation * Vector3::Scale((*s.vertices)[static_cast<size_t>(i)], s.scale);
}

}  // namespace

void ShapeDesc::Segment(Vector3& a, Vector3& b) const {
    const Vector3 d = rotation * AxisOf(axis) * halfSegment;
    a = center - d;
    b = center + d;
}

Bounds ShapeDesc::WorldBounds() const {
    switch (kind) {
        case ShapeKind::Box: {
            const Vector3 ax = rotation * Vector3::right, ay = rotation * Vector3::up, az = rotation * Vector3::forward;
            // Each world axis sums how far the three turned half sizes reach along it, signs
            // dropped. Half sizes (2,1,1) turned 90 degrees about Z give (1,2,1).
            const Vector3 e{std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y + std::fabs(az.x) * halfExtents.z,
                            std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y + std::fabs(az.y) * halfExtents.z,
                            std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y + std::fabs(az.z) * halfExtents.z};
            return Bounds(center, e * 2.0f);
        }
        case ShapeKind::Sphere:
            return Bounds(center, Vector3(radius, radius, radius) * 2.0f);
        case ShapeKind::Capsule: {
            Vector3 a, b;
            Segment(a, b);
            const Vector3 lo = Vector3::Min(a, b) - Vector3(radius, radius, radius);
            const Vector3 hi = Vector3::Max(a, b) + Vector3(radius, radius, radius);
            return Bounds((lo + hi) * 0.5f, hi - lo);
        }
        case ShapeKind::Mesh: {
            if (!vertices || vertices->empty()) return Bounds(center, Vector3::zero);
            Vector3 lo = MeshVertex(*this, 0), hi = lo;
            for (size_t i = 1; i < vertices->size(); ++i) {
                const Vector3 v = MeshVertex(*this, static_cast<int>(i));
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            return Bounds((lo + hi) * 0.5f, hi - lo);
        }
    }
    return Bounds(center, Vector3::zero);
}

Vector3 ShapeDesc::ClosestPoint(const Vector3& p) const {
    switch (kind) {
        case ShapeKind::Box: {
            const Quaternion inv = Quaternion::Inverse(rotation);
            Vector3 local = inv * (p - center);
            local.x = std::clamp(local.x, -halfExtents.x, halfExtents.x);
            local.y = std::clamp(local.y, -halfExtents.y, halfExtents.y);
            local.z = std::clamp(local.z, -halfExtents.z, halfExtents.z);
            return center + rotation * local;
        }
        case ShapeKind::Sphere: {
            const Vector3 d = p - center;
            const float len = d.magnitude();
            // A point at the centre returns here too, so the division never sees a zero length.
            // With radius 2 and p 5 away, d is scaled by 0.4.
            return len <= radius ? p : center + d * (radius / len);
        }
        case ShapeKind::Capsule: {
            Vector3 a, b;
            Segment(a, b);
            const Vector3 q = ClosestOnSegment(p, a, b);
            const Vector3 d = p - q;
            const float len = d.magnitude();
            return len <= radius ? p : q + d * (radius / len);
        }
        case ShapeKind::Mesh: {
            if (!vertices || !triangles) return p;
            Vector3 best = p;
            float bestDistance = std::numeric_limits<float>::infinity();
            // An incomplete last triangle is skipped: 7 indices give two triangles.
            for (size_t t = 0; t + 2 < triangles->size(); t += 3) {
                const Vector3 q = ClosestOnTriangle(p, MeshVertex(*this, (*triangles)[t]),
                                                    MeshVertex(*this, (*triangles)[t + 1]),
                                                    MeshVertex(*this, (*triangles)[t + 2]));
                const float d = (q - p).sqrMagnitude();
                // The strict comparison keeps the earlier triangle on a tie; with no triangles at
                // all, p itself is returned.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return p;
}

}  // namespace engine
