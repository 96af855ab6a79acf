// The render phase: cameras by depth after the late frame and the canvas
// update, their objects' before-cull and after-render handlers, and
// handlers that destroy, disable or quit around them; conversions on a
// screen set by the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/EngineModule.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/Screen.h"

using engine::Application;
using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shared by the listeners and the canvas module, so one list shows how their calls interleave.
// Being global it outlives a test, which is why the fixture empties it.
std::vector<std::string> g_Calls;  // what ran, in order

class Listener : public engine::Component, public engine::ICameraRenderHandler {
public:
    std::function<void(Camera&)> onBeforeCull;  // after recording
    void OnBeforeCull(Camera& c) override {
        g_Calls.push_back("cull " + c.gameObject()->GetName());
        // Calls a copy, since the handler may destroy this listener and with it the member being
        // run. The entry is recorded first, so a cull shows up even when the handler then tears
        // its own camera down.
        if (auto f = onBeforeCull) f(c);
    }
    void OnAfterRender(Camera& c) override { g_Calls.push_back("render " + c.gameObject()->GetName()); }
    // Tells of the object, not of its camera: an object whose camera is disabled still records its
    // late frame.
    void OnLateFrame() override { g_Calls.push_back("late " + gameObject()->GetName()); }
};

class CanvasModule : public engine::EngineModule {
public:
    CanvasModule() : EngineModule(engine::ModuleOrder::UI) {}
    void OnAfterLateFrame() override { g_Calls.push_back("canvas update"); }
};

class CameraRender : public ::testing::Test {
protected:
    CameraRender() { g_Calls.clear(); }
    ~CameraRender() override { g_Calls.clear(); }
    // Returns the listener because tests mostly set its handler; the camera is reached through its
    // gameObject(). The object is active and its camera enabled from the start.
    Listener* MakeCamera(const std::string& name, float depth) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Camera>()->depth = depth;
        return go->AddComponent<Listener>();
    }
    void Step() { Application::StepFrame(0.02); }

    Application app;
    // Declared after app, so it is built later and destroyed earlier and listens only while the
    // Application exists.
    engine::LogCapture log;
};

