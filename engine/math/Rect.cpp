/*
 * Moves rectangle edges, tests points and overlaps, and formats the result as text. Storage is a
 * corner plus a size, so the maximum edges are sums and the minimum-edge setters must rewrite the
 * size to hold the opposite edge still. The allowInverse tests pass copies through Ordered()
 * first, then reuse the plain tests.
 */
#include "engine/math/Rect.h"

#include "engine/math/FloatText.h"

namespace engine {

namespace {

// The same rectangle with a positive (or zero) width and height.
Rect Ordered(const Rect& r) {
    // The corner has to move before the sign flips: x 5 with width -3 becomes x 2 with width 3,
    // the same span.
    Rect o = r;
    if (o.width < 0.0f) {
        o.x += o.width;
        o.width = -o.width;
    }
    if (o.height < 0.0f) {
        o.y += o.height;
        o.height = -o.height;
    }
    return o;
}

}  // namespace

Rect Rect::MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
}

void Rect::SetPosition(const Vector2& position) {
    x = position.x;
    y = position.y;
}

void Rect::SetSize(const Vector2& size) {
    width = size.x;
    height = size.y;
}

void Rect::SetCenter(const Vector2& center) {
    x = center.x - width / 2.0f;
    y = center.y - height / 2.0f;
}

void Rect::SetXMin(float value) {
    // The maximum is read before x changes because it is derived from x. With x 1 and width 4, a
    // new minimum of 3 leaves width 2; a value beyond the old maximum leaves a negative width.
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
}

void Rect::SetYMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
}

void Rect::SetXMax(float value) { width = value - x; }
void Rect::SetYMax(float value) { height = value - y; }

void Rect::SetMin(const Vector2& value) {
    SetXMin(value.x);
    SetYMin(value.y);
}

void Rect::SetMax(const Vector2& value) {
    SetXMax(value.x);
    SetYMax(value.y);
}

bool Rect::Contains(const Vector2& point) const {
    // A zero or negative width or height leaves no value that satisfies both bounds, so such a
    // rectangle contains nothing here.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    return Ordered(*this).Contains(point);
}

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return Ordered(*this).Overlaps(Ordered(other));
}

std::string Rect::ToString() const {
    return "(x:" + FloatText::Format(x, "F2") + ", y:" + FloatText::Format(y, "F2") +
           ", width:" + FloatText::Format(width, "F2") + ", height:" + FloatText::Format(height, "F2") + ")";
}

}  // namespace engine
