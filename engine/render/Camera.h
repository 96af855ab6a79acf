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
//
// What a camera draws: between before-cull and after-render it records
// every enabled Renderer on an active object whose layer is in its
// cullingMask (as the mask stands after before-cull), in creation order;
// drawnRenderers() reads the record of its last render. A camera with a
// targetTexture draws into that texture, and its rect is measured in the
// texture's pixels instead of the screen's.
//
// Matrices: worldToCameraMatrix takes world points into camera space,
// which is right-handed and looks down -Z (x right, y up, a point d ahead
// at z = -d; the camera's scale is ignored); projectionMatrix takes camera
// space to clip space, x and y in [-1, 1] across the view and z from -1 at
// the near plane to 1 at the far one after the divide by w.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;
class Renderer;

// Bits of Camera::depthTextureMode.
struct DepthTextureMode {
    static constexpr int32_t None = 0;
    static constexpr int32_t Depth = 1;
    static constexpr int32_t DepthNormals = 2;
    static constexpr int32_t MotionVectors = 4;
};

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
    int32_t cullingMask = -1;         // layers it draws (bit i: layer i); every layer by default
    Ref<RenderTexture> targetTexture; // drawn into instead of the screen; none: the screen
    // Extra textures it is asked to render (DepthTextureMode bits); kept, nothing is drawn.
    int32_t depthTextureMode = 0;

    Camera();
    ~Camera() override;

    // The main camera, or null when no enabled camera is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in the render phase's order: by
    // depth, lower first, then creation order.
    static std::vector<Camera*> allCameras();

    // The camera's rect in pixels of the screen, or of its target texture.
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

    // World to camera space (see above).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera to clip space, from the field of view or orthographic size,
    // the aspect and the clip planes.
    Matrix4x4 projectionMatrix() const;
    // The renderers its last render drew that still exist, in creation order.
    std::vector<Renderer*> drawnRenderers() const;

private:
    friend class RenderModule;
    std::vector<Ref<Renderer>> m_Drawn;  // what the last render drew
};

}  // namespace engine
