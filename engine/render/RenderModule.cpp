#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/internal/CallbackList.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/events/Notify.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/gui/IGuiHandler.h"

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
        ++renderedCameras;
        Notify<ICameraRenderHandler>(c->gameObject(), [c](ICameraRenderHandler& h) { h.OnAfterRender(*c); });
    }
}

void RenderModule::Draw(Camera& camera) {
    camera.m_Drawn.clear();
    for (Renderer* r : Renderer::all()) {
        GameObject* go = r->gameObject();
        if (!r->IsAlive() || !go || !go->isBuilt() || !r->isActiveAndEnabled()) continue;
        if ((static_cast<uint32_t>(camera.cullingMask) >> go->layer() & 1u) == 0) continue;
        camera.m_Drawn.emplace_back(r);
        r->m_DrawnInPhase = renderPhases;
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
    // The handlers of this pass, in callback order, held by Ref: one destroyed
    // or disabled by an earlier call is skipped, never touched.
    struct Entry {
        Ref<Component> component;
        IGuiHandler* handler;
    };
    std::vector<Component*> order;
    for (IGuiHandler* h : detail::GuiHandlers()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->gameObject() && c->gameObject()->isBuilt() && c->isActiveAndEnabled()) order.push_back(c);
    }
    draws.clear();
    press.reset();
    pressUsed = false;
    if (!presses.empty()) {
        press = presses.front();
        presses.erase(presses.begin());
    }
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), detail::CallbackList::Before);
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (Component* c : order) entries.push_back({Ref<Component>(c), dynamic_cast<IGuiHandler*>(c)});

    for (GUIEventType pass : {GUIEventType::Layout, GUIEventType::Press, GUIEventType::Repaint}) {
        if (pass == GUIEventType::Press && !press) continue;
        for (const Entry& e : entries) {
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
