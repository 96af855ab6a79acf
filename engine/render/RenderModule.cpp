#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/internal/CallbackList.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/events/IVisibilityHandler.h"
#include "engine/core/events/Notify.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/IRenderObjectHandler.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/gui/IGuiHandler.h"
#include "engine/render/internal/HandlerPass.h"

namespace engine {

RenderModule* RenderModule::Find() { return Application::GetModule<RenderModule>(); }

RenderModule* RenderModule::Obtain() {
    if (RenderModule* m = Find()) return m;
    Application* app = Application::Current();
    if (!app || Application::hasQuit()) return nullptr;
    try {
        return &app->AddModule<RenderModule>();
    } catch (const InvalidOperationException&) {
        return nullptr;  // the Application is ending
    }
}

void RenderModule::OnAfterLateFrame() {
    RunCameras();
    if (Application::hasQuit()) return;
    RunGuiPass();
}

namespace {

// A point (w 1) or a vector (w 0) through a matrix, in clip space.
struct ClipPoint {
    float x, y, z, w;
};
ClipPoint Apply(const Matrix4x4& m, const Vector3& v, float w) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * w};
}

// A transform's local-to-world map as its three column vectors and its
// position: every level scales, rotates, then moves, as TransformPoint
// does (so a rotated child of a non-uniformly scaled parent is sheared).
struct WorldMap {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, p{0, 0, 0};
};
WorldMap LocalToWorld(const Transform* t) {
    WorldMap m;
    for (; t; t = t->parent()) {
        const Quaternion& q = t->localRotation();
        const Vector3& s = t->localScale();
        // The level's rotation as the images of the axes, times its scale.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const Vector3 cx = Vector3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * s.x;
        const Vector3 cy = Vector3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * s.y;
        const Vector3 cz = Vector3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * s.z;
        auto level = [&](const Vector3& v) { return cx * v.x + cy * v.y + cz * v.z; };
        m.x = level(m.x);
        m.y = level(m.y);
        m.z = level(m.z);
        m.p = level(m.p) + t->localPosition();
    }
    return m;
}

// Whether the renderer's box, through its transform, meets the camera's
// view volume: no clip plane has all eight corners outside it. A box that
// lies beside a corner of the volume may count as in view (as with any
// plane test); one wholly behind, beyond or beside the view never does.
// `toClip` is the camera's projection times its world-to-camera matrix.
// Only the box's centre and its three half-axes go to clip space (the maps
// are linear); a plane's test is linear in them too, so the corner most
// inside a plane is the centre's value plus the half-axes' values taken
// positive, and the plane has every corner outside when that is below 0.
bool InView(const Matrix4x4& toClip, const Renderer& renderer) {
    const WorldMap m = LocalToWorld(renderer.transform());
    const Vector3 c = renderer.m_LocalBounds.center, e = renderer.m_LocalBounds.extents;
    const ClipPoint mid = Apply(toClip, m.x * c.x + m.y * c.y + m.z * c.z + m.p, 1.0f);
    const ClipPoint ax = Apply(toClip, m.x * e.x, 0.0f), ay = Apply(toClip, m.y * e.y, 0.0f),
                    az = Apply(toClip, m.z * e.z, 0.0f);
    // The planes x >= -w, x <= w, y..., z...: inside where w + sign * axis >= 0.
    auto anyCornerInside = [&](float ClipPoint::*axis, float sign) {
        auto value = [&](const ClipPoint& p) { return p.w + sign * (p.*axis); };
        return value(mid) + std::fabs(value(ax)) + std::fabs(value(ay)) + std::fabs(value(az)) >= 0;
    };
    for (float ClipPoint::*axis : {&ClipPoint::x, &ClipPoint::y, &ClipPoint::z})
        for (float sign : {1.0f, -1.0f})
            if (!anyCornerInside(axis, sign)) return false;
    return true;
}

}  // namespace

// InView, remembered: the answer depends only on the camera's map, the
// transform's world map (which changes only with a new world stamp) and the
// box, so inputs equal byte for byte to the last test's give its answer.
bool RenderModule::InViewRemembered(const Matrix4x4& toClip, Renderer& renderer) {
    const uint64_t stamp = renderer.transform()->worldChangeStamp();
    Renderer::ViewMemo& memo = renderer.m_ViewMemo;
    if (memo.valid && memo.worldStamp == stamp && std::memcmp(&memo.toClip, &toClip, sizeof toClip) == 0 &&
        std::memcmp(&memo.box, &renderer.m_LocalBounds, sizeof memo.box) == 0)
        return memo.inView;
    memo.toClip = toClip;
    memo.worldStamp = stamp;
    memo.box = renderer.m_LocalBounds;
    memo.inView = InView(toClip, renderer);
    memo.valid = true;
    return memo.inView;
}

void RenderModule::RunCameras() {
    // A snapshot by Ref: a camera destroyed or disabled by an earlier
    // handler is skipped; one made meanwhile waits for the next frame.
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
    ++renderPhases;
    for (const Ref<Camera>& ref : cameras) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Notify<ICameraRenderHandler>(c->gameObject(), [c](ICameraRenderHandler& h) { h.OnBeforeCull(*c); });
        c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Draw(*c);
        if (!TellBeforeDraw(ref)) continue;
        c = ref.Get();
        ++renderedCameras;
        Notify<ICameraRenderHandler>(c->gameObject(), [c](ICameraRenderHandler& h) { h.OnAfterRender(*c); });
    }
    if (!Application::hasQuit()) RaiseVisibility();
}

