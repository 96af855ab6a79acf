#include "foundation/geometry/Bound2D.h"

using engine::Vector2;

namespace {

// A fraction num / den with den > 0, kept undivided so that comparisons are
// exact: two fractions compare by cross-multiplying, and a product of two
// floats is exact in double.
struct Fraction {
    float num;
    float den;
};

bool Greater(const Fraction& a, const Fraction& b) {
    return static_cast<double>(a.num) * b.den > static_cast<double>(b.num) * a.den;
}

// Narrows [entry, exit] to the part of the segment inside the slab lo..hi of
// one axis, for a segment starting at `from` and moving by `delta` along it.
// False when the segment runs parallel to the slab outside it.
bool ClipAxis(float from, float delta, float lo, float hi, Fraction& entry, Fraction& exit) {
    Fraction nearEdge;
    Fraction farEdge;
    if (delta == 0.0f) {
        return from >= lo && from <= hi;
    } else if (delta > 0.0f) {
        nearEdge = {lo - from, delta};
        farEdge = {hi - from, delta};
    } else {
        nearEdge = {from - hi, -delta};
        farEdge = {from - lo, -delta};
    }
    if (Greater(nearEdge, entry)) entry = nearEdge;
    if (Greater(exit, farEdge)) exit = farEdge;
    return true;
}

}  // namespace

Bound2D::Bound2D(const Vector2& p1, const Vector2& p2) : min(Vector2::Min(p1, p2)), max(Vector2::Max(p1, p2)) {}

Vector2 Bound2D::center() const { return (min + max) * 0.5f; }
Vector2 Bound2D::size() const { return max - min; }
Vector2 Bound2D::extents() const { return (max - min) * 0.5f; }

void Bound2D::Encapsulate(const Vector2& v) {
    min = Vector2::Min(min, v);
    max = Vector2::Max(max, v);
}

void Bound2D::Encapsulate(const Bound2D& b) {
    min = Vector2::Min(min, b.min);
    max = Vector2::Max(max, b.max);
}

bool Bound2D::Contains(const Vector2& v) const {
    return min.x <= v.x && v.x <= max.x && min.y <= v.y && v.y <= max.y;
}

bool Bound2D::Contains(const Bound2D& other) const { return Contains(other.min) && Contains(other.max); }

bool Bound2D::Intersects(const Bound2D& other) const {
    return !(min.x > other.max.x || max.x < other.min.x || min.y > other.max.y || max.y < other.min.y);
}

// Slab clipping: the segment start + t v, t in [0, 1], is cut to each
// axis's slab in turn; it passes through the box when some t is left.
bool Bound2D::IntersectLine(const Line2D& line, float& lineDiv) const {
    const Vector2 s = line.start;
    const Vector2 v = line.lineVector();
    Fraction entry{0.0f, 1.0f};
    Fraction exit{1.0f, 1.0f};
    lineDiv = 0.0f;
    if (!ClipAxis(s.x, v.x, min.x, max.x, entry, exit)) return false;
    if (!ClipAxis(s.y, v.y, min.y, max.y, entry, exit)) return false;
    if (Greater(entry, exit)) return false;
    lineDiv = entry.num / entry.den;
    return true;
}

bool Bound2D::IntersectLine(const Line2D& line) const {
    float lineDiv = 0.0f;
    return IntersectLine(line, lineDiv);
}

bool Bound2D::Equals(const Bound2D& other) const { return min == other.min && max == other.max; }

int32_t Bound2D::GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(min.GetHashCode()) + static_cast<uint32_t>(max.GetHashCode()));
}

std::string Bound2D::ToString() const { return "(min:" + min.ToString() + ", max:" + max.ToString() + ")"; }

std::string Bound2D::ToString(std::string_view format) const {
    return "(min:" + min.ToString(format) + ", max:" + max.ToString(format) + ")";
}

bool operator==(const Bound2D& a, const Bound2D& b) { return a.Equals(b); }
bool operator!=(const Bound2D& a, const Bound2D& b) { return !a.Equals(b); }
