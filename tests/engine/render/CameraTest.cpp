// Cameras: the main camera by tag, and world, viewport and screen points
// and rays both ways, perspective and orthographic.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    Camera* Make(const std::string& name, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    }
    Application app;
};

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Make("Side");
    Camera* first = Make("First", Camera::kMainCameraTag);
    Camera* second = Make("Second", Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenDefaultsAndPixelRect) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FLOAT_EQ(Screen::dpi(), 320);
    Camera* c = Make("Cam");
    c->rect = Rect(0.5f, 0, 0.5f, 1);
    const Rect p = c->pixelRect();
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.width, 640);
    EXPECT_FLOAT_EQ(c->aspect(), 640.0f / 720.0f);
}

TEST_F(CameraTest, PointsGoFromWorldToScreenAndBack) {
    Camera* c = Make("Cam");
    c->transform()->SetPosition({0, 10, -10});
    c->transform()->SetRotation(Quaternion::Euler(45, 0, 0));  // looking down at the origin
    struct Case {
        const char* name;
        bool ortho;
        Vector3 world;
        Vector3 viewport;  // expected (z: distance in front)
    };
    const float d = std::sqrt(200.0f);
    const Case cases[] = {
        {"perspective centre", false, {0, 0, 0}, {0.5f, 0.5f, d}},
        {"orthographic centre", true, {0, 0, 0}, {0.5f, 0.5f, d}},
        {"orthographic right edge", true, {5 * 1280.0f / 720.0f, 0, 0}, {1, 0.5f, d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->orthographic = k.ortho;
        const Vector3 v = c->WorldToViewportPoint(k.world);
        ExpectNear(v, k.viewport);
        ExpectNear(c->ViewportToWorldPoint(v), k.world);
        const Vector3 s = c->WorldToScreenPoint(k.world);
        EXPECT_NEAR(s.x, k.viewport.x * 1280, 0.05f);
        EXPECT_NEAR(s.y, k.viewport.y * 720, 0.05f);
        ExpectNear(c->ScreenToWorldPoint(s), k.world, 2e-3f);
    }
    // A perspective point off centre comes back too.
    c->orthographic = false;
    const Vector3 p(3, 1, 2);
    ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p);
}

TEST_F(CameraTest, ViewportRaysStartAtTheNearPlaneAndPassThroughThePoint) {
    Camera* c = Make("Cam");
    c->transform()->SetPosition({1, 2, 3});
    const Ray centre = c->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.origin, {1, 2, 3 + c->nearClipPlane});
    ExpectNear(centre.direction, {0, 0, 1});
    // The top edge at 60° vertical field of view: 30° up.
    const Ray top = c->ViewportPointToRay({0.5f, 1, 0});
    EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward), 30, 1e-2f);
    EXPECT_GT(top.direction.y, 0);
    // A world point lies on the ray through its own screen point.
    const Vector3 world(2, 3, 13);
    const Ray r = c->ScreenPointToRay(c->WorldToScreenPoint(world));
    const Vector3 toPoint = Vector3::Normalize(world - r.origin);
    ExpectNear(toPoint, r.direction);
    c->orthographic = true;
    const Ray flat = c->ViewportPointToRay({1, 0.5f, 0});
    ExpectNear(flat.direction, {0, 0, 1});
    EXPECT_NEAR(flat.origin.x, 1 + 5 * c->aspect(), 1e-3f);
}

}  // namespace

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(CameraTest, DegenerateViewsGiveFinitePointsAndPointsLevelWithTheCameraLieOffScreen) {
    Camera* c = Make("Cam");
    // No field of view (or no orthographic size) must not divide by zero.
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic size 0" : "field of view 0");
        c->orthographic = ortho;
        c->fieldOfView = 0;
        c->orthographicSize = 0;
        EXPECT_TRUE(Finite(c->WorldToViewportPoint({1, 2, 5})));
        EXPECT_TRUE(Finite(c->ViewportToWorldPoint({0.25f, 0.75f, 5})));
        const Ray ray = c->ViewportPointToRay({0.25f, 0.75f, 0});
        EXPECT_TRUE(Finite(ray.origin) && Finite(ray.direction));
        const Matrix4x4 m = c->projectionMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m(i, j))) << i << "," << j;
    }
    // A point beside the camera, neither in front nor behind, is nowhere near
    // the centre of the view: it lies far off to its side.
    c->orthographic = false;
    c->fieldOfView = 60;
    const Vector3 beside = c->WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(Finite(beside));
    EXPECT_GT(beside.x, 1.0f);
    EXPECT_NEAR(beside.y, 0.5f, 1e-3f);
    const Vector3 above = c->WorldToScreenPoint({0, -1, 0});
    EXPECT_LT(above.y, 0.0f);
}

}  // namespace
