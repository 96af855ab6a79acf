#pragma once
// Line2D — a 2D segment value from `start` to `end`.
//
// The arena's spawn-point generator keeps collider outlines as these and
// asks whether a candidate segment crosses them, and how far along it the
// first crossing lies (Intersect). Equality compares both end points with
// the engine's approximate point equality (squared distance below 1e-10).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

class Line2D {
public:
    engine::Vector2 start;  // first end point
    engine::Vector2 end;    // second end point

    constexpr Line2D() = default;
    constexpr Line2D(const engine::Vector2& start_, const engine::Vector2& end_) : start(start_), end(end_) {}

    // Position 0 is start, 1 is end; any other position throws
    // ArgumentOutOfRangeException naming "index".
    const engine::Vector2& operator[](int index) const;
    engine::Vector2& operator[](int index);

    // end - start.
    engine::Vector2 lineVector() const;
    // lineVector scaled to length 1, or zero when its length is 1e-5 or less.
    engine::Vector2 direction() const;
    float magnitude() const;
    float sqrMagnitude() const;
    // The segment from start to start + direction.
    Line2D normalized() const;

    // The segment from line.start in the same direction, shortened to
    // maxLength when it is longer.
    static Line2D ClampMagnitude(const Line2D& line, float maxLength);
    static float SqrMagnitude(const Line2D& a);

    // start + (end - start) * t, t not clamped.
    engine::Vector2 Lerp(float t) const;

    // Whether the two segments share a point (ends included). lineDiv and
    // otherLineDiv receive the fractions along this and the other segment
    // where they meet; for segments on one line, where their common part
    // begins; -1 and -1 for parallel segments on different lines. A segment
    // of zero length is tested as a point: it meets the other where the
    // point lies on it, and its own fraction is 0.
    bool Intersect(const Line2D& other, float& lineDiv, float& otherLineDiv) const;
    bool Intersect(const Line2D& other) const;

    // Both starts and both ends are equal points.
    bool Equals(const Line2D& other) const;
    // The sum of the end points' hashes.
    int32_t GetHashCode() const;
    // "(start,end)" with each point in its default text form.
    std::string ToString() const;
    // "(start,end)" with each point in the given number format.
    std::string ToString(std::string_view format) const;

private:
    // lhs.x rhs.y - lhs.y rhs.x, the z of the 3D cross product.
    static float CrossProductZ(const engine::Vector2& lhs, const engine::Vector2& rhs);
};

bool operator==(const Line2D& a, const Line2D& b);
bool operator!=(const Line2D& a, const Line2D& b);
