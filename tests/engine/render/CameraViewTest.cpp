// What a camera draws and how it sees: the view and projection matrices
// against the point conversions, billboards stretched in view space, the
// culling mask keeping a model from one camera, and a model camera drawing
// into a render texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Narrows its camera's mask to the Default layer before it culls.
class Narrow : public Component, public ICameraRenderHandler {
public:
    // The mask written here already holds for the cull of the same frame, so the camera's list
    // changes in the first Step after this component is added. Bit 0 alone lets through layer 0
    // and shuts out layers 5 and 8.
    void OnBeforeCull(Camera& c) override { c.cullingMask = 1 << 0; }
    void OnAfterRender(Camera&) override {}
};

// GoogleTest builds a new fixture for each test, so objects and cameras made in one test never
// reach another. The helpers place objects, Step runs a frame, and the tests then read what the
// cameras recorded.
class CameraView : public ::testing::Test {
protected:
    // The member app is constructed before this body runs, so the resolution is set with an
    // Application alive. The 800 × 600 pixel rect expected further down depends on it.
    CameraView() { Screen::SetResolution(800, 600); }
    Camera* MakeCamera(const std::string& name, const Vector3& at, const Quaternion& facing) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(facing);
        return go->AddComponent<Camera>();
    }
    // The layer is an index, not a mask: layer 5 is matched by a cullingMask with bit 1 << 5 set.
    Renderer* MakeModel(const std::string& name, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        return go->AddComponent<Renderer>();
    }
    // Keeps the order of the list, so comparing the names checks the draw order as well as the
    // membership.
    static std::vector<std::string> NamesOf(const std::vector<Renderer*>& drawn) {
        std::vector<std::string> out;
        for (Renderer* r : drawn) out.push_back(r->gameObject()->GetName());
        return out;
    }
    void Step() { Application::StepFrame(0.02); }
    Application app;
};

// Viewport point from the matrices: clip = P * V * world, then the
// perspective divide and [-1, 1] to [0, 1].
Vector3 ThroughMatrices(const Camera& c, const Vector3& world) {
    // The view matrix only rotates and moves, so w stays 1 and the 3x4 product is enough. The
    // projection needs the full Vector4, because its w is what the divide uses.
    const Vector3 view = c.worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = c.projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    // After the divide -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. The third value is the
    // distance ahead of the camera, not clip depth, to match the z of WorldToViewportPoint.
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, -view.z};
}

