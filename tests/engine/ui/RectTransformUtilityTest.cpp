// Screen points and UI rectangles through a camera (and without one, as for
// overlay canvases): world and local points, containment, world to screen,
// round trips, and rays that miss the plane.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

namespace {

// Gives each test a new application and helpers that make a panel or a camera in it. The tests
// pass the panel, a screen point and a camera, or null, to RectTransformUtility.
class RectScreenPoints : public ::testing::Test {
protected:
    // Anchors and pivot are left at their defaults. The expected values rely on a centred pivot,
    // so `position` is the middle of the panel and local (0, 0).
    RectTransform* MakeRect(Vector3 position, Vector2 size, Quaternion rotation = Quaternion::identity,
                            Vector3 scale = {1, 1, 1}) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Panel")->transform());
        rt->SetSizeDelta(size);
        rt->SetPosition(position);
        rt->SetRotation(rotation);
        rt->SetLocalScale(scale);
        return rt;
    }
    // The camera keeps its default rotation and looks along +z, so a panel must have a larger z
    // than the camera to be in front of it.
    Camera* MakeCamera(Vector3 position) {
        GameObject* go = GameObject::Create("Eye");
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }

    engine::Application app;
};

struct PointCase {
    Vector2 screen;
    bool inside;
    Vector2 local;  // expected local point
};

TEST_F(RectScreenPoints, WithoutACameraScreenPixelsAreWorldUnits) {
    RectTransform* rt = MakeRect({640, 360, 0}, {200, 100});
    // The panel covers x 540 to 740 and y 310 to 410. Minimum edges count as inside and maximum
    // edges do not, so of two panels sharing an edge only one contains a point on it.
    const std::vector<PointCase> cases = {
        {{640, 360}, true, {0, 0}},      {{540, 310}, true, {-100, -50}},  // min edges inside
        {{740, 360}, false, {100, 0}},   {{640, 410}, false, {0, 50}},     // max edges outside
        {{739, 409}, true, {99, 49}},    {{0, 0}, false, {-640, -360}},
    };
    for (const PointCase& c : cases) {
        Vector2 local;
        // Succeeds for points outside the rectangle too, since it only asks where the plane is
        // met: screen (0, 0) gives (-640, -360). Containment is the separate check below.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside)
            << c.screen.x << "," << c.screen.y;
    }
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 56}), Vector2(12, 34));
}

TEST_F(RectScreenPoints, ThroughACameraPointsGoToThePlaneAndBack) {
    // The resolution sets where the centre is: (960, 540) is the middle of 1920 x 1080 and so must
    // map to the panel's pivot at the origin.
    ASSERT_TRUE(engine::Screen::SetResolution(1920, 1080, 480));
    Camera* cam = MakeCamera({0, 0, -10});
    // A 4 × 2 panel at the origin, half size by scale: world extent 2 × 1.
    RectTransform* rt = MakeRect({0, 0, 0}, {4, 2}, Quaternion::identity, {0.5f, 0.5f, 1});
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, {960, 540}, cam, world));
    EXPECT_NEAR(world.x, 0, 1e-4);
    EXPECT_NEAR(world.y, 0, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    struct Trip {
        Vector3 world;
        bool inside;
    };
    // The panel reaches 1 in x and 0.5 in y from its centre. The first two points lie within that;
    // 1.1 and -0.6 lie just beyond, yet still on the plane, so they convert and only containment
    // fails.
    for (const Trip& t : std::vector<Trip>{{{0.9f, 0.4f, 0}, true}, {{-0.99f, -0.49f, 0}, true},
                                           {{1.1f, 0, 0}, false}, {{0, -0.6f, 0}, false}}) {
        const Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, t.world);
        Vector3 back;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screen, cam, back));
        EXPECT_NEAR(back.x, t.world.x, 1e-3);
        EXPECT_NEAR(back.y, t.world.y, 1e-3);
        EXPECT_NEAR(back.z, 0, 1e-3);
        Vector2 local;
        // Local units undo the 0.5 scale: world 0.9 becomes 1.8, within the half width of 2. The
        // tolerance below doubles for the same reason.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, cam, local));
        EXPECT_NEAR(local.x, t.world.x * 2, 2e-3);  // local units are twice the world's
        EXPECT_NEAR(local.y, t.world.y * 2, 2e-3);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam), t.inside);
    }
}

TEST_F(RectScreenPoints, ATiltedPanelIsMetWhereTheRayCrossesIt) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Turned 60° about Y: the ray through the centre still meets it at its pivot.
    RectTransform* rt = MakeRect({0, 0, 5}, {4, 4}, Quaternion::Euler(0, 60, 0));
    Vector2 local;
    // (640, 360) is the centre only of a 1280 x 720 screen, so the test needs that size when it
    // starts.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 360}, cam, local));
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // A point to the right of centre lands further along the tilted plane than on a facing one.
    const Vector2 right = RectTransformUtility::WorldToScreenPoint(cam, {0.5f, 0, 5});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, right, cam, local));
    // At 60° each unit along the panel moves only cos 60° = 0.5 sideways, so the hit is about 1
    // unit from the pivot, where a facing panel would give 0.5. The absolute value leaves the side
    // open.
    EXPECT_GT(std::fabs(local.x), 0.5f);
}

TEST_F(RectScreenPoints, RaysThatMissThePlaneGiveNoPoint) {
    Camera* cam = MakeCamera({0, 0, -10});
    struct Miss {
        Vector3 position;
        Quaternion rotation;
        Vector2 screen;
    };
    // Each row defeats the conversion in its own way: no crossing at all, a crossing at a negative
    // distance along the ray, and a screen point that is not a number.
    const std::vector<Miss> misses = {
        {{0, 0, 5}, Quaternion::Euler(0, 90, 0), {640, 360}},   // edge on: the ray runs along the plane
        {{0, 0, -20}, Quaternion::identity, {640, 360}},         // behind the camera
        {{0, 0, 5}, Quaternion::identity, {std::numeric_limits<float>::quiet_NaN(), 0}},
    };
    for (const Miss& m : misses) {
        RectTransform* rt = MakeRect(m.position, {4, 4}, m.rotation);
        // Marker values: on failure the functions must leave the output untouched, so callers keep
        // what they had. The exact comparisons below check it.
        Vector3 world(7, 7, 7);
        Vector2 local(7, 7);
        EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, m.screen, cam, world));
        EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, m.screen, cam, local));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, m.screen, cam));
        EXPECT_EQ(world, Vector3(7, 7, 7));
        EXPECT_EQ(local, Vector2(7, 7));
    }
    // A null rectangle contains no point; the call must return false and not dereference it.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, {0, 0}, cam));
}

}  // namespace