bool RenderModule::TellBeforeDraw(const Ref<Camera>& ref) {
    // The camera's record was taken by Draw; each renderer is looked up by
    // Ref and re-checked, so one a handler destroyed or disabled is skipped.
    // With no handler alive nothing can hear the notice (and none can be
    // made by one), so the walk is skipped.
    const std::vector<Ref<Renderer>> drawn =
        IRenderObjectHandler::livingCount() == 0 ? std::vector<Ref<Renderer>>() : ref.Get()->m_Drawn;
    for (const Ref<Renderer>& r : drawn) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || Application::hasQuit()) return false;
        Renderer* renderer = r.Get();
        if (!renderer || !renderer->isActiveAndEnabled()) continue;
        Notify<IRenderObjectHandler>(renderer->gameObject(), [c](IRenderObjectHandler& h) { h.OnBeforeDraw(*c); });
    }
    Camera* c = ref.Get();
    return c && c->isActiveAndEnabled() && !Application::hasQuit();
}

void RenderModule::RaiseVisibility() {
    // Every answer first, then the notices: what a handler does cannot
    // change another renderer's answer for this phase.
    struct Change {
        Ref<Renderer> renderer;
        bool visible;
    };
    std::vector<Change> changes;
    for (Renderer* r : Renderer::all()) {
        // Out of view before and not in view now (a kept spare, a renderer
        // off screen): nothing to tell, whatever its object's state.
        if (r->m_ViewKnown && !r->m_InView && r->m_InViewPhase != renderPhases) continue;
        GameObject* go = r->gameObject();
        if (!r->IsAlive() || !go || !go->isBuilt()) continue;
        const bool inView = r->m_InViewPhase == renderPhases && r->isActiveAndEnabled();
        if (r->m_ViewKnown && r->m_InView == inView) continue;
        r->m_ViewKnown = true;
        r->m_InView = inView;
        changes.push_back({Ref<Renderer>(r), inView});
    }
    for (const Change& change : changes) {
        Renderer* r = change.renderer.Get();
        if (!r) continue;
        if (change.visible) Notify<IVisibilityHandler>(r->gameObject(), [](IVisibilityHandler& h) { h.OnBecameVisible(); });
        else Notify<IVisibilityHandler>(r->gameObject(), [](IVisibilityHandler& h) { h.OnBecameInvisible(); });
        if (Application::hasQuit()) return;
    }
}

void RenderModule::Draw(Camera& camera) {
    camera.m_Drawn.clear();
    // The camera's matrices, once for all its renderers (no handler runs
    // while it draws, so the camera stays where it is).
    const Matrix4x4 toClip = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (Renderer* r : Renderer::all()) {
        GameObject* go = r->gameObject();
        // The flags first, so a renderer switched off or on an inactive
        // object (a kept spare) is passed over on them alone.
        if (!go || !r->enabled() || !go->activeInHierarchy() || !r->IsAlive() || !go->isBuilt()) continue;
        if ((static_cast<uint32_t>(camera.cullingMask) >> go->layer() & 1u) == 0) continue;
        camera.m_Drawn.emplace_back(r);
        r->m_DrawnInPhase = renderPhases;
        if (r->m_InViewPhase != renderPhases && InViewRemembered(toClip, *r)) r->m_InViewPhase = renderPhases;
    }
    if (RenderTexture* texture = camera.targetTexture.Get()) {
        texture->m_Camera = &camera;
        ++texture->m_RenderCount;
    }
}

Rect RenderModule::ToScreen(const Rect& local) const {
    const Vector2 origin = groups.empty() ? Vector2() : groups.back().origin;
    const float x0 = origin.x + local.x, y0 = origin.y + local.y;
    const float xs[2] = {x0, x0 + local.width};
    const float ys[2] = {y0, y0 + local.height};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (float x : xs)
        for (float y : ys) {
            const Vector3 p = matrix.MultiplyPoint3x4(Vector3(x, y, 0.0f));
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

bool RenderModule::ScreenClip(Rect& clip) const {
    if (groups.empty()) return false;
    const Rect& c = groups.back().clip;
    // The clip is kept in GUI space; map it like a rect of the outermost space.
    const Vector3 a = matrix.MultiplyPoint3x4(Vector3(c.x, c.y, 0.0f));
    const Vector3 b = matrix.MultiplyPoint3x4(Vector3(c.x + c.width, c.y + c.height, 0.0f));
    clip = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return true;
}

void RenderModule::RunGuiPass() {
    const auto entries = detail::HandlersInCallbackOrder(detail::GuiHandlers());
    draws.clear();
    press.reset();
    pressUsed = false;
    if (!presses.empty()) {
        press = presses.front();
        presses.erase(presses.begin());
    }
    if (entries.empty()) return;

    for (GUIEventType pass : {GUIEventType::Layout, GUIEventType::Press, GUIEventType::Repaint}) {
        if (pass == GUIEventType::Press && !press) continue;
        for (const auto& e : entries) {
            Component* c = e.component.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (pass == GUIEventType::Layout && !e.handler->useGuiLayout()) continue;
            event = pass;
            matrix = Matrix4x4::identity;
            groups.clear();
            inGuiCall = true;
            detail::World::Guarded(c, IGuiHandler::kName, [&] { e.handler->OnGui(); });
            inGuiCall = false;
            if (!groups.empty()) {
                Log::Error("GUI: " + detail::World::Describe(c) + " left " + std::to_string(groups.size()) +
                           " group(s) open in OnGui; they are closed");
                groups.clear();
            }
            event = GUIEventType::Ignore;
            if (Application::hasQuit()) return;
        }
    }
}

}  // namespace engine
