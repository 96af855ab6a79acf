// The test driver: finds, reads, clicks and taps through the raycaster and
// the module, refuses bad paths with one error, dumps the tree.

#include "ModuleFixture.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

// Builds a small menu on the module fixture's canvas and sends UIDriver calls at it by path.
// OpenButton shows a panel that starts hidden, and inside the panel a Blocker image covers the
// Behind button, so one tree offers reachable, covered and inactive targets. The listeners added
// in SetUp make clicks visible to the tests through the panel's active flag and `m_BehindClicks`.
// Tests that need the panel shown must open it themselves.
class UIDriverTest : public ModuleFixture {
protected:
    void SetUp() override {
        // Runs first, because the objects below are parented to `m_Canvas`.
        ModuleFixture::SetUp();
        m_Open = MakeImage("OpenButton", m_Canvas, {-300, 0}, {120, 40})->AddComponent<engine::Button>();
        m_Panel = MakeImage("Panel", m_Canvas, {200, 0}, {400, 400});
        m_Group = m_Panel->AddComponent<engine::CanvasGroup>();
        m_Behind = MakeImage("Behind", m_Panel, {0, -100}, {100, 40})->AddComponent<engine::Button>();
        // Same centre as Behind but 200 × 100 against 100 × 40, and a later sibling, so it lies in
        // front and covers the button entirely.
        MakeImage("Blocker", m_Panel, {0, -100}, {200, 100});
        auto* label = MakeRect("Title", m_Canvas, {0, 300}, {300, 40})->AddComponent<engine::UIText>();
        label->SetText("Menu");
        m_Panel->SetActive(false);
        m_Open->onClick().AddListener(engine::Delegate<void()>([this] { m_Panel->SetActive(true); }));
        m_Behind->onClick().AddListener(engine::Delegate<void()>([this] { ++m_BehindClicks; }));
    }
    engine::Button* m_Open = nullptr;
    engine::Button* m_Behind = nullptr;
    engine::GameObject* m_Panel = nullptr;
    engine::CanvasGroup* m_Group = nullptr;
    int m_BehindClicks = 0;
};

TEST_F(UIDriverTest, ClicksGoThroughTheRaycasterSoABlockerTakesThem) {
    const engine::UIPressResult open = engine::UIDriver::Click("/Canvas/OpenButton");
    ASSERT_TRUE(open.ok) << open.error;
    EXPECT_EQ(open.clickedPath, "/Canvas/OpenButton");
    // The button sits 300 left of the screen centre: 640 − 300 = 340.
    EXPECT_EQ(open.point, engine::Vector2(340, 360));
    EXPECT_TRUE(m_Panel->activeSelf());

    const engine::UIPressResult behind = engine::UIDriver::Click("/Canvas/Panel/Behind");
    // `ok` says the click was delivered, not that the named object received it; `hitPath` and
    // `clickedPath` tell that apart.
    ASSERT_TRUE(behind.ok);
    EXPECT_EQ(behind.hitPath, "/Canvas/Panel/Blocker");
    // Empty because neither Blocker nor the objects above it carry a click handler.
    EXPECT_EQ(behind.clickedPath, "");
    EXPECT_EQ(m_BehindClicks, 0);

    // InvokeClick skips the raycast.
    EXPECT_TRUE(engine::UIDriver::InvokeClick("/Canvas/Panel/Behind"));
    EXPECT_EQ(m_BehindClicks, 1);
    // A tap takes the same road.
    engine::Object::DestroyImmediate(engine::UIDriver::Find("/Canvas/Panel/Blocker"));
    // With the blocker destroyed the ray reaches Behind, so the count goes from 1 to 2.
    EXPECT_TRUE(engine::UIDriver::Tap("/Canvas/Panel/Behind").ok);
    EXPECT_EQ(m_BehindClicks, 2);
}

