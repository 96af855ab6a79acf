/*
 * Turns one solid shape into world-space triangles, appended to lists that the shapes of one build
 * share. Boxes and rounded shapes are first gathered as local triangles in a ClosedShape, whose
 * Emit applies the pose and settles the winding. Mesh shapes bypass it: they are posed directly
 * and keep the winding they came with. A last pass over the new coordinates either keeps the shape
 * or cuts both lists back to their earlier lengths.
 */
#include "engine/nav/NavShape.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Builds local-space triangles of a closed shape and moves them to world
// space; each face is turned outward (the engine's winding) by its centroid.
class ClosedShape {
public:
    // Only a reference is kept, so the shape must outlive this object.
    explicit ClosedShape(const NavShape& s) : m_Shape(s) {}

    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        m_Local.push_back(a);
        m_Local.push_back(b);
        m_Local.push_back(c);
    }

    void Emit(std::vector<float>& vertices, std::vector<int>& triangles) {
        const Vector3 centre = World(m_Shape.center);
        for (size_t i = 0; i + 2 < m_Local.size(); i += 3) {
            Vector3 w[3] = {World(m_Local[i]), World(m_Local[i + 1]), World(m_Local[i + 2])};
            // Recast's up test: cross(b - a, c - a) points out of the front.
            const Vector3 n = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
            const Vector3 mid = (w[0] + w[1] + w[2]) / 3.0f;
            // The centre lies inside these convex shapes, so a normal pointing towards it marks a
            // face turned inward. With scale x = -1 a box's top triangle gets the normal (0, -1,
            // 0) while its centroid lies above the centre; the dot product is negative and
            // swapping two corners turns it up again.
            if (Vector3::Dot(n, mid - centre) < 0) std::swap(w[1], w[2]);
            // Corners are not shared between triangles: a box gives 12 triangles and 36 vertices.
            const int base = static_cast<int>(vertices.size() / 3);
            for (const Vector3& v : w) {
                vertices.push_back(v.x);
                vertices.push_back(v.y);
                vertices.push_back(v.z);
            }
            triangles.push_back(base);
            triangles.push_back(base + 1);
            triangles.push_back(base + 2);
        }
    }

private:
    Vector3 World(const Vector3& local) const {
        // Scale comes first, along the object's own axes, then rotation, then translation; another
        // order would skew or shift a shape that is both rotated and unevenly scaled.
        return m_Shape.position + m_Shape.rotation * Vector3::Scale(local, m_Shape.scale);
    }
    const NavShape& m_Shape;
    std::vector<Vector3> m_Local;
};

// The corners must follow each other round the edge, as the split runs along a-c. Either direction
// will do, because Emit settles the winding.
void Quad(ClosedShape& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    out.Triangle(a, b, c);
    out.Triangle(a, c, d);
}

void Box(const NavShape& s, ClosedShape& out) {
    const Vector3 h = s.size * 0.5f;
    // The arguments are signs that pick a corner: size (2, 4, 6) gives h = (1, 2, 3), so P(-1, 1,
    // -1) is the centre plus (-1, 2, -3).
    auto P = [&](float x, float y, float z) { return s.center + Vector3(x * h.x, y * h.y, z * h.z); };
    Quad(out, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1));      // top
    Quad(out, P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1));  // bottom
    Quad(out, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1));  // back
    Quad(out, P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1));      // front
    Quad(out, P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1));  // left
    Quad(out, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1));      // right
}

// A sphere or capsule: rings of a sphere, the upper half (equator included)
// lifted by `halfSpan` along the axis and the lower half lowered by it, so
// the band below the equator spans the capsule's straight part.
void Rounded(const NavShape& s, float radius, float halfSpan, int axis, ClosedShape& out) {
    constexpr int kRings = 8;     // latitude bands
    constexpr int kSegments = 12; // longitude bands
    auto P = [&](int ring, int seg) {
        const float theta = Mathf::PI * static_cast<float>(ring) / kRings;  // 0 at the top pole
        const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / kSegments;
        float up = std::cos(theta) * radius;
        const float a = std::sin(theta) * std::cos(phi) * radius;
        const float b = std::sin(theta) * std::sin(phi) * radius;
        // Ring 4 is the equator and goes up. With radius 0.5 and halfSpan 0.5 it sits at +0.5 and
        // ring 5 at about -0.69, so the band between them forms the side wall.
        up += (ring <= kRings / 2 ? halfSpan : -halfSpan);
        Vector3 v;
        if (axis == 0) v = Vector3(up, a, b);
        else if (axis == 2) v = Vector3(a, b, up);
        else v = Vector3(a, up, b);
        return s.center + v;
    };
    for (int r = 0; r < kRings; ++r)
        for (int g = 0; g < kSegments; ++g) {
            const Vector3 a = P(r, g), b = P(r, g + 1), c = P(r + 1, g + 1), d = P(r + 1, g);
            // At a pole one edge of the band shrinks to a point, so the triangle holding that edge
            // is left out: a and b coincide in the first band, c and d in the last.
            if (r > 0) out.Triangle(a, b, c);
            if (r < kRings - 1) out.Triangle(a, c, d);
        }
}

}  // namespace

bool AppendNavTriangles(const NavShape& shape, std::vector<float>& vertices, std::vector<int>& triangles,
                        float extent) {
    // The lengths before this shape, to which a rejected shape is rolled back without touching
    // earlier ones.
    const size_t firstVertex = vertices.size(), firstTriangle = triangles.size();
    switch (shape.kind) {
        case NavShapeKind::Box: {
            ClosedShape out(shape);
            Box(shape, out);
            out.Emit(vertices, triangles);
            break;
        }
        case NavShapeKind::Sphere: {
            ClosedShape out(shape);
            Rounded(shape, shape.radius, 0, 1, out);
            out.Emit(vertices, triangles);
            break;
        }
        case NavShapeKind::Capsule: {
            ClosedShape out(shape);
            // Height includes both caps: height 2 and radius 0.5 give 0.5. A capsule shorter than
            // its diameter would give a negative span and is built as a sphere instead.
            const float halfSpan = std::max(0.0f, shape.height * 0.5f - shape.radius);
            Rounded(shape, shape.radius, halfSpan, shape.direction, out);
            out.Emit(vertices, triangles);
            break;
        }
        case NavShapeKind::Mesh: {
            // The shape's indices count from its own first vertex; with 36 vertices already in the
            // list, its index 0 becomes 36.
            const int base = static_cast<int>(vertices.size() / 3);
            for (const Vector3& v : shape.vertices) {
                const Vector3 w = shape.position + shape.rotation * Vector3::Scale(v + shape.center, shape.scale);
                vertices.push_back(w.x);
                vertices.push_back(w.y);
                vertices.push_back(w.z);
            }
            const int count = static_cast<int>(shape.vertices.size());
            for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
                const int a = shape.triangles[i], b = shape.triangles[i + 1], c = shape.triangles[i + 2];
                // An index out of range would, once shifted by base, reach another shape's
                // vertices or none. Only that triangle is dropped.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                triangles.push_back(base + a);
                triangles.push_back(base + b);
                triangles.push_back(base + c);
            }
            break;
        }
    }
    // NaN fails the comparison as well as a coordinate beyond the extent.
    for (size_t i = firstVertex; i < vertices.size(); ++i)
        if (!(std::fabs(vertices[i]) <= extent)) {
            // Both lists shrink together, or the remaining indices would point at removed
            // vertices.
            vertices.resize(firstVertex);
            triangles.resize(firstTriangle);
            return false;
        }
    return true;
}

}  // namespace engine
