#include "foundation/geometry/Line2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors/Exceptions.h"

using engine::Vector2;

namespace {

[[noreturn]] void BadIndex() {
    throw ArgumentOutOfRangeException("Specified argument was out of the range of valid values. (Parameter 'index')");
}

}  // namespace

const Vector2& Line2D::operator[](int index) const {
    if (index == 0) return start;
    if (index == 1) return end;
    BadIndex();
}

Vector2& Line2D::operator[](int index) {
    if (index == 0) return start;
    if (index == 1) return end;
    BadIndex();
}

Vector2 Line2D::lineVector() const { return end - start; }
Vector2 Line2D::direction() const { return lineVector().normalized(); }
float Line2D::magnitude() const { return lineVector().magnitude(); }
float Line2D::sqrMagnitude() const { return lineVector().sqrMagnitude(); }
Line2D Line2D::normalized() const { return {start, start + direction()}; }

Line2D Line2D::ClampMagnitude(const Line2D& line, float maxLength) {
    return {line.start, line.start + Vector2::ClampMagnitude(line.end - line.start, maxLength)};
}

float Line2D::SqrMagnitude(const Line2D& a) { return a.sqrMagnitude(); }

Vector2 Line2D::Lerp(float t) const { return start + (end - start) * t; }

float Line2D::CrossProductZ(const Vector2& lhs, const Vector2& rhs) { return lhs.x * rhs.y - lhs.y * rhs.x; }

// With p = start, r = this segment's vector, q = other.start, s = the other's
// vector and d = q - p, the segments meet where p + t r = q + u s.
// Crossing lines: t and u from 2D cross products, a hit when both lie in
// [0, 1]. Parallel lines: apart unless d lies along them (within a relative
// tolerance); on one line, each segment's range along the other is clipped
// by projection and the fractions name where the common part begins.
//
// A segment of zero length has no direction, so the projections onto it
// would divide by its zero squared length, and the line test through it
// would pass for any point. It is tested as a point instead: against the
// other segment's line and range, and its own fraction is 0.
bool Line2D::Intersect(const Line2D& other, float& lineDiv, float& otherLineDiv) const {
    const Vector2 p = start;
    const Vector2 r = lineVector();
    const Vector2 q = other.start;
    const Vector2 s = other.lineVector();
    const Vector2 d = q - p;
    const Vector2 m = -s;

    const float den = CrossProductZ(r, m);
    if (den != 0.0f) {
        lineDiv = CrossProductZ(d, m) / den;
        otherLineDiv = CrossProductZ(r, d) / den;
        return lineDiv >= 0.0f && lineDiv <= 1.0f && otherLineDiv >= 0.0f && otherLineDiv <= 1.0f;
    }

    const float rr = r.sqrMagnitude();
    const float ss = s.sqrMagnitude();
    const float dd = d.sqrMagnitude();
    if (rr == 0.0f && ss == 0.0f) {
        // Two points: they meet when they are the same point.
        const bool same = dd == 0.0f;
        lineDiv = otherLineDiv = same ? 0.0f : -1.0f;
        return same;
    }

    // Lines apart? Measured through a segment that has a direction.
    const float c = rr == 0.0f ? CrossProductZ(s, d) : CrossProductZ(r, d);
    const float scale = rr == 0.0f ? ss * dd : rr * dd;
    if (c != 0.0f && std::fabs(c) > 1e-6f * std::sqrt(scale)) {
        lineDiv = otherLineDiv = -1.0f;
        return false;
    }

    const Vector2 e = other.end - p;
    const Vector2 g = p - q;
    const Vector2 h = end - q;
    const bool sameWay = Vector2::Dot(s, r) >= 0.0f;

    float a0 = 0.0f;
    float a1 = 0.0f;
    if (rr != 0.0f) {
        a0 = std::max(Vector2::Dot(sameWay ? d : e, r), 0.0f);
        a1 = std::min(Vector2::Dot(sameWay ? e : d, r), rr);
    }
    float b0 = 0.0f;
    float b1 = 0.0f;
    if (ss != 0.0f) {
        b0 = std::max(Vector2::Dot(sameWay ? g : h, s), 0.0f);
        b1 = std::min(Vector2::Dot(sameWay ? h : g, s), ss);
    }
    lineDiv = rr != 0.0f ? a0 / rr : 0.0f;
    otherLineDiv = ss != 0.0f ? b0 / ss : 0.0f;
    return a0 <= a1 && b0 <= b1;
}

bool Line2D::Intersect(const Line2D& other) const {
    float lineDiv = 0.0f;
    float otherLineDiv = 0.0f;
    return Intersect(other, lineDiv, otherLineDiv);
}

bool Line2D::Equals(const Line2D& other) const { return start == other.start && end == other.end; }

int32_t Line2D::GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(start.GetHashCode()) + static_cast<uint32_t>(end.GetHashCode()));
}

std::string Line2D::ToString() const { return "(" + start.ToString() + "," + end.ToString() + ")"; }

std::string Line2D::ToString(std::string_view format) const {
    return "(" + start.ToString(format) + "," + end.ToString(format) + ")";
}

bool operator==(const Line2D& a, const Line2D& b) { return a.Equals(b); }
bool operator!=(const Line2D& a, const Line2D& b) { return !a.Equals(b); }
