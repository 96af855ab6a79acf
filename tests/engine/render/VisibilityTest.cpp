// Visibility notices of the render phase: a renderer's bounds against the
// views of the cameras that draw it, told to its object's components on a
// change and in its first phase, and what handlers may do from inside them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/IVisibilityHandler.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

std::vector<std::string> g_Heard;

// Writes "<object> visible" or "<object> invisible" and runs its hook.
class Watcher : public Component, public IVisibilityHandler {
public:
    void OnBecameVisible() override { Hear("visible"); }
    void OnBecameInvisible() override { Hear("invisible"); }
    std::function<void()> hook;

private:
    void Hear(const char* what) {
        g_Heard.push_back(gameObject()->GetName() + " " + what);
        if (hook) hook();
    }
};

class CullHook : public Component, public ICameraRenderHandler {
public:
    void OnBeforeCull(Camera&) override {
        if (hook) hook();
    }
    void OnAfterRender(Camera&) override {}
    std::function<void()> hook;
};

class Visibility : public ::testing::Test {
protected:
    Visibility() { Screen::SetResolution(800, 600); }
    ~Visibility() override { g_Heard.clear(); }
    Camera* MakeCamera(const std::string& name, const Vector3& at, const Quaternion& facing) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(facing);
        return go->AddComponent<Camera>();
    }
    Watcher* MakeModel(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Renderer>();
        return go->AddComponent<Watcher>();
    }
    std::vector<std::string> Step() {
        g_Heard.clear();
        Application::StepFrame(0.02);
        return g_Heard;
    }
    using S = std::vector<std::string>;
    Application app;
    LogCapture log;
};

TEST_F(Visibility, ChangesAndTheFirstPhaseAreToldAndDisabledHandlersHearThem) {
    Camera* cam = MakeCamera("Cam", Vector3::zero, Quaternion::Euler(0, 90, 0));  // looks along +X
    Watcher* ahead = MakeModel("Ahead", {10, 0, 0});
    MakeModel("Behind", {-10, 0, 0});
    MakeModel("Beside", {10, 0, 40});
    MakeModel("Edge", {10, 6, 0});  // centre above the 60° view (half-height 5.77 at 10 m), its box reaches in
    Watcher* quiet = MakeModel("Quiet", {10, 1, 0});
    quiet->SetEnabled(false);
    EXPECT_EQ(Step(), (S{"Ahead visible", "Behind invisible", "Beside invisible", "Edge visible", "Quiet visible"}));
    EXPECT_EQ(Step(), S{}) << "nothing changed";

    ahead->transform()->SetPosition({-10, 0, 0});
    ahead->gameObject()->GetComponent<Renderer>()->m_LocalBounds = Bounds(Vector3::zero, Vector3(30, 1, 1));  // reaches back into view
    EXPECT_EQ(Step(), S{}) << "its box still meets the view";
    ahead->gameObject()->GetComponent<Renderer>()->m_LocalBounds = Bounds(Vector3::zero, Vector3::one);
    EXPECT_EQ(Step(), (S{"Ahead invisible"}));

    quiet->gameObject()->GetComponent<Renderer>()->SetEnabled(false);
    EXPECT_EQ(Step(), (S{"Quiet invisible"})) << "a disabled renderer leaves the view";
    quiet->gameObject()->GetComponent<Renderer>()->SetEnabled(true);
    cam->cullingMask = 1 << 5;
    EXPECT_EQ(Step(), (S{"Edge invisible"})) << "a camera sees only what it draws";
    cam->cullingMask = -1;
    cam->transform()->SetRotation(Quaternion::Euler(0, 270, 0));
    EXPECT_EQ(Step(), (S{"Ahead visible", "Behind visible"})) << "turned round: the two behind come into view";
}

