// Screen fades through the real animator and the sample "isHidden" graph,
// the transition manager's hand-over to the screen switcher, and the
// scene-start cover of ForceInitController.

#include <memory>

#include "PopupFixture.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "ui/popups/ForceInitController.h"
#include "ui/popups/TransitionController.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/base/UIPopupFadePanel.h"
#include "ui/popups/UITransitionManager.h"

// Counts the two messages a screen sends its direct children.
class FadeListener : public engine::Component {
    BD_REFLECT_OBJECT(FadeListener)
public:
    int starts = 0;
    int finishes = 0;
    void FadeOutStart() { ++starts; }
    void FadeInFinish() { ++finishes; }
};
BD_REGISTER_TYPE(FadeListener)
void FadeListener::Reflect(engine::TypeBuilder<FadeListener>& type) {
    type.Base<engine::Component>()
        .Method("FadeOutStart", &FadeListener::FadeOutStart)
        .Method("FadeInFinish", &FadeListener::FadeInFinish);
}

class TestController : public TransitionController {};

namespace popups_test {
namespace {

// The alpha group as screens are authored: hidden, not interactable.
void Hidden(engine::CanvasGroup* g) {
    g->SetAlpha(0);
    g->SetInteractable(false);
    g->SetBlocksRaycasts(false);
}

class FadeFixture : public PopupFixture {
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

    // A screen as the menu scenes author it: alpha group and the sample fade
    // animator on its root, a listening child. Screens start active and hide
    // themselves before their first frame; unless `active`, this runs the
    // frames until that is done and clears the listener's counts.
    UIFadePanel* Screen(const std::string& name, bool active = true, bool withAnimator = true) {
        engine::GameObject* go = Rect(name);
        go->SetActive(false);
        Hidden(go->AddComponent<engine::CanvasGroup>());
        if (withAnimator) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->SetController(engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
        }
        auto* panel = go->AddComponent<UIFadePanel>();
        m_Listener = Rect("Part", go)->AddComponent<FadeListener>();
        go->SetActive(true);
        if (!active) {
            for (int i = 0; i < 60 && go->activeSelf(); ++i) Step();
            EXPECT_FALSE(go->activeSelf());
            m_Listener->starts = m_Listener->finishes = 0;
        }
        return panel;
    }
    // Frames until `done` holds (at most `limit`; -1 when it never does).
    template <class F>
    static int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Step();
        }
        return -1;
    }

    std::unique_ptr<engine::ContentLoader> m_Loader;
    FadeListener* m_Listener = nullptr;
};

TEST_F(FadeFixture, AScreenThatStartsActiveHidesItselfBeforeItsFirstFrame) {
    UIFadePanel* panel = Screen("StagePanel");
    ASSERT_NE(engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"), nullptr);
    EXPECT_GT(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }, 10), 0);
    EXPECT_EQ(m_Listener->starts, 1);
    EXPECT_EQ(m_Listener->finishes, 0);
}