TEST_F(CameraRender, CamerasGoByDepthAfterTheLateFrameAndTheCanvasUpdate) {
    app.AddModule<CanvasModule>();
    MakeCamera("Hud", 10);
    MakeCamera("World", -1);
    MakeCamera("Overlay", 10);  // same depth as Hud: later made, later drawn
    MakeCamera("Off", 0)->gameObject()->GetComponent<Camera>()->SetEnabled(false);
    MakeCamera("Hidden", 0)->gameObject()->SetActive(false);
    Step();
    // Late frames run in order of creation, cameras by depth: World at -1 goes before Hud and
    // Overlay, both at 10. Each camera finishes its cull and render before the next begins. Off
    // has a late frame but no camera calls, and Hidden, being inactive, has neither.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late Hud", "late World", "late Overlay", "late Off", "canvas update",
                                                 "cull World", "render World", "cull Hud", "render Hud",
                                                 "cull Overlay", "render Overlay"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// What the first camera's handler does in the middle of the render phase. A new value needs a case
// in both switches below and a place in the instantiated list, or it is not run.
enum class Act { DestroyOwnCamera, DestroyNextCameraNow, DisableOwnCamera, DeactivateNext, Quit, MakeCamera };

class CameraRenderProbe : public CameraRender, public ::testing::WithParamInterface<Act> {};

TEST_P(CameraRenderProbe, HandlersMayTearDownDuringThePhase) {
    Listener* first = MakeCamera("First", 0);
    Listener* second = MakeCamera("Second", 1);
    // Limits the act to the first frame, so the second one shows its aftermath. Without it
    // MakeCamera would add another camera each frame, and the destroy case would reach for an
    // object that is already gone.
    bool done = false;
    // The locals are captured by reference, which holds because the handler runs only within the
    // two steps below, while they are alive.
    first->onBeforeCull = [&, second](Camera& c) {
        if (done) return;
        done = true;
        switch (GetParam()) {
            case Act::DestroyOwnCamera: engine::Object::Destroy(&c); break;
            case Act::DestroyNextCameraNow: engine::Object::DestroyImmediate(second->gameObject()); break;
            case Act::DisableOwnCamera: c.SetEnabled(false); break;
            case Act::DeactivateNext: second->gameObject()->SetActive(false); break;
            case Act::Quit: Application::Quit(); break;
            case Act::MakeCamera: MakeCamera("Late", -5); break;
        }
    };
    Step();
    // A copy, because the shared list is emptied to record the second frame by itself.
    std::vector<std::string> frame1 = g_Calls;
    g_Calls.clear();
    Step();
    // Drops the lines that begin with "late". The match is on the start and on case, so "cull
    // Late", from the camera made by the handler, stays.
    std::erase_if(frame1, [](const std::string& s) { return s.rfind("late", 0) == 0; });
    std::erase_if(g_Calls, [](const std::string& s) { return s.rfind("late", 0) == 0; });
    using S = std::vector<std::string>;
    switch (GetParam()) {
        case Act::DestroyOwnCamera:
            // The camera has had its cull but gets no render once its handler destroys it; the
            // phase moves on to Second. Disabling it gives the same result.
            EXPECT_EQ(frame1, (S{"cull First", "cull Second", "render Second"}));
            EXPECT_EQ(g_Calls, (S{"cull Second", "render Second"}));
            break;
        case Act::DestroyNextCameraNow:
            // Second is destroyed before its turn, so the phase must notice that it is gone
            // instead of using the list it set out with.
            EXPECT_EQ(frame1, (S{"cull First", "render First"}));
            EXPECT_EQ(g_Calls, (S{"cull First", "render First"}));
            break;
        case Act::DisableOwnCamera:
            EXPECT_EQ(frame1, (S{"cull First", "cull Second", "render Second"}));
            EXPECT_EQ(g_Calls, (S{"cull Second", "render Second"}));
            break;
        case Act::DeactivateNext:
            EXPECT_EQ(frame1, (S{"cull First", "render First"}));
            EXPECT_EQ(g_Calls, (S{"cull First", "render First"}));
            break;
        case Act::Quit:
            // Quitting does not cut the phase short: both cameras finish this frame, and the next
            // step records nothing.
            EXPECT_EQ(frame1, (S{"cull First", "render First", "cull Second", "render Second"}));
            EXPECT_TRUE(g_Calls.empty());
            EXPECT_TRUE(Application::hasQuit());
            break;
        case Act::MakeCamera:  // a camera made in the phase joins the next frame's
            EXPECT_EQ(frame1, (S{"cull First", "render First", "cull Second", "render Second"}));
            // Late has depth -5, so from its first full frame on it goes ahead of First at 0 and
            // Second at 1.
            EXPECT_EQ(g_Calls, (S{"cull Late", "render Late", "cull First", "render First", "cull Second",
                                  "render Second"}));
            break;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Render, CameraRenderProbe,
                         ::testing::Values(Act::DestroyOwnCamera, Act::DestroyNextCameraNow, Act::DisableOwnCamera,
                                           Act::DeactivateNext, Act::Quit, Act::MakeCamera));

// Screen points follow the screen a test sets and the camera's rect.
struct RoundTrip {
    int width, height;
    engine::Rect rect;    // the camera's viewport rect
    Vector3 world;        // a point in front of the camera
    Vector3 screen;       // where it lands (z: distance)
};

TEST_F(CameraRender, ScreenPointsFollowTheScreenAndTheCameraRect) {
    // The camera stands at the origin, so a point on its axis lands in the middle of its rect. On
    // 1920 x 1080 with the right half, x is (0.5 + 0.25) * 1920 = 1440 and y is 540; on 800 x 600
    // with the upper half, y is (0.5 + 0.25) * 600 = 450.
    const std::vector<RoundTrip> cases = {
        {1280, 720, {0, 0, 1, 1}, {0, 0, 10}, {640, 360, 10}},
        {1920, 1080, {0, 0, 1, 1}, {0, 0, 10}, {960, 540, 10}},
        {1920, 1080, {0.5f, 0, 0.5f, 1}, {0, 0, 4}, {1440, 540, 4}},
        {800, 600, {0, 0.5f, 1, 0.5f}, {0, 0, 2}, {400, 450, 2}},
    };
    GameObject* go = GameObject::Create("Eye");
    Camera* cam = go->AddComponent<Camera>();
    for (const RoundTrip& c : cases) {
        ASSERT_TRUE(engine::Screen::SetResolution(c.width, c.height));
        // One camera serves all cases, so both the screen and the rect are set anew each round.
        cam->rect = c.rect;
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
        // Off-centre points come back through the screen.
        const Vector3 p(1.5f, -0.75f, c.world.z);
        // The round trip shows only that the two conversions undo each other; the fixed screen
        // points above pin down where a point really lands.
        const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
}

}  // namespace