TEST_F(Visibility, AnOrthographicViewHasNoPerspectiveAndOneCameraIsEnough) {
    Camera* ortho = MakeCamera("Ortho", Vector3::zero, Quaternion::Euler(90, 0, 0));  // looks down -Y
    ortho->orthographic = true;
    ortho->orthographicSize = 2;
    MakeModel("Below", {0, -50, 0});
    MakeModel("Aside", {0, -50, 3});  // beyond the half-height of 2 (plus its half-size)
    EXPECT_EQ(Step(), (S{"Below visible", "Aside invisible"}));
    Camera* wide = MakeCamera("Wide", {0, -50, -20}, Quaternion::identity);
    EXPECT_EQ(Step(), (S{"Aside visible"})) << "in view of some camera";
    ortho->SetEnabled(false);
    EXPECT_EQ(Step(), S{}) << "the other camera still sees both";
    wide->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), (S{"Below invisible", "Aside invisible"})) << "no camera at all";
}

enum class Act { DestroyOwnRenderer, DestroyOwnObjectNow, DestroyNextObjectNow, DisableNextRenderer, DestroyCameraNow,
                 LoadScene, Quit };

class VisibilityProbe : public Visibility, public ::testing::WithParamInterface<Act> {};

// A handler that tears things down from inside its notice leaves the phase
// sound: what it destroyed hears nothing more, the rest hear theirs.
TEST_P(VisibilityProbe, HandlersMayTearDownFromInsideTheirNotice) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, Quaternion::identity);
    Watcher* first = MakeModel("First", Vector3::zero);
    Watcher* second = MakeModel("Second", {0, 1, 0});
    bool done = false;
    first->hook = [&, second, cam] {
        if (done) return;
        done = true;
        switch (GetParam()) {
            case Act::DestroyOwnRenderer: Object::Destroy(first->gameObject()->GetComponent<Renderer>()); break;
            case Act::DestroyOwnObjectNow: Object::DestroyImmediate(first->gameObject()); break;
            case Act::DestroyNextObjectNow: Object::DestroyImmediate(second->gameObject()); break;
            case Act::DisableNextRenderer: second->gameObject()->GetComponent<Renderer>()->SetEnabled(false); break;
            case Act::DestroyCameraNow: Object::DestroyImmediate(cam->gameObject()); break;
            case Act::LoadScene: SceneManager::LoadScene("Nowhere"); break;
            case Act::Quit: Application::Quit(); break;
        }
    };
    const S frame1 = Step();
    const S frame2 = Step();
    switch (GetParam()) {
        case Act::DestroyOwnRenderer:  // gone at the end of the frame: no notice for the object after
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            EXPECT_EQ(frame2, S{});
            break;
        case Act::DestroyOwnObjectNow:
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            EXPECT_EQ(frame2, S{});
            break;
        case Act::DestroyNextObjectNow:
            EXPECT_EQ(frame1, (S{"First visible"}));
            EXPECT_EQ(frame2, S{});
            break;
        case Act::DisableNextRenderer:  // its answer stands for this phase and changes at the next
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            EXPECT_EQ(frame2, (S{"Second invisible"}));
            break;
        case Act::DestroyCameraNow:
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            EXPECT_EQ(frame2, (S{"First invisible", "Second invisible"}));
            break;
        case Act::LoadScene:
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            break;
        case Act::Quit:  // the phase ends as the cameras' does; the next frame does not run
            EXPECT_EQ(frame1, (S{"First visible", "Second visible"}));
            EXPECT_EQ(frame2, S{});
            EXPECT_TRUE(Application::hasQuit());
            break;
    }
    if (GetParam() != Act::LoadScene) EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Acts, VisibilityProbe,
                         ::testing::Values(Act::DestroyOwnRenderer, Act::DestroyOwnObjectNow, Act::DestroyNextObjectNow,
                                           Act::DisableNextRenderer, Act::DestroyCameraNow, Act::LoadScene, Act::Quit));

// A renderer destroyed at once by a camera's before-cull handler, during the
// phase, is neither drawn nor told.
TEST_F(Visibility, ARendererDyingDuringThePhaseIsNotTold) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, Quaternion::identity);
    Watcher* doomed = MakeModel("Doomed", Vector3::zero);
    MakeModel("Kept", {0, 1, 0});
    auto* hook = cam->gameObject()->AddComponent<CullHook>();
    GameObject* go = doomed->gameObject();
    hook->hook = [&go] {
        if (go) Object::DestroyImmediate(go);
        go = nullptr;
    };
    EXPECT_EQ(Step(), (S{"Kept visible"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
