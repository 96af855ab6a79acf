#pragma once
// engine::RectTransformUtility — screen points and UI rectangles, through a
// camera.
//
// A screen point (pixels, origin bottom left) becomes a ray: through the
// camera (Camera::ScreenPointToRay), or, with no camera (an overlay
// canvas, whose world units are screen pixels), the line along +Z through
// (x, y). The ray meets the rectangle's plane (its object's XY plane) at
// the world point; in the rectangle's own space that point's x and y are
// the local point. A ray parallel to the plane, or a plane behind the
// camera, gives no point: false, and the output is left alone.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The point meets the plane inside the rectangle (Rect::Contains: max edges outside).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera);
    // Where a world point shows on the screen: through the camera, or (none)
    // its x and y as pixels.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
