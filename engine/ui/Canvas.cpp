#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::RenderMode)
BD_REGISTER_TYPE(engine::Canvas)

namespace engine {

void Reflect(EnumBuilder<RenderMode>& e) {
    e.Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Base<UIBehaviour>()
        .Field("m_RenderMode", &Canvas::m_RenderMode)
        .Field("m_WorldCamera", &Canvas::m_WorldCamera)
        .Field("m_PlaneDistance", &Canvas::m_PlaneDistance)
        .Field("m_SortingOrder", &Canvas::m_SortingOrder)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor)
        .Field("m_ReferencePixelsPerUnit", &Canvas::m_ReferencePixelsPerUnit);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

int Canvas::sortingOrder() const {
    const Canvas* root = rootCanvas();
    return root == this ? m_SortingOrder : root->m_SortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root == this ? m_ScaleFactor : root->m_ScaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // A zero or negative factor would fold the canvas; keep a sane floor.
    m_ScaleFactor = factor > 1e-4f ? factor : 1e-4f;
}

RenderMode Canvas::EffectiveRenderMode() const {
    if (m_RenderMode == RenderMode::ScreenSpaceCamera && !m_WorldCamera) return RenderMode::ScreenSpaceOverlay;
    return m_RenderMode;
}

void Canvas::UpdateRootRect() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (m_RenderMode == RenderMode::ScreenSpaceCamera && !m_WorldCamera && !m_WarnedNoCamera) {
        m_WarnedNoCamera = true;
        Log::Warning("Canvas " + gameObject()->GetPath() + " is in camera mode without a camera; drawn as overlay");
    }
    const RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        rt->Apply();
        return;
    }
    const Vector2 screen = UIModule::ScreenSize();
    const float scale = m_ScaleFactor;
    // Zero anchors under a zero-size parent: the rect is sizeDelta and the
    // pivot (the centre) sits at the anchored position.
    if (mode == RenderMode::ScreenSpaceOverlay) {
        rt->SetLocalRotation(Quaternion(0, 0, 0, 1));
        rt->SetLocalScale(Vector3(scale, scale, scale));
        rt->SetLocalPosition(Vector3(0, 0, 0));
        rt->SetPlacement(Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f), screen * 0.5f, screen * (1.0f / scale));
        return;
    }
    // Camera mode: the canvas plane faces the camera planeDistance ahead of
    // it; one canvas unit covers `scale` screen pixels there.
    const Camera* cam = m_WorldCamera.Get();
    const Transform* eye = cam->transform();
    const Rect pixels = cam->pixelRect();
    float worldPerPixel;
    if (cam->orthographic)
        worldPerPixel = 2.0f * cam->orthographicSize / pixels.height;
    else
        worldPerPixel = 2.0f * m_PlaneDistance * std::tan(cam->fieldOfView * 0.5f * 3.14159265358979f / 180.0f) /
                        pixels.height;
    const float unit = worldPerPixel * scale;
    rt->SetPlacement(Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f), Vector2(0, 0), screen * (1.0f / scale));
    rt->SetPosition(eye->position() + eye->forward() * m_PlaneDistance);
    rt->SetRotation(eye->rotation());
    rt->SetLocalScale(Vector3(unit, unit, unit));
}

Camera* Canvas::eventCamera() const {
    const RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = m_WorldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::OnEnabled() {
    if (UIModule* ui = UIModule::Current()) ui->RegisterCanvas(this);
    UpdateRootRect();
}

void Canvas::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->UnregisterCanvas(this);
}

}  // namespace engine
