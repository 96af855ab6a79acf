/*
 * Maps between screen points and a rectangle's plane by casting a ray and intersecting it. The
 * local-point and containment tests build on the world-point method, so they fail in the same
 * cases and leave the caller's output untouched when they do.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kParallel = 1e-6f;  // |cos| of ray and plane normal below this: parallel

Ray ScreenRay(const Vector2& screen, const Camera* camera) {
    if (camera) return camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    // Overlay: far enough behind any canvas plane a UI sits on.
    return Ray(Vector3(screen.x, screen.y, -1.0e5f), Vector3::forward);
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    // A NaN or infinite pointer position is refused here, before it can spread into the ray and
    // the output.
    if (!rect || !std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return false;
    const Ray ray = ScreenRay(screenPoint, camera);
    const Vector3 normal = rect->rotation() * Vector3::forward;
    const float facing = Vector3::Dot(normal, ray.direction);
    if (std::fabs(facing) < kParallel) return false;
    // Ray and plane meet at dot(normal, planePoint - origin) / facing. For an unrotated overlay
    // rect at z 0, the ray starts at z -100000, so the distance is 100000.
    const float distance = Vector3::Dot(normal, rect->position() - ray.origin) / facing;
    // Written as a negated test so that a NaN distance fails too.
    if (!(distance >= 0.0f)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // The local point is measured from the pivot, as rect() is, so the two compare directly.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return Vector2(s.x, s.y);
}

}  // namespace engine
