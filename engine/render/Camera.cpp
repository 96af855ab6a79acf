/*
 * Keeps a list of living cameras and converts points between world, viewport and screen. The
 * constructor and destructor maintain the list, which main() and allCameras() filter on each call.
 * World and screen conversions go by way of viewport points, and these, the rays and the
 * projection matrix share HalfExtents for the view's size, so they agree on how odd settings are
 * limited. The viewport's pixels come from the target texture when there is one, else from the
 * screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

BD_REGISTER_TYPE(Camera)

namespace {
// Every camera alive, in creation order.
Static<std::vector<Camera*>> s_Cameras;
}  // namespace

// m_Drawn is not among the fields: it is the outcome of a render, not a setting.
void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Base<Component>()
        .Field("depth", &Camera::depth)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("depthTextureMode", &Camera::depthTextureMode);
}

Camera::Camera() {
    // Adding at the back keeps the list in creation order, which main() relies on for its choice.
    s_Cameras->push_back(this);
    RenderModule::Obtain();
}

Camera::~Camera() {
    // The list holds raw pointers, so a camera must take itself out before its memory goes.
    auto& all = *s_Cameras;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The first match in creation order wins; depth plays no part.
Camera* Camera::main() {
    for (Camera* c : *s_Cameras)
        if (c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : *s_Cameras)
        if (c->IsAlive() && c->gameObject() && c->gameObject()->isBuilt() && c->isActiveAndEnabled()) out.push_back(c);
    // Sorts a copy, so s_Cameras keeps its creation order. Depths 1, 0, 1 come out as second,
    // first, third.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

Rect Camera::pixelRect() const {
    const RenderTexture* texture = targetTexture.Get();
    const float w = static_cast<float>(texture ? texture->width() : Screen::width());
    const float h = static_cast<float>(texture ? texture->height() : Screen::height());
    // A rect of (0.5, 0, 0.5, 1) on an 800 by 600 target gives (400, 0, 400, 600).
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    // A target or rect without height counts as square rather than dividing by zero.
    return p.height != 0 ? p.width / p.height : 1.0f;
}

namespace {

// The narrowest view the conversions work with: a field of view or an
// orthographic size of 0 would divide by zero and give inf and NaN points.
constexpr float kMinFieldOfView = 1e-3f;  // degrees
// At 180 degrees the tangent of half the angle has no finite value, so the view stops short of it.
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinOrthographicSize = 1e-6f;
// Nearer to the camera's plane than this, a point counts as this far in
// front: a point level with the camera lies far off to its side, not at
// the centre of the view.
constexpr float kMinDepth = 1e-6f;

// Half the view's height and width at distance 1 (perspective) or at any
// distance (orthographic).
void HalfExtents(const Camera& c, float& halfW, float& halfH) {
    if (c.orthographic) {
        // A negative size works as its magnitude; one that is not finite falls back to 1.
        const float size = std::fabs(c.orthographicSize);
        halfH = std::isfinite(size) ? std::max(size, kMinOrthographicSize) : 1.0f;
    } else {
        const float fov = std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, kMinFieldOfView, kMaxFieldOfView)
                                                        : 60.0f;
        // A field of view of 90 degrees gives 1, and 60 gives about 0.577.
        halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    }
    halfW = halfH * c.aspect();
}

}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    // Only rotation and position are undone, so the object's scale has no effect.
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float hw, hh;
    HalfExtents(*this, hw, hh);
    // The sign is kept, even that of -0, so a point just behind stays behind. Only the divisor is
    // limited; the returned z is the true depth.
    const float depth = std::fabs(local.z) < kMinDepth ? (std::signbit(local.z) ? -kMinDepth : kMinDepth) : local.z;
    const float scale = orthographic ? 1.0f : 1.0f / depth;
    // Maps -1..1 across the view to 0..1. At 90 degrees, a point 5 up and 10 ahead gives y = (0.5
    // + 1) / 2 = 0.75.
    return {(local.x * scale / hw + 1) * 0.5f, (local.y * scale / hh + 1) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float hw, hh;
    HalfExtents(*this, hw, hh);
    // Undoes WorldToViewportPoint: in perspective the view widens with distance, so z = 0 gives
    // the camera's own position whatever x and y are.
    const float d = orthographic ? 1.0f : v.z;
    const Vector3 local((v.x * 2 - 1) * hw * d, (v.y * 2 - 1) * hh * d, v.z);
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect p = pixelRect();
    // A rect with no width or height has no inverse, so that coordinate becomes 0.
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    float hw, hh;
    HalfExtents(*this, hw, hh);
    const Quaternion r = transform()->rotation();
    const Vector3 p = transform()->position();
    const float x = (v.x * 2 - 1), y = (v.y * 2 - 1);
    // Orthographic rays are parallel: the point moves the origin across the near plane, not the
    // direction.
    if (orthographic) return Ray(p + r * Vector3(x * hw, y * hh, nearClipPlane), r * Vector3::forward);
    // With z at 1, scaling by nearClipPlane lands the origin on the near plane.
    const Vector3 dir(x * hw, y * hh, 1);
    return Ray(p + r * (dir * nearClipPlane), r * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The flip comes after the inverse, turning forward +Z into -Z: a point 5 ahead ends at z =
    // -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float hw, hh;
    HalfExtents(*this, hw, hh);
    const float n = nearClipPlane, f = farClipPlane;
    Matrix4x4 m = Matrix4x4::zero;
    m(0, 0) = 1.0f / hw;
    m(1, 1) = 1.0f / hh;
    if (orthographic) {
        m(2, 2) = -2.0f / (f - n);
        m(2, 3) = -(f + n) / (f - n);
        m(3, 3) = 1.0f;
    } else {
        // With near 1 and far 3 these are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives
        // 3 over w = 3, so depth runs from -1 to 1. The two planes must differ.
        m(2, 2) = (f + n) / (n - f);
        m(2, 3) = 2.0f * f * n / (n - f);
        // Makes w the distance ahead, since camera space looks down -Z.
        m(3, 2) = -1.0f;
    }
    return m;
}

std::vector<Renderer*> Camera::drawnRenderers() const {
    std::vector<Renderer*> out;
    for (const Ref<Renderer>& r : m_Drawn)
        if (Renderer* alive = r.Get()) out.push_back(alive);
    return out;
}

}  // namespace engine
