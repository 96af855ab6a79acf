/*
 * Checks a guide that draws attention to one UI element by closing a round opening onto it.
 * Activating the overlay makes the guide give its image a private material and write the opening's
 * centre and starting size there; each later frame eases the size down to the element. The tests
 * read those values back from the material, so nothing has to be drawn. The focus target must be
 * set before the overlay is activated, since that is when the guide reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arena/hud/TutorGuide.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Vector2;

// An overlay canvas (no camera) over the screen, an element of 200 x 100
// centred at screen point (300, 200), and an inactive overlay image with
// the guide pointing at the element.
class TutorGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
        element = engine::RectTransform::Cast(
            engine::GameObject::Create<engine::RectTransform>("Element", root->transform())->transform());
        element->SetPlacement(Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f), Vector2(300, 200), Vector2(200, 100));
        overlay = engine::GameObject::Create<engine::RectTransform>("Overlay", root->transform());
        // Deactivated before the components are added, so the guide does not begin until a test
        // has set up its target and switches the overlay on.
        overlay->SetActive(false);
        image = overlay->AddComponent<engine::Image>();
        guide = overlay->AddComponent<Zestrun::TutorGuide>();
        guide->m_FocusTarget = engine::Ref<engine::RectTransform>(element);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(engine::Time::fixedDeltaTime());
    }
    // A screen point in the canvas's local units: its rect's corners span the screen.
    Vector2 CanvasLocal(Vector2 screen) const {
        // Corners 0 and 2 are opposite, so their midpoint is the canvas's centre, which is its
        // local origin. On 1280 x 720, screen point (300, 200) becomes (300 - 640, 200 - 360) =
        // (-340, -160).
        const auto c = engine::RectTransform::Cast(canvas->transform())->GetWorldCorners();
        const Vector2 mid((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
        return screen - mid;
    }

    engine::Application app;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* element = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::Image* image = nullptr;
    Zestrun::TutorGuide* guide = nullptr;
};

// The overlay canvas has no camera: points convert through its own plane.
TEST_F(TutorGuideTest, OpeningStartsOverTheCanvasAndClosesOntoTheElement) {
    ASSERT_EQ(canvas->worldCamera(), nullptr);
    // Taken before the overlay is activated, because the guide swaps the image's material at that
    // point.
    engine::Material* shared = image->material();
    overlay->SetActive(true);
    engine::Material* own = guide->material.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared) << "a private copy";
    EXPECT_EQ(image->material(), own);

    const float halfDiagonal = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f) / 2;
    // The value kept in diameter is half the element's diagonal, about 111.8: the radius of the
    // circle through its four corners.
    EXPECT_NEAR(guide->diameter, halfDiagonal, 1e-3f);
    const Vector2 centre = CanvasLocal(Vector2(300, 200));
    const engine::Vector4 c = own->GetVector(Zestrun::TutorGuide::kCenterName);
    EXPECT_NEAR(c.x, centre.x, 1e-3f);
    EXPECT_NEAR(c.y, centre.y, 1e-3f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(c.w, 0.0f);
    // The farthest screen corner from (300, 200) is (1280, 720).
    const float farthest = Vector2::Distance(Vector2(300, 200), Vector2(1280, 720));
    // The offset to that corner is (980, 520), a distance of about 1109.4. No frame has run yet,
    // so this is the starting size, wide enough to leave the whole screen uncovered.
    EXPECT_NEAR(own->GetFloat(Zestrun::TutorGuide::kSizeName), farthest, 1e-2f);

    float last = own->GetFloat(Zestrun::TutorGuide::kSizeName);
    Frames(5);
    const float early = own->GetFloat(Zestrun::TutorGuide::kSizeName);
    EXPECT_LT(early, last);
    // After five frames the size lies strictly between start and target, which rules out a jump
    // straight to the element.
    EXPECT_GT(early, halfDiagonal);
    last = early;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const float now = own->GetFloat(Zestrun::TutorGuide::kSizeName);
        // Equal sizes are allowed, since near the target a step can become too small to change the
        // float.
        EXPECT_LE(now, last) << "it only closes";
        EXPECT_GE(now, halfDiagonal - 1e-3f) << "never past the element";
        last = now;
    }
    EXPECT_NEAR(last, halfDiagonal, 1.0f) << "3 s after a 0.3 s smoothing it sits on the element";

    // Focusing again keeps the copy and never shrinks the opening below its present size.
    overlay->SetActive(false);
    overlay->SetActive(true);
    EXPECT_EQ(guide->material.Get(), own);
    // The opening had closed to about 112, so reading about 1109.4 again shows that activation
    // restarts it from the farthest corner.
    EXPECT_NEAR(own->GetFloat(Zestrun::TutorGuide::kSizeName), farthest, 1e-2f);

    engine::Object::Destroy(overlay);
    // Lets the destruction finish before the Ref is tested; the raw pointer is used only to build
    // that Ref and is not read through.
    Frames(1);
    EXPECT_FALSE(engine::Ref<engine::Material>(own)) << "the copy goes with the guide";
}

TEST_F(TutorGuideTest, WithoutAFocusTargetNothingHappens) {
    // Clears the target given in SetUp, which has to happen while the overlay is still inactive.
    guide->m_FocusTarget = engine::Ref<engine::RectTransform>();
    engine::Material* shared = image->material();
    overlay->SetActive(true);
    Frames(3);
    EXPECT_FALSE(guide->material);
    EXPECT_EQ(image->material(), shared);
    // A size still at zero shows that the frames above did not start any easing either.
    EXPECT_EQ(guide->current, 0.0f);
}

}  // namespace
