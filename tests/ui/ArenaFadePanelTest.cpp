// The arena's menu panel base: fades through the real animator and the
// sample "isHidden" graph at two speeds, the five panel steps in their
// order, and the requests it ignores.

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "arena/ui/UIFadePanel.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"

namespace popups_test {
namespace {

// A panel that records the steps the base runs.
class RecordingPanel : public Zestrun::UIFadePanel {
public:
    std::vector<std::string> steps;
    void FadeInStart() override { steps.push_back("in-start"); }
    void FadeInFinish() override { steps.push_back("in-finish"); }
    void FadeOutStart() override { steps.push_back("out-start"); }
};

class ArenaFadeFixture : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_App->AddModule<engine::AnimationModule>();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
    }
    void TearDown() override {
        m_Loader.reset();
        PopupFixture::TearDown();
    }
    // A panel as the arena menu authors it: alpha group and the sample fade
    // animator on its object, left inactive by the menu's start-up.
    RecordingPanel* Panel(bool withGroup = true) {
        engine::GameObject* go = Rect("ShopPanel");
        if (withGroup) go->AddComponent<engine::CanvasGroup>()->SetInteractable(true);
        go->AddComponent<engine::Animator>()->SetController(
            engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
        auto* panel = static_cast<RecordingPanel*>(go->AddComponent(std::make_unique<RecordingPanel>()));
        go->SetActive(false);
        return panel;
    }
    template <class F>
    static int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Step();
        }
        return -1;
    }

    std::unique_ptr<engine::ContentLoader> m_Loader;
};

TEST_F(ArenaFadeFixture, ACreatedPanelIsTransparentAndTakesNoInput) {
    RecordingPanel* panel = Panel();
    ASSERT_TRUE(panel->m_PanelCanvasGroup);
    ASSERT_TRUE(panel->m_PanelAnimator);
    EXPECT_EQ(panel->m_PanelCanvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(panel->m_IsReadyFade()) << "a panel never shown is not ready";
    EXPECT_EQ(Zestrun::UIFadePanel::DEFAULT_FADE_SPEED, 2.0f);
}

TEST_F(ArenaFadeFixture, FadeInFinishesOnlyAtFullAlphaAndFadeOutLeavesTheHiddenPanelReady) {
    struct Case {
        float speed;
        int minFrames, maxFrames;  // frames until the finish (a 0.5 s clip at 60 frames a second)
    };
    const Case cases[] = {{2.0f, 14, 18}, {200.0f, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        RecordingPanel* panel = Panel();
        panel->FadeInPanel(c.speed);
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->steps, (std::vector<std::string>{"in-start"}));
        EXPECT_FALSE(panel->m_PanelCanvasGroup->interactable());
        EXPECT_FALSE(panel->m_PanelCanvasGroup->blocksRaycasts());
        EXPECT_EQ(panel->m_PanelAnimator->speed(), c.speed);
        EXPECT_FALSE(panel->m_PanelAnimator->GetBool("isHidden"));
        int frames = 0;
        float before = 0;  // the alpha when the frame that brought the finish began
        while (panel->steps.size() < 2 && frames < 100) {
            before = panel->m_PanelCanvasGroup->alpha();
            Step();
            ++frames;
        }
        // The watch runs with the routines, ahead of the animation phase:
        // it sees the full alpha the frame after the animation set it.
        EXPECT_EQ(before, 1.0f) << "no finish before the alpha is full";
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(panel->steps, (std::vector<std::string>{"in-start", "in-finish"}));
        EXPECT_TRUE(panel->m_IsReadyFade());
        EXPECT_TRUE(panel->m_PanelCanvasGroup->blocksRaycasts());

        panel->FadeOutPanel(c.speed);
        EXPECT_EQ(panel->steps.back(), "out-start");
        EXPECT_FALSE(panel->m_IsReadyFade()) << "no input while it fades out";
        EXPECT_TRUE(panel->m_PanelAnimator->GetBool("isHidden"));
        EXPECT_GT(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }), 0);
        EXPECT_EQ(panel->m_PanelCanvasGroup->alpha(), 0.0f);
        EXPECT_TRUE(panel->m_IsReadyFade()) << "a hidden panel counts as ready";
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(ArenaFadeFixture, IgnoredAndInterruptedRequests) {
    RecordingPanel* panel = Panel();
    panel->FadeOutPanel(2);
    EXPECT_TRUE(panel->steps.empty()) << "fading out a hidden panel does nothing";

    panel->FadeInPanel(2);
    Step(3);
    panel->FadeInPanel(2);
    EXPECT_EQ(panel->steps, (std::vector<std::string>{"in-start", "in-start"}))
        << "a shown panel only hears FadeInStart again";
    panel->FadeOutPanel(2);  // before the fade-in completed
    EXPECT_GT(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }), 0);
    EXPECT_EQ(panel->steps, (std::vector<std::string>{"in-start", "in-start", "out-start"}))
        << "an interrupted fade-in never finishes";
}

TEST_F(ArenaFadeFixture, APanelWithoutAnAlphaGroupWarnsAndIsNeverReady) {
    engine::LogCapture log;
    RecordingPanel* panel = Panel(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no alpha group"), 1);
    panel->FadeInPanel(2);
    Step(60);
    EXPECT_FALSE(panel->m_IsReadyFade());
    EXPECT_EQ(panel->steps, (std::vector<std::string>{"in-start"}));
}

}  // namespace
}  // namespace popups_test