TEST_F(UIDriverTest, BadPathsGiveAnErrorLogOnceAndQueueNothing) {
    struct Case {
        const char* path;
        const char* fragment;
    };
    // Behind counts as inactive here because SetUp hid its parent panel, not because of its own
    // flag.
    const Case cases[] = {
        {"/Canvas/Nope", "no object at /Canvas/Nope"},
        {"/Canvas/Panel/Behind", "/Canvas/Panel/Behind is inactive"},
        {"/EventSystem", "is not a UI object"},
        {"/Canvas/Far", "lies off the screen"},
    };
    // Centred at screen x 640 + 2000 = 2640, well past the 1280 wide screen.
    MakeImage("Far", m_Canvas, {2000, 0}, {10, 10});
    for (const Case& c : cases) {
        // A new capture per case, so the count starts at zero. It is read before QueueTap runs,
        // whose own error is therefore not part of the one expected.
        engine::LogCapture log;
        const engine::UIPressResult click = engine::UIDriver::QueueClick(c.path);
        EXPECT_FALSE(click.ok) << c.path;
        EXPECT_NE(click.error.find(c.fragment), std::string::npos) << click.error;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.path;
        EXPECT_EQ(engine::InputDriver::pendingCount(), 0u) << c.path;
        EXPECT_FALSE(engine::UIDriver::QueueTap(c.path).ok);
        EXPECT_EQ(engine::InputDriver::pendingCount(), 0u) << c.path;
    }
}

// HitTest says whether a click would reach the object now, and presses nothing.
TEST_F(UIDriverTest, HitTestNamesWhatStopsAClickWithoutPressing) {
    // Fits inside the 120 × 40 button and takes the ray in its place, so the first case passes
    // only if a hit on a child counts as reaching the button.
    MakeImage("Label", m_Open->gameObject(), {0, 0}, {60, 20});
    struct Case {
        const char* path;
        bool panelActive;
        bool groupInteractable;
        bool clickable;
        const char* fragment;  // in the error when not clickable
    };
    // Blocker has no click handler, yet it is clickable once its group is interactable: the result
    // tells whether a click would arrive, not whether anything would respond.
    const Case cases[] = {
        {"/Canvas/OpenButton", false, true, true, ""},  // its label is hit, inside it
        {"/Canvas/Panel/Behind", false, true, false, "is inactive"},
        {"/Canvas/Panel/Behind", true, true, false, "is covered by /Canvas/Panel/Blocker"},
        {"/Canvas/Panel/Blocker", true, false, false, "is not interactable"},
        {"/Canvas/Panel/Blocker", true, true, true, ""},
        {"/Canvas/Nope", false, true, false, "no object at /Canvas/Nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.panelActive ? " panel shown" : " panel hidden"));
        // Both flags are set for each case, so no case depends on what the one before left.
        m_Panel->SetActive(c.panelActive);
        m_Group->SetInteractable(c.groupInteractable);
        engine::LogCapture log;
        const engine::UIPressResult r = engine::UIDriver::HitTest(c.path);
        EXPECT_EQ(r.ok, c.clickable) << r.error;
        if (!c.clickable) {
            EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        }
        // Unlike QueueClick, a refusal here is only returned: nothing is logged and no input is
        // queued.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(engine::InputDriver::pendingCount(), 0u);
    }
    EXPECT_EQ(engine::UIDriver::HitTest("/Canvas/OpenButton").hitPath, "/Canvas/OpenButton/Label");
    EXPECT_EQ(m_BehindClicks, 0);
}

TEST_F(UIDriverTest, ReadAndDumpShowEffectiveGroupValues) {
    m_Panel->SetActive(true);
    m_Group->SetAlpha(0.5f);
    m_Group->SetInteractable(false);
    const engine::UIReadout behind = engine::UIDriver::Read("/Canvas/Panel/Behind");
    EXPECT_TRUE(behind.found);
    EXPECT_TRUE(behind.active);
    // Behind sets no alpha of its own; the 0.5 and the lost interactability come from the panel's
    // group.
    EXPECT_FLOAT_EQ(behind.alpha, 0.5f);
    EXPECT_FALSE(behind.interactable);
    EXPECT_EQ(behind.image, std::string());
    // Centre at 640 + 200 = 840, less half the width of 100.
    EXPECT_EQ(behind.screenRect.x, 790);
    EXPECT_EQ(behind.screenRect.width, 100);
    EXPECT_EQ(engine::UIDriver::Read("/Canvas/Title").text, std::string("Menu"));
    EXPECT_FALSE(engine::UIDriver::Read("/Canvas/Missing").found);

    m_Panel->SetActive(false);
    EXPECT_FALSE(engine::UIDriver::Read("/Canvas/Panel").active) << "Find sees inactive objects";
    const std::vector<std::string> dump = engine::UIDriver::DumpTree();
    // The hidden panel and its children are left out of the dump, although Read still finds them
    // by path.
    EXPECT_EQ(dump, (Strings{"/Canvas alpha=1.00 interactable=true",
                             "/Canvas/OpenButton alpha=1.00 interactable=true",
                             "/Canvas/Title alpha=1.00 interactable=true text=\"Menu\""}));
}

}  // namespace
}  // namespace ui_test
