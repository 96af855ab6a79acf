// The walk runner over a small UI built in code: actions wait until their
// path is clickable, optional ones are skipped, conditions are waited for,
// and a step out of time ends the walk with code 5 and its line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIModule.h"

namespace {

// Where the last drag over it ended.
class DragPad : public engine::UIBehaviour,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    engine::Vector2 endedAt;
    bool ended = false;
    // The tests look only at where a drag ends, so beginning and moving leave no trace.
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData& d) override {
        endedAt = d.position;
        ended = true;
    }
};

// The application is held by pointer so that TearDown can destroy it and SetUp can build a new one
// within a single test. The raw pointers below refer to objects of the current application and are
// set again by each SetUp.
class UIScriptWalkTest : public ::testing::Test {
protected:
    // The order matters: the application and its UI module come first, then the resolution, then
    // the canvas that is sized from it. At 1280 by 720 the canvas centre is (640, 360), which the
    // drag tests count from.
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* system = engine::GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<engine::StandaloneInputModule>();
        m_Button = Image("Button", canvas, {-300, 0})->AddComponent<engine::Button>();
        m_Button->onClick().AddListener(engine::Delegate<void()>([this] { ++m_Clicks; }));
        m_Pad = Image("Pad", canvas, {0, 0})->AddComponent<DragPad>();
        m_Target = Image("Target", canvas, {300, 100});
        // It has the button's place and size and is created after it under the same parent, so it
        // lies on top and takes the pointer.
        m_Cover = Image("Cover", canvas, {-300, 0});  // over the button until hidden
    }
    void TearDown() override { m_App.reset(); }

    static engine::GameObject* Image(const char* name, engine::GameObject* parent, engine::Vector2 at) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        // The cast holds because the object was created with a RectTransform just above. Anchors
        // and pivot are all in the middle, so `at` is an offset from the canvas centre: {300, 100}
        // puts the target's centre at (940, 460).
        static_cast<engine::RectTransform*>(go->transform())
            ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {100, 50});
        go->AddComponent<engine::Image>();
        return go;
    }

    // Plays `json` to its end (at most `seconds`); the lines it printed.
    std::vector<std::string> Walk(const std::string& json, double seconds = 30) {
        const ScriptParse p = ParseScript(json);
        EXPECT_EQ(p.error, "");
        std::vector<std::string> lines;
        // The printer writes into a local vector by reference, so this walk may print only while
        // Walk is running.
        m_Runner = UIScript::StartWalk(p.steps, [&lines](const std::string& line) { lines.push_back(line); });
        // Time is counted in simulated frames. The loop ends when the walk does or when the limit
        // is reached, so a walk that never ends cannot hang the test.
        for (double t = 0; t < seconds && !m_Runner->WalkEnded(); t += 1.0 / 60.0) {
            // The cover goes away after half a second of simulated time. A walk limited to less
            // than that sees the button covered from start to end.
            if (t > 0.5 && m_Cover->activeSelf()) m_Cover->SetActive(false);
            engine::Application::StepFrame(1.0 / 60.0);
        }
        return lines;
    }

    std::unique_ptr<engine::Application> m_App;
    engine::Button* m_Button = nullptr;
    DragPad* m_Pad = nullptr;
    engine::GameObject* m_Target = nullptr;
    engine::GameObject* m_Cover = nullptr;
    UIScript* m_Runner = nullptr;
    int m_Clicks = 0;
};

// The first click has to wait about half a second for the cover to go. The next step has a timeout
// of 0, so the cover must already be inactive by then, which shows that the click did not go
// through early.
TEST_F(UIScriptWalkTest, AClickWaitsUntilItsPathIsUncoveredAndStepsRunInOrder) {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    const std::vector<std::string> lines = Walk(R"({"steps": [
        {"until": {"scene": ")" + scene + R"("}},
        {"click": "/Canvas/Button", "timeout": 2},
        {"until": {"inactive": "/Canvas/Cover"}, "timeout": 0},
        {"tap": "/Canvas/Button"},
        {"drag": "/Canvas/Pad", "delta": [100, 40]},
        {"until": {"clickable": "/Canvas/Target"}},
        {"click": "/Canvas/Nowhere", "optional": true, "timeout": 0.2},
        {"key": "A"},
        {"dump": "/Canvas/Pad"}
    ]})");
    EXPECT_EQ(m_Runner->WalkCode(), 0);
    // One from the click step and one from the tap step.
    EXPECT_EQ(m_Clicks, 2);
    ASSERT_TRUE(m_Pad->ended);
    const engine::Vector2 centre(640, 360);
    // The drag starts at the pad's centre and ends at (740, 400).
    EXPECT_EQ(m_Pad->endedAt, centre + engine::Vector2(100, 40));
    // A scene built in code has no name: no screen line.
    const std::vector<std::string> expected = {
        "script: step 6 skipped: no object at /Canvas/Nowhere",
        "ui: /Canvas/Pad alpha=1.00 interactable=true",
        "script: done",
    };
    // The whole list is compared, so steps that succeed without output must stay silent. Step
    // numbers count from zero: the skipped click is the seventh step and prints as 6.
    EXPECT_EQ(lines, expected);
}

TEST_F(UIScriptWalkTest, DragToAPathEndsOnItsCentre) {
    Walk(R"({"steps": [{"drag": "/Canvas/Pad", "to": "/Canvas/Target"}]})");
    EXPECT_EQ(m_Runner->WalkCode(), 0);
    ASSERT_TRUE(m_Pad->ended);
    // The target sits at an offset of (300, 100) from the screen centre (640, 360).
    EXPECT_EQ(m_Pad->endedAt, engine::Vector2(940, 460));
}

// The first wait takes 0.1 seconds and the failing step 0.2, so the walk is over at about 0.3.
// That is inside the limit of 0.45, which in turn is below the 0.5 at which the cover would be
// hidden. Since a wait comes first, the failing step is number 1.
TEST_F(UIScriptWalkTest, AStepOutOfTimeEndsTheWalkWithFiveAndSaysWhat) {
    struct Case {
        const char* step;
        const char* line;
    };
    const Case cases[] = {
        {R"({"click": "/Canvas/Button", "timeout": 0.2})", "script: step 1 timed out: /Canvas/Button is covered by /Canvas/Cover"},
        {R"({"click": "/Canvas/Missing", "timeout": 0.2})", "script: step 1 timed out: no object at /Canvas/Missing"},
        {R"({"until": {"line": "never"}, "timeout": 0.2})", "script: step 1 timed out: a line holding never"},
        {R"({"until": {"active": "/Canvas/Missing"}, "timeout": 0.2})", "script: step 1 timed out: active /Canvas/Missing"},
        {R"({"dump": "/Canvas/Missing", "timeout": 0.2})", "script: step 1 timed out: /Canvas/Missing is not active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case needs a fresh application and UI. The framework has already called SetUp for
        // the first one and will call TearDown after the last, so the pair runs in this order.
        TearDown();
        SetUp();
        const std::vector<std::string> lines =
            Walk(std::string(R"({"steps": [{"wait": 0.1}, )") + c.step + R"(, {"wait": 0}]})", 0.45);
        EXPECT_EQ(m_Runner->WalkCode(), 5);
        ASSERT_FALSE(lines.empty());
        // The timeout has to be the last line, so neither the wait behind it nor the closing
        // "done" may follow.
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_EQ(m_Clicks, 0);
    }
}

}  // namespace
