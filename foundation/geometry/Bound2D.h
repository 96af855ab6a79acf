#pragma once
// Bound2D — a 2D axis-aligned box value from `min` to `max`.
//
// The arena's spawn-point generator keeps its collider outlines in a tree of
// these and clips candidate segments against them (IntersectLine). The
// constructors and Encapsulate keep min at or below max in each coordinate;
// the fields are open and nothing else enforces it. Edges count as inside.
// Equality compares both corners with the engine's approximate point
// equality (squared distance below 1e-10).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "foundation/geometry/Line2D.h"

class Bound2D {
public:
    engine::Vector2 min;  // lower corner (smallest x and y)
    engine::Vector2 max;  // upper corner (largest x and y)

    constexpr Bound2D() = default;
    // The box of one point.
    constexpr explicit Bound2D(const engine::Vector2& firstVertex) : min(firstVertex), max(firstVertex) {}
    // The smallest box holding both points.
    Bound2D(const engine::Vector2& p1, const engine::Vector2& p2);

    // (min + max) / 2.
    engine::Vector2 center() const;
    // max - min.
    engine::Vector2 size() const;
    // (max - min) / 2.
    engine::Vector2 extents() const;

    // Grows the box just enough to hold the point (or the other box).
    void Encapsulate(const engine::Vector2& v);
    void Encapsulate(const Bound2D& b);

    // min <= v <= max in both coordinates.
    bool Contains(const engine::Vector2& v) const;
    // Contains both corners of other.
    bool Contains(const Bound2D& other) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bound2D& other) const;

    // Whether the segment passes through the box; lineDiv receives the
    // fraction along the segment where it enters (0 when it starts inside,
    // 0 on a miss).
    bool IntersectLine(const Line2D& line, float& lineDiv) const;
    bool IntersectLine(const Line2D& line) const;

    // Both mins and both maxes are equal points.
    bool Equals(const Bound2D& other) const;
    // The sum of the corners' hashes.
    int32_t GetHashCode() const;
    // "(min:<min>, max:<max>)" with each point in its default text form.
    std::string ToString() const;
    // The same with each point in the given number format.
    std::string ToString(std::string_view format) const;
};

bool operator==(const Bound2D& a, const Bound2D& b);
bool operator!=(const Bound2D& a, const Bound2D& b);
