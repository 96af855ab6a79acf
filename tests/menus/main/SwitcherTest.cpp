// The main menu's screen switcher over the authored scene: back-stack walks,
// a switch asked mid-fade, the bars and title per screen, and the first
// screen after preparation with and without a pending transition.

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/app/Log.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/popups/UITransitionManager.h"

namespace menus_test {
namespace {

class SwitcherTest : public MainMenuFixture {
protected:
    // Runs until the shown screen is ready.
    void Settle() { ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0); }
};

// One step of a walk: "+X" shows X (toStack), "=X" shows X with a clean
// stack, "<" goes back; then the screen expected shown and the stack depth.
struct WalkStep {
    std::string op;
    std::string shown;
    size_t depth;
};

TEST_F(SwitcherTest, BackStackWalks) {
    const std::vector<std::vector<WalkStep>> walks = {
        // index -> A -> B, back, back, and a third back stays on the index.
        {{"+StagePanel", "StagePanel", 1}, {"+ShopPanel", "ShopPanel", 2}, {"<", "StagePanel", 1},
         {"<", "IndexPanel", 0}, {"<", "IndexPanel", 0}},
        // A clean-stack switch from any depth, then back: the index screen.
        {{"+StagePanel", "StagePanel", 1}, {"+ShopPanel", "ShopPanel", 2}, {"=LadderPanel", "LadderPanel", 0},
         {"<", "IndexPanel", 0}},
        // Showing the index screen with toStack empties the stack.
        {{"+StagePanel", "StagePanel", 1}, {"+ShopPanel", "ShopPanel", 2}, {"+DrawEggPanel", "DrawEggPanel", 3},
         {"+IndexPanel", "IndexPanel", 0}, {"<", "IndexPanel", 0}},
    };
    for (size_t w = 0; w < walks.size(); ++w) {
        SCOPED_TRACE("walk " + std::to_string(w));
        TearDown();
        SetUp();
        LoadMenuReady();
        ASSERT_EQ(NameOf(m_Middle->ShowingPanel()), "IndexPanel");
        for (const WalkStep& s : walks[w]) {
            SCOPED_TRACE(s.op);
            if (s.op[0] == '+') m_Middle->ShowPanel(Screen(s.op.substr(1)));
            if (s.op[0] == '=') m_Middle->ShowPanelWithCleanStack(Screen(s.op.substr(1)));
            if (s.op[0] == '<') m_Middle->BackToLastPanel();
            Settle();
            EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), s.shown);
            EXPECT_EQ(m_Middle->m_MenuStack.size(), s.depth);
            // Only the shown screen stays active once the fades are over.
            Step(60);
            for (UIFadePanel* p : m_Middle->gameObject()->GetComponentsInChildren<UIFadePanel>(true))
                EXPECT_EQ(p->gameObject()->activeSelf(), p == m_Middle->ShowingPanel()) << NameOf(p);
        }
    }
}

TEST_F(SwitcherTest, ASecondSwitchDuringAFadeInIsDropped) {
    LoadMenuReady();
    m_Middle->ShowPanel(Screen("StagePanel"));
    Step();
    m_Middle->ShowPanel(Screen("ShopPanel"));  // StagePanel still fades in
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "StagePanel");
    Settle();
    Step(60);
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "StagePanel");
    EXPECT_FALSE(Screen("ShopPanel")->gameObject()->activeSelf());
    ASSERT_EQ(m_Middle->m_MenuStack.size(), 1u);
    EXPECT_EQ(NameOf(m_Middle->m_MenuStack.back().Get()), "IndexPanel");
    // Once ready, the next switch is taken.
    m_Middle->ShowPanel(Screen("ShopPanel"));
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "ShopPanel");
}

TEST_F(SwitcherTest, BarsAndTitlePerScreen) {
    struct Row {
        std::string screen;
        bool bar;           // the bottom bar is asked to show
        std::string title;  // "" for no title bar
    };
    const std::vector<Row> rows = {
        {"StagePanel", false, "关卡"},      {"IndexPanel", true, ""},
        {"ShopPanel", false, "商店"},       {"LadderPanel", false, "天梯"},
        {"BossChallengePanel", false, "首领挑战"},
    };
    LoadMenuReady();
    engine::GameObject* titleBar = m_Middle->m_TitleBar.Get();
    engine::UIText* titleText = m_Middle->m_TitleText.Get();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        m_Middle->ShowPanelWithCleanStack(Screen(r.screen));
        Settle();
        Step(60);  // the last screen's fade-out ends
        EXPECT_EQ(m_Bot->m_ShowingPanel, r.bar);
        EXPECT_EQ(m_Bot->m_PanelAnimator->GetBool("isHidden"), r.bar);
        EXPECT_EQ(m_Bot->m_SwitchButton->activeSelf(), !r.bar);
        ASSERT_NE(titleBar, nullptr);
        EXPECT_EQ(titleBar->activeSelf(), !r.title.empty());
        if (!r.title.empty()) EXPECT_EQ(titleText->text(), r.title);
    }
}

TEST_F(SwitcherTest, APendingTransitionOpensItsScreenUnlessATutorialRuns) {
    struct Row {
        std::string name;    // the parameter's screen name
        bool tutorial;       // a scripted tutorial runs
        std::string shown;   // the screen after preparation
        bool warned;         // a warning names the screen
    };
    const std::vector<Row> rows = {
        {"stagepanel", false, "StagePanel", false},  // names match ignoring case
        {"StagePanel", true, "IndexPanel", false},
        {"NoSuchPanel", false, "none", true},        // no screen is shown
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name + (r.tutorial ? " in tutorial mode" : ""));
        TearDown();
        SetUp();
        auto param = std::make_shared<TransitionParam>();
        param->m_FadePanelName = r.name;
        UITransitionManager::m_TransitionParam = param;
        UITutorSystem::InTutorMode = r.tutorial;
        engine::LogCapture log;
        LoadMenu();
        FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }, 240);
        Step(30);
        EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), r.shown);
        EXPECT_TRUE(m_Middle->m_MenuStack.empty());
        EXPECT_FALSE(*UITransitionManager::m_TransitionParam);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"" + r.name + "\""), r.warned ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(SwitcherTest, MissingRequiredContentIsOneErrorEachAndTheRestRuns) {
    engine::LogCapture log;
    LoadMenu([&] {
        m_Middle->m_BotBarPanel = engine::Ref<UIMainMenuBotBar>();
        m_Middle->m_IndexPanel = engine::Ref<UIFadePanel>();
        engine::Object::DestroyImmediate(m_Bot->gameObject()->GetComponent<engine::Animator>());
    });
    Step(200);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/2DCanvas/MiddlePanel has no m_BotBarPanel"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/2DCanvas/MiddlePanel has no m_IndexPanel"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/2DCanvas/BotBar has no animator"), 1);
    // No index screen: nothing is shown, but the menu runs on and a screen
    // can still be opened.
    EXPECT_EQ(m_Middle->ShowingPanel(), nullptr);
    EXPECT_TRUE(m_Scene->IsReady());
    EXPECT_FALSE(m_Bot->m_IsShowing());
    m_Middle->ShowPanel(Screen("StagePanel"));
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "StagePanel");
    m_Middle->BackToLastPanel();  // no index screen to go back to
    Step(60);
    EXPECT_EQ(m_Middle->ShowingPanel(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

}  // namespace
}  // namespace menus_test