TEST_F(CameraView, TheViewAndProjectionMatricesAgreeWithThePointConversions) {
    struct Case {
        const char* what;
        Vector3 at;
        Quaternion facing;
        bool orthographic;
        Rect rect;
    };
    // The half-screen row gives the camera 400 × 600 pixels instead of 800 × 600, so the matrix
    // and the conversions must also agree on an aspect other than the screen's.
    const Case cases[] = {
        {"at the origin", Vector3::zero, Quaternion::identity, false, Rect(0, 0, 1, 1)},
        {"moved and turned", {3, 2, -5}, Quaternion::Euler(20, -35, 10), false, Rect(0, 0, 1, 1)},
        {"on half the screen", {0, 1, 0}, Quaternion::Euler(0, 90, 0), false, Rect(0.5f, 0, 0.5f, 1)},
        {"orthographic", {1, 8, 1}, Quaternion::Euler(90, 0, 0), true, Rect(0, 0, 1, 1)},
    };
    // The last point lies behind the first camera, which sits at the origin and faces +Z, so that
    // pairing takes the skip below.
    const Vector3 points[] = {{0, 0, 10}, {1, -2, 7}, {-4, 3, 20}, {2, 0, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera("Cam", c.at, c.facing);
        cam->orthographic = c.orthographic;
        cam->rect = c.rect;
        // Camera space looks down -Z: a point ahead has a negative view z.
        const Vector3 ahead = c.at + c.facing * Vector3(0, 0, 4);
        EXPECT_NEAR(cam->worldToCameraMatrix().MultiplyPoint3x4(ahead).z, -4, 1e-4f);
        for (const Vector3& p : points) {
            const Vector3 want = cam->WorldToViewportPoint(p);
            // An orthographic camera does not divide by depth, so its points are compared even
            // when they lie behind it.
            if (!cam->orthographic && want.z <= 0) continue;  // behind: no projection to compare
            const Vector3 got = ThroughMatrices(*cam, p);
            EXPECT_NEAR(got.x, want.x, 1e-3f);
            EXPECT_NEAR(got.y, want.y, 1e-3f);
            EXPECT_NEAR(got.z, want.z, 1e-3f);
        }
        // The near and far planes map to -1 and 1 in clip depth.
        for (const auto& [distance, ndc] : {std::pair{cam->nearClipPlane, -1.0f}, std::pair{cam->farClipPlane, 1.0f}}) {
            // The distance is negated because view space looks down -Z. In perspective clip.w
            // grows with distance, so the plane reaches -1 or 1 only after the divide.
            const Vector4 clip = cam->projectionMatrix() * Vector4(0, 0, -distance, 1);
            EXPECT_NEAR(clip.z / clip.w, ndc, 1e-3f);
        }
        // Removed at once, so the cameras of earlier rows do not pile up while the next one is
        // measured.
        Object::DestroyImmediate(cam->gameObject());
    }
}

// A billboard is built in view space (a quad facing the camera, stretched
// three times along the view's x) and taken back to the world.
TEST_F(CameraView, ABillboardStretchedInViewSpaceFacesTheCamera) {
    Camera* cam = MakeCamera("Cam", {2, 5, -8}, Quaternion::Euler(25, 15, 0));
    const Vector3 anchor(3, 1, 6);
    const Matrix4x4 toView = cam->worldToCameraMatrix();
    // The inverse takes view-space points back to the world, so offsets added along the view's
    // axes become world corners that face the camera.
    const Matrix4x4 toWorld = toView.inverse();
    const Vector3 centre = toView.MultiplyPoint3x4(anchor);
    std::vector<Vector3> corners;
    // With x in the outer loop, corners[0] is the lower left (-1.5, -0.5) and corners[3] the upper
    // right (1.5, 0.5), a quad 3 wide and 1 high. The checks below rely on this order.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) corners.push_back(toWorld.MultiplyPoint3x4(centre + Vector3(sx * 1.5f, sy * 0.5f, 0)));
    const Vector3 a = cam->WorldToScreenPoint(corners[0]), b = cam->WorldToScreenPoint(corners[3]);
    for (const Vector3& p : corners) EXPECT_NEAR(cam->WorldToViewportPoint(p).z, -centre.z, 1e-3f) << "all at one depth";
    // At one depth a world unit covers the same number of pixels in x and y, so the 3 to 1 shape
    // survives the projection.
    EXPECT_NEAR(b.x - a.x, 3 * (b.y - a.y), 0.05f) << "three times wider than high on screen";
    const Vector3 mid = cam->WorldToScreenPoint(anchor);
    // Perspective keeps the midpoint of two corners in place only because they share a depth; a
    // tilted quad would put its projected centre elsewhere.
    EXPECT_NEAR((a.x + b.x) / 2, mid.x, 0.05f);
    EXPECT_NEAR((a.y + b.y) / 2, mid.y, 0.05f);
}

TEST_F(CameraView, EachCameraDrawsTheVisibleRenderersOfItsLayers) {
    constexpr int kUi = 5;
    Camera* world = MakeCamera("World", Vector3::zero, Quaternion::identity);
    // Every bit except bit 5 is set, so layers 0 and 8 pass and the gauge's layer does not.
    world->cullingMask = ~(1 << kUi);
    Camera* hud = MakeCamera("Hud", Vector3::zero, Quaternion::identity);
    hud->cullingMask = 1 << kUi;
    hud->depth = 1;
    Renderer* robot = MakeModel("Robot", 0);
    MakeModel("Gauge", kUi);
    // This renderer and the next sit on layer 0, which the world camera accepts, so their absence
    // from its list comes from being disabled or inactive and not from the mask.
    MakeModel("Off", 0)->SetEnabled(false);
    MakeModel("Away", 0)->gameObject()->SetActive(false);
    Renderer* wall = MakeModel("Wall", 8);
    EXPECT_FALSE(robot->isVisible()) << "nothing is visible before a camera drew it";
    Step();
    EXPECT_EQ(NamesOf(world->drawnRenderers()), (std::vector<std::string>{"Robot", "Wall"}));
    EXPECT_EQ(NamesOf(hud->drawnRenderers()), (std::vector<std::string>{"Gauge"}));
    EXPECT_TRUE(robot->isVisible());

    // The model hidden from the world camera: its layer moves into the HUD's,
    // and the world camera's mask is narrowed by a before-cull handler.
    world->gameObject()->AddComponent<Narrow>();
    robot->gameObject()->SetLayer(kUi);
    Step();
    // With the mask narrowed to layer 0, Robot on 5 and Wall on 8 are both out, and the two models
    // left on layer 0 are disabled or inactive.
    EXPECT_TRUE(world->drawnRenderers().empty());
    // Robot joined the layer after Gauge but is still listed first, in creation order.
    EXPECT_EQ(NamesOf(hud->drawnRenderers()), (std::vector<std::string>{"Robot", "Gauge"}));
    EXPECT_FALSE(wall->isVisible()) << "no camera drew it this frame";
    // A renderer destroyed since leaves the record.
    Object::DestroyImmediate(robot->gameObject());
    // No frame runs between the destruction and this check, so the list must drop the dead
    // renderer without a new cull.
    EXPECT_EQ(NamesOf(hud->drawnRenderers()), (std::vector<std::string>{"Gauge"}));
}

TEST_F(CameraView, AModelCameraDrawsIntoItsTargetTexture) {
    auto assets = AssetStore::BuildDocument(
        R"({"assets": [{"type": "RenderTexture", "name": "Model", "fields": {"m_Width": 256, "m_Height": 128}}]})",
        "Textures/Model.json", "Textures/Model");
    ASSERT_EQ(assets.size(), 1u);
    auto* texture = dynamic_cast<RenderTexture*>(assets[0].get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 128);
    // Ownership passes to the store here, so the raw texture pointer had to be taken from
    // assets[0] beforehand.
    AssetStore::Adopt(std::move(assets[0]));

    Camera* main = MakeCamera("Main", Vector3::zero, Quaternion::identity);
    Camera* model = MakeCamera("ModelCamera", {0, 0, -3}, Quaternion::identity);
    model->targetTexture = texture;
    model->rect = Rect(0, 0, 0.5f, 1);
    // Half of the 256 pixel width is 128, and the full height is 128, which also gives the aspect
    // of 1 below.
    EXPECT_EQ(model->pixelRect(), Rect(0, 0, 128, 128)) << "the texture's pixels, not the screen's";
    EXPECT_FLOAT_EQ(model->aspect(), 1.0f);
    EXPECT_EQ(main->pixelRect(), Rect(0, 0, 800, 600));
    EXPECT_EQ(texture->camera(), nullptr);
    Step();
    EXPECT_EQ(texture->camera(), model);
    const int frames = texture->renderCount();
    EXPECT_EQ(frames, 1);
    model->SetEnabled(false);
    Step();
    EXPECT_EQ(texture->renderCount(), frames) << "a texture no camera drew this frame keeps its last picture";
    Object::DestroyImmediate(model->gameObject());
    // The texture must not keep a pointer to the destroyed camera, even though no frame has run
    // since.
    EXPECT_EQ(texture->camera(), nullptr);

    // Each row pairs one refused size with an acceptable one: a zero width, then a height of
    // 100000.
    for (const char* fields : {R"({"m_Width": 0, "m_Height": 4})", R"({"m_Width": 4, "m_Height": 100000})"}) {
        SCOPED_TRACE(fields);
        try {
            AssetStore::BuildDocument(std::string(R"({"assets": [{"type": "RenderTexture", "fields": )") + fields + "}]}",
                                      "Textures/Bad.json", "Textures/Bad");
            // Reached only when the build did not throw. It records the failure and lets the loop
            // go on to the next row.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The searched prefix stops at m_, so it fits an error on either field while still
            // requiring the pointer to lead into the first asset's fields.
            EXPECT_NE(e.Pointer().find("/assets/0/fields/m_"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
