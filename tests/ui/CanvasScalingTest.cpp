// The aspect-ratio scalers: the match by aspect, the drag threshold from
// density (bounds that cross on a tiny screen), once on Android and each
// update elsewhere; and the fitter that works only while active.

#include <string>

#include "InputFixture.h"
#include "engine/ui/UIText.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "ui/input/CanvasScalerByRatio.h"
#include "ui/input/ContentSizeFitterCS.h"
#include "ui/input/ZestrunCanvasScalerByRatio.h"

namespace ui_input_test {
namespace {

// Checks two scaler classes of the same name, one global and one in Zestrun, and a content fitter
// beside the engine class it derives from. The scaler tests set a screen size and density, run a
// frame and read back the match or the event system's drag threshold. The fitter test calls the
// layout method directly instead of running frames.
class CanvasScalingTest : public InputFixture {
protected:
    // Runs after each test although only one changes the platform, so a test that stops halfway
    // cannot leave Android set for the next.
    void TearDown() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::Headless);
        InputFixture::TearDown();
    }
    template <class S>
    S* MakeScaler() {
        // The scaler is added to the shared canvas, so a caller that makes several in turn
        // destroys the earlier ones itself.
        S* s = m_Canvas->AddComponent<S>();
        s->m_UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        s->m_ReferenceResolution = {1280, 720};
        return s;
    }
};

TEST_F(CanvasScalingTest, TheScreensAspectChoosesWhichSideIsMatched) {
    struct Case {
        int w, h;
        float match;
    };
    // The aspects are 1.78, 1.33 and 2.22. The wide screens match the height (1), the narrow one
    // the width (0); the rows leave open where between 1.33 and 1.78 the switch lies.
    for (const Case c : {Case{1920, 1080, 1.0f}, Case{1440, 1080, 0.0f}, Case{2400, 1080, 1.0f}}) {
        engine::Screen::SetResolution(c.w, c.h);
        auto* campaign = MakeScaler<CanvasScalarAspectRatio>();
        auto* arena = MakeScaler<Zestrun::CanvasScalarAspectRatio>();
        Run();
        EXPECT_EQ(campaign->m_MatchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_EQ(arena->m_MatchWidthOrHeight, c.match) << c.w << "x" << c.h;
        engine::Object::DestroyImmediate(campaign);
        engine::Object::DestroyImmediate(arena);
    }
}

TEST_F(CanvasScalingTest, TheDragThresholdFollowsTheDensityWithinAFifthOfTheShorterSide) {
    struct Case {
        int w, h;
        float dpi;
        int expected;
    };
    // The threshold is a fifth of the density: 480 gives 96 and 320 gives 64. A density of 2000
    // would give 400 but is held at 1080 / 5 = 216, and 10 gives 2, raised to 5.
    const Case cases[] = {
        {1920, 1080, 480, 96}, {1920, 1080, 10, 5}, {1920, 1080, 2000, 216}, {1920, 1080, 0, 5},
        // A 20-pixel screen: the limit 4 lies below the floor 5 and the bounds
        // cross. Below the low bound gives it, else above the high bound gives that.
        {20, 20, 480, 4}, {20, 20, 10, 5},
        {1280, 720, 320, 64},
    };
    MakeScaler<CanvasScalarAspectRatio>();
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.w, c.h, c.dpi);
        EXPECT_EQ(CanvasScalarAspectRatio::suggestDragThreshold(), c.expected) << c.dpi << " " << c.h;
        Run();
        EXPECT_EQ(m_System->pixelDragThreshold(), c.expected) << "set at each update off Android";
    }
}

TEST_F(CanvasScalingTest, OnAndroidTheThresholdIsSetOnceAndWaitsForAnEventSystem) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // With its only event system disabled the scaler has nowhere to write the threshold, so it
    // must not mark the job as done.
    m_System->SetEnabled(false);
    auto* scaler = MakeScaler<Zestrun::CanvasScalarAspectRatio>();
    engine::Screen::SetResolution(1920, 1080, 480);
    Run();
    EXPECT_FALSE(scaler->skipAdjustDragThreshold) << "no event system yet: tried again later";
    m_System->SetEnabled(true);
    Run();
    EXPECT_TRUE(scaler->skipAdjustDragThreshold);
    EXPECT_EQ(m_System->pixelDragThreshold(), 96);
    // This density would suggest 32, so a second adjustment would show.
    engine::Screen::SetResolution(1920, 1080, 160);
    Run();
    EXPECT_EQ(m_System->pixelDragThreshold(), 96) << "a phone keeps its first threshold";
}

TEST_F(CanvasScalingTest, TheFitterSizesOnlyWhileActive) {
    for (bool derived : {false, true}) {
        engine::GameObject* go = MakeRect(derived ? "CS" : "Engine", m_Canvas, {0, 0}, {10, 10});
        go->AddComponent<engine::UIText>()->SetText("a line of text");
        engine::ContentSizeFitter* fitter = derived ? go->AddComponent<ContentSizeFitterCS>()
                                                    : go->AddComponent<engine::ContentSizeFitter>();
        fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
        fitter->SetEnabled(false);
        // Called directly, because a disabled component might not be reached by a normal layout
        // pass.
        fitter->SetLayoutHorizontal();  // a layout pass that still reaches it
        const float width = Rect(go)->rect().width;
        if (derived)
            EXPECT_EQ(width, 10.0f) << "a disabled fitter leaves the size";
        else
            EXPECT_NE(width, 10.0f) << "the engine's fitter sizes even when disabled";
        fitter->SetEnabled(true);
        fitter->SetLayoutHorizontal();
        // The engine's fitter had already resized above; for the derived one this shows that
        // enabling it brings the sizing back.
        EXPECT_NE(Rect(go)->rect().width, 10.0f);
    }
}

}  // namespace
}  // namespace ui_input_test
