#pragma once
// engine::Rect — a 2D rectangle given by its corner (x, y) and its size.
//
// The corner is the minimum corner for a positive size. Contains() counts the
// minimum edges inside and the maximum edges outside, so rectangles that tile
// the plane never both contain a point. Comparison is exact.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rect {
public:
    float x = 0.0f;       // x of the corner
    float y = 0.0f;       // y of the corner
    float width = 0.0f;   // extent along x (may be negative)
    float height = 0.0f;  // extent along y (may be negative)

    static const Rect zero;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // The rectangle from (xmin, ymin) to (xmax, ymax).
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax);

    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    void SetPosition(const Vector2& position);
    void SetSize(const Vector2& size);
    // Moves the rectangle so that its centre is `center`; the size is kept.
    void SetCenter(const Vector2& center);
    // The edge setters move one edge and keep the opposite one.
    void SetXMin(float value);
    void SetYMin(float value);
    void SetXMax(float value);
    void SetYMax(float value);
    void SetMin(const Vector2& value);
    void SetMax(const Vector2& value);

    // min <= point < max on both axes. With allowInverse, a negative width
    // or height counts as the same rectangle with its corners swapped.
    bool Contains(const Vector2& point) const;
    bool Contains(const Vector3& point) const;  // z ignored
    bool Contains(const Vector3& point, bool allowInverse) const;
    // True when the two rectangles share interior area (touching edges do not overlap).
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;

    // "(x:0.00, y:0.00, width:0.00, height:0.00)".
    std::string ToString() const;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
