#pragma once
// engine::Camera — a view into the scene: its projection, its place on the
// screen, and conversions between world, viewport and screen points.
//
// Nothing is drawn. A camera looks along its object's forward (+Z), Y up,
// left-handed. Viewport points run 0-1 across the camera's rect, origin
// bottom left, with z the distance in front of the camera in world units;
// screen points are pixels of Screen, origin bottom left. The main camera
// is the first enabled camera, in creation order, on an active object
// tagged "MainCamera".
//
// The render phase (RenderModule.h) visits the enabled cameras on active
// objects by depth, lower first, ties in creation order; the components of
// a camera's object that implement ICameraRenderHandler hear before-cull
// and after-render. Making a camera adds the render module.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Component {
    BD_REFLECT_OBJECT(Camera)
public:
    static constexpr const char* kMainCameraTag = "MainCamera";  // the tag that marks the main camera

    float depth = 0.0f;               // drawing order among cameras (lower first)
    float fieldOfView = 60.0f;        // vertical, degrees (perspective)
    bool orthographic = false;        // parallel projection
    float orthographicSize = 5.0f;    // half the view's height, world units (orthographic)
    float nearClipPlane = 0.3f;       // nearest distance seen
    float farClipPlane = 1000.0f;     // farthest distance seen
    Rect rect{0, 0, 1, 1};            // part of the screen, in viewport units

    Camera();
    ~Camera() override;

    // The main camera, or null when no enabled camera is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in the render phase's order: by
    // depth, lower first, then creation order.
    static std::vector<Camera*> allCameras();

    // The camera's rect in screen pixels.
    Rect pixelRect() const;
    // Width over height of pixelRect.
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // A ray from the near plane through the point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace engine