TEST_F(FadeFixture, FadeInReportsItsFinishOnlyOnceCompleteAtEitherSpeed) {
    struct Case {
        float speed;
        int minFrames, maxFrames;  // frames from FadeInPanel to ready (0.5 s clip / speed at 60 frames a second)
    };
    const Case cases[] = {{2.0f, 14, 17}, {200.0f, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        UIFadePanel* panel = Screen("StagePanel", false);
        panel->FadeInPanel(c.speed);
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_FALSE(panel->m_IsReadyFade());
        int frames = 0;
        while (!panel->m_IsReadyFade() && frames < 100) {
            EXPECT_EQ(m_Listener->finishes, 0) << "not before the fade-in completed";
            Step();
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        // The watch runs with the routines, before the animation phase that
        // completed the fade: it reports in the next frame.
        EXPECT_EQ(m_Listener->finishes, 0);
        Step();
        EXPECT_EQ(m_Listener->finishes, 1);
        EXPECT_NEAR(panel->m_PanelCanvasGroup->alpha(), 1.0f, 1e-4f);
        Step(5);
        EXPECT_EQ(m_Listener->finishes, 1) << "sent once";

        panel->FadeOutPanel(c.speed);
        EXPECT_EQ(m_Listener->starts, 1);
        // The hiding animation turns input off while the screen is still shown.
        EXPECT_GT(FramesUntil([&] { return !panel->m_IsReadyFade(); }, 60), 0);
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_GT(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }), 0);
        EXPECT_EQ(panel->m_PanelCanvasGroup->alpha(), 0.0f);
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(FadeFixture, InterruptedAndIgnoredFades) {
    // A fade-out right after a fade-in: the start is sent, the finish never.
    UIFadePanel* panel = Screen("StagePanel", false);
    panel->FadeInPanel(2);
    Step(3);
    panel->FadeOutPanel(2);
    EXPECT_EQ(m_Listener->starts, 1);
    // A fade-in asked while it is still fading out is ignored.
    panel->FadeInPanel(2);
    EXPECT_GT(FramesUntil([&] { return !panel->gameObject()->activeSelf(); }), 0);
    EXPECT_EQ(m_Listener->finishes, 0);
    // A fade-out of a hidden screen does nothing.
    panel->FadeOutPanel(2);
    EXPECT_EQ(m_Listener->starts, 1);

    // A screen whose alpha is already 0 hides within the call.
    UIFadePanel* bare = Screen("Bare", false);
    bare->FadeInPanel(2);
    bare->m_PanelCanvasGroup->SetAlpha(0);  // not yet animated this frame
    bare->FadeOutPanel(2);
    EXPECT_FALSE(bare->gameObject()->activeSelf());
}

TEST_F(FadeFixture, AScreenWithoutAnAnimatorWarnsAndIsNeverReady) {
    engine::LogCapture log;
    UIFadePanel* panel = Screen("Broken", false, false);
    panel->FadeInPanel(2);
    Step(60);
    EXPECT_FALSE(panel->m_IsReadyFade());
    EXPECT_EQ(m_Listener->finishes, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no animator"), 1);
}

TEST_F(FadeFixture, ThePopupTwinFadesWithoutMessagesOrAStartOfItsOwn) {
    engine::GameObject* go = Rect("Content");
    go->SetActive(false);
    Hidden(go->AddComponent<engine::CanvasGroup>());
    go->AddComponent<engine::Animator>()->SetController(
        engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
    auto* fade = go->AddComponent<UIPopupFadePanel>();
    auto* listener = Rect("Part", go)->AddComponent<FadeListener>();
    fade->FadeInPanel(2);
    EXPECT_GT(FramesUntil([&] { return fade->m_IsReadyFade(); }), 0);
    fade->FadeOutPanel(2);
    EXPECT_GT(FramesUntil([&] { return !go->activeSelf(); }), 0);
    EXPECT_EQ(listener->starts + listener->finishes, 0);
}

// A switcher that records what it was asked to show.
class RecordingSwitcher : public UIMiddlePanelBase {
public:
    std::vector<UIFadePanel*> shown;
    void ShowPanelWithCleanStack(UIFadePanel* panel) override { shown.push_back(panel); }
};

TEST_F(FadeFixture, TheTransitionParameterOpensTheNamedScreenOnceTheSwitcherIsReady) {
    struct Case {
        const char* name;
        const char* target;   // m_FadePanelName
        int shownIndex;       // screen of the list shown, -1 none
        bool controllerGets;  // the screen's first controller receives the parameter
    };
    const Case cases[] = {
        {"exact", "StagePanel", 0, true},
        {"ignoring case", "stagepanel", 0, true},
        {"first of two of a name", "ShopPanel", 1, false},
        {"unknown", "NoSuchPanel", -1, false},
    };
    engine::GameObject* root = Rect("Menu");
    auto* switcher = Rect("Middle", root)->AddComponent<RecordingSwitcher>();
    UIFadePanel* screens[] = {Screen("StagePanel", false), Screen("ShopPanel", false), Screen("ShopPanel", false)};
    // The stage screen's controller sits on an inactive child; the first of
    // two in hierarchy order receives the parameter.
    engine::GameObject* holder = Rect("Holder", screens[0]->gameObject());
    holder->SetActive(false);
    auto* first = holder->AddComponent<TestController>();
    auto* second = Rect("Second", screens[0]->gameObject())->AddComponent<TestController>();

    engine::GameObject* mgrGo = Rect("Transitions");
    mgrGo->SetActive(false);
    auto* manager = mgrGo->AddComponent<UITransitionManager>();
    manager->m_MiddlePanel = engine::Ref<UIMiddlePanelBase>(switcher);
    for (UIFadePanel* s : screens) manager->m_FadePanelList.emplace_back(s);
    mgrGo->SetActive(true);
    ASSERT_EQ(UITransitionManager::Instance(), manager);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switcher->shown.clear();
        first->m_TransitionParam = nullptr;
        auto param = std::make_shared<TransitionParamString>();
        param->m_FadePanelName = c.target;
        param->m_Param = "Normal";
        UITransitionManager::m_TransitionParam = param;
        switcher->m_ReadyEvent.Invoke();
        EXPECT_EQ(*UITransitionManager::m_TransitionParam, nullptr) << "consumed whatever it named";
        if (c.shownIndex < 0) {
            EXPECT_TRUE(switcher->shown.empty());
        } else {
            ASSERT_EQ(switcher->shown.size(), 1u);
            EXPECT_EQ(switcher->shown[0], screens[c.shownIndex]);
        }
        EXPECT_EQ(first->m_TransitionParam == param, c.controllerGets);
        EXPECT_EQ(second->m_TransitionParam, nullptr);
    }
    // Without a pending parameter the ready event does nothing; a disabled
    // manager no longer listens.
    switcher->shown.clear();
    switcher->m_ReadyEvent.Invoke();
    manager->SetEnabled(false);
    UITransitionManager::m_TransitionParam = std::make_shared<TransitionParamString>();
    (*UITransitionManager::m_TransitionParam)->m_FadePanelName = "StagePanel";
    switcher->m_ReadyEvent.Invoke();
    EXPECT_TRUE(switcher->shown.empty());
    EXPECT_NE(*UITransitionManager::m_TransitionParam, nullptr);
}

TEST_F(FadeFixture, ForceInitForcesPanelsThroughCreationAndFadesTheCoverAway) {
    // Without panels and cover: gone in its first frame.
    const engine::Ref<ForceInitController> bare(Rect("Init")->AddComponent<ForceInitController>());
    Step(2);
    EXPECT_FALSE(bare);

    engine::GameObject* panel = Rect("Panel");
    panel->SetActive(false);
    auto* listener = panel->AddComponent<FadeListener>();  // any component: created on activation
    engine::GameObject* cover = Rect("Cover");
    cover->SetActive(false);
    auto* image = cover->AddComponent<engine::Image>();
    engine::GameObject* go = Rect("Init2");
    go->SetActive(false);
    auto* init = go->AddComponent<ForceInitController>();
    init->initPanelArray.emplace_back(panel);
    init->m_FadeOutImage = engine::Ref<engine::Image>(image);
    go->SetActive(true);
    EXPECT_TRUE(panel->activeSelf()) << "activated at creation";
    EXPECT_TRUE(listener->isActiveAndEnabled());
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(image->color(), engine::Color::black);
    Step();
    EXPECT_FALSE(panel->activeSelf()) << "deactivated in the first frame";
    const engine::Ref<engine::GameObject> coverRef(cover);
    Step(25);  // within the half second
    EXPECT_EQ(image->color().a, 1.0f);
    Step(20);
    EXPECT_LT(image->color().a, 1.0f);
    Step(70);
    EXPECT_FALSE(coverRef) << "the cover goes once faded";
}

}  // namespace
}  // namespace popups_test
