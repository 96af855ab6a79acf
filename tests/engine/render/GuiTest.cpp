// The legacy GUI pass: what GUI calls record, groups and the matrix, which
// button a press lands on, the layout call, order, misuse, and handlers
// that destroy, disable or quit from inside OnGui.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUI.h"
#include "engine/render/gui/GUIDriver.h"
#include "engine/render/gui/GUIRecorder.h"
#include "engine/render/gui/GUISkin.h"
#include "engine/render/gui/IGuiHandler.h"

using engine::Application;
using engine::GUI;
using engine::GUIDriver;
using engine::GUIRecorder;
using engine::Rect;
using engine::Vector2;
using Strings = std::vector<std::string>;

namespace {

// A GUI handler whose OnGui body is supplied by the test. It notes the current event before
// running that body, so a call is on record even when the body throws or tears something down.
class TestGui : public engine::Component, public engine::IGuiHandler {
public:
    std::function<void(TestGui&)> draw;  // what OnGui does
    std::vector<engine::GUIEventType> calls;  // the event of each OnGui call
    void OnGui() override {
        calls.push_back(GUI::eventType());
        if (draw) draw(*this);
    }
};

// The order is a template argument, so each value makes a class of its own with a fixed place in
// the pass. The tests use -5 and 5 to land before and after plain TestGui handlers.
template <int Order>
class OrderedGui : public TestGui {
public:
    int ClassOrder() const override { return Order; }
};

class GuiTest : public ::testing::Test {
protected:
    // Builds a handler and returns it ready for the next Step. With layout left true its body runs
    // twice in a frame without a press, once for Layout and once for Repaint, so tests that count
    // calls pass false.
    template <class T = TestGui>
    T* Make(const std::string& name, std::function<void(TestGui&)> draw, bool layout = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object stays inactive until the body and the layout flag are set, so the component
        // never becomes active half configured.
        go->SetActive(false);
        T* g = go->AddComponent<T>();
        g->draw = std::move(draw);
        g->SetUseGuiLayout(layout);
        go->SetActive(true);
        return g;
    }
    // Runs one frame, in which the GUI pass takes place. Recorded draws and the results of a press
    // are read after it.
    void Step() { Application::StepFrame(0.02); }

    Application app;
    engine::LogCapture log;
};

// A named OnGui body and the lines it should leave in the recorder.
struct DrawCase {
    const char* name;
    std::function<void(TestGui&)> draw;
    Strings expected;  // GUIRecorder::Describe() after one frame
};

const std::vector<DrawCase> kDraws = {
    {"EachKind",
     [](TestGui&) {
         GUI::Box(Rect(0, 0, 100, 50), "Score");
         GUI::Button(Rect(10, 60, 80, 20), "Play");
         // The third argument replaces the control's default style, so the record says small
         // instead of label.
         GUI::Label(Rect(10, 90, 80, 20), "v1", "small");
         GUI::DrawTexture(Rect(5, 5, 16, 16), nullptr);
     },
     {"Box rect=(0,0,100,50) style=box \"Score\"", "Button rect=(10,60,80,20) style=button \"Play\"",
      "Label rect=(10,90,80,20) style=small \"v1\"", "Texture rect=(5,5,16,16) texture=(none)"}},
    {"NestedGroupsOffsetAndClip",
     [](TestGui&) {
         GUI::BeginGroup(Rect(100, 100, 200, 100));
         GUI::Label(Rect(10, 10, 50, 20), "a");
         // The inner group starts at (100 + 150, 100 + 50) = (250, 150). The outer one ends at
         // (300, 200), so only 50 × 50 of its 100 × 100 is left as the clip for the button.
         GUI::BeginGroup(Rect(150, 50, 100, 100));
         GUI::Button(Rect(0, 0, 40, 40), "b");
         GUI::EndGroup();
         GUI::EndGroup();
         // Both groups are closed by now, so this rect is recorded unmoved and without a clip.
         GUI::Label(Rect(10, 10, 50, 20), "c");
     },
     {"Group rect=(100,100,200,100) \"\"", "Label rect=(110,110,50,20) clip=(100,100,200,100) style=label \"a\"",
      "Group rect=(250,150,100,100) clip=(100,100,200,100) \"\"",
      "Button rect=(250,150,40,40) clip=(250,150,50,50) style=button \"b\"",
      "Label rect=(10,10,50,20) style=label \"c\""}},
    {"MatrixScalesAndMovesAfterGroups",
     [](TestGui&) {
         // Group offsets are added first and the matrix is applied to the result: (10, 10) becomes
         // (2 × 10 + 5, 2 × 10 + 7) = (25, 27). The sizes and the clip double as well.
         GUI::SetMatrix(engine::Matrix4x4::TRS({5, 7, 0}, engine::Quaternion::identity, {2, 2, 1}));
         GUI::BeginGroup(Rect(10, 10, 100, 100));
         GUI::Box(Rect(0, 0, 10, 10), "m");
         GUI::EndGroup();
     },
     {"Group rect=(25,27,200,200) \"\"", "Box rect=(25,27,20,20) clip=(25,27,200,200) style=box \"m\""}},
    {"MatrixResetsForEachCall", [](TestGui& g) {
         // Set in the Layout call only. If it lasted into Repaint, the box would be recorded at
         // (3,3,3,3).
         if (GUI::eventType() == engine::GUIEventType::Layout) GUI::SetMatrix(engine::Matrix4x4::Scale({3, 3, 1}));
         (void)g;
         // This line runs in both calls of the frame but is expected once, since the Layout call
         // records nothing.
         GUI::Box(Rect(1, 1, 1, 1), "");
     },
     {"Box rect=(1,1,1,1) style=box \"\""}},
    {"ControlsShowTheirValuesHeldInRange",
     [](TestGui&) {
         GUI::Toggle(Rect(0, 0, 20, 20), true, "Loop");
         GUI::HorizontalSlider(Rect(0, 30, 100, 16), 5, 0, 10);
         // A value of 20 is held at the upper limit of 10. The NaN in the next row comes out as
         // the left end, 2, and -3 in the reversed range 10 to 0 is held at 0.
         GUI::HorizontalSlider(Rect(0, 50, 100, 16), 20, 0, 10);
         GUI::HorizontalSlider(Rect(0, 70, 100, 16), std::numeric_limits<float>::quiet_NaN(), 2, 10);
         GUI::HorizontalSlider(Rect(0, 90, 100, 16), -3, 10, 0, "thin");
         GUI::TextArea(Rect(0, 110, 200, 30), "Click Here", "demo");
     },
     {"Toggle rect=(0,0,20,20) style=toggle value=1 \"Loop\"",
      "HorizontalSlider rect=(0,30,100,16) style=horizontalslider value=5 \"\"",
      "HorizontalSlider rect=(0,50,100,16) style=horizontalslider value=10 \"\"",
      "HorizontalSlider rect=(0,70,100,16) style=horizontalslider value=2 \"\"",
      "HorizontalSlider rect=(0,90,100,16) style=thin value=0 \"\"",
      "TextArea rect=(0,110,200,30) style=demo \"Click Here\""}},
};

class GuiDraws : public GuiTest, public ::testing::WithParamInterface<DrawCase> {};

// The frame is run twice with the same expectation, so a recorder that added to the previous pass
// would show the lines doubled.
TEST_P(GuiDraws, RecordTheDrawingPass) {
    Make("Hud", GetParam().draw);
    Step();
    EXPECT_EQ(GUIRecorder::Describe(), GetParam().expected);
    Step();
    EXPECT_EQ(GUIRecorder::Describe(), GetParam().expected);  // each pass replaces the last
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Gui, GuiDraws, ::testing::ValuesIn(kDraws),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen of buttons; `pressed` names the ones that reported a press.
struct PressCase {
    const char* name;
    Vector2 point;
    Strings pressed;
};

// On screen A covers x 10 to 60 and y 10 to 20, B 50 to 90 and 10 to 30, the visible part of C 200
// to 220 and 100 to 120, and D 400 to 440 and 20 to 40. So (55, 15) is on both A and B and goes to
// A, while (60, 20) is on A's far edges and goes to B.
const std::vector<PressCase> kPresses = {
    {"InsideOne", {15, 15}, {"A"}},
    {"OverlapGoesToTheFirstDrawn", {55, 15}, {"A"}},
    {"OnlyTheSecond", {75, 15}, {"B"}},
    {"Miss", {500, 500}, {}},
    {"ClippedPartOfAGroupedButton", {230, 115}, {}},
    {"VisiblePartOfAGroupedButton", {205, 115}, {"C"}},
    {"ScaledButton", {430, 30}, {"D"}},
    {"MaxEdgeIsOutside", {60, 20}, {"B"}},
};

class GuiPresses : public GuiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(GuiPresses, LandOnTheFirstButtonUnderThePoint) {
    Strings pressed;
    // The body runs for each event of the frame, but a button returns true only for the press that
    // lands on it, so a name is added once.
    Make("Menu", [&pressed](TestGui&) {
        if (GUI::Button(Rect(10, 10, 50, 10), "A")) pressed.push_back("A");
        if (GUI::Button(Rect(50, 10, 40, 20), "B")) pressed.push_back("B");
        GUI::BeginGroup(Rect(200, 100, 20, 20));
        // The button is 50 × 50 but its group shows 20 × 20 of it. A press at (230, 115) is inside
        // the button and outside the clip, so it counts as a miss.
        if (GUI::Button(Rect(0, 0, 50, 50), "C")) pressed.push_back("C");
        GUI::EndGroup();
        // Set after A, B and C, so it scales D alone: (200, 10, 20, 10) is drawn and pressed at
        // (400, 20, 40, 20).
        GUI::SetMatrix(engine::Matrix4x4::Scale({2, 2, 1}));
        if (GUI::Button(Rect(200, 10, 20, 10), "D")) pressed.push_back("D");
    });
    Step();
    // Press only queues the point, and its result says that the point was accepted, not that a
    // button was hit. The body runs in the next Step.
    ASSERT_TRUE(GUIDriver::Press(GetParam().point));
    EXPECT_TRUE(pressed.empty());  // lands in the next pass
    Step();
    EXPECT_EQ(pressed, GetParam().pressed);
    pressed.clear();
    Step();
    EXPECT_TRUE(pressed.empty());  // once
}

INSTANTIATE_TEST_SUITE_P(Gui, GuiPresses, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

using GuiPass = GuiTest;

// Toggles and sliders take a press like buttons (the first control under
// it); a toggle flips, a slider jumps to the value under the press's x, a
// reversed range counting from its left end.
TEST_F(GuiTest, TogglesAndSlidersTakeAPressOfTheirOwn) {
    // The controls take the current value and return the new one, so these locals are what carries
    // the state from call to call.
    bool loop = false;
    float speed = 1, reversed = 0;
    Make("Viewer", [&](TestGui&) {
        loop = GUI::Toggle(Rect(0, 0, 20, 20), loop, "Loop");
        speed = GUI::HorizontalSlider(Rect(100, 0, 200, 16), speed, 0, 4);
        reversed = GUI::HorizontalSlider(Rect(100, 50, 100, 16), reversed, 10, 0);
    });
    // The state expected after each press. The rows build on one another, so their order matters.
    struct Row {
        Vector2 point;
        bool loop;
        float speed, reversed;
    };
    // The first slider spans x 100 to 300, so 200 is halfway and gives 2 of 4. On the reversed
    // one, 125 is a quarter of the way from 10 to 0, which is 7.5. A press at x 99 is just left of
    // the slider and changes nothing.
    const Row rows[] = {{{5, 5}, true, 1, 0},  {{200, 8}, true, 2, 0}, {{250, 8}, true, 3, 0},
                        {{5, 5}, false, 3, 0}, {{125, 55}, false, 3, 7.5f}, {{99, 8}, false, 3, 7.5f}};
    Step();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(GUIDriver::Press(rows[i].point));
        Step();
        EXPECT_FLOAT_EQ(speed, rows[i].speed);
        EXPECT_EQ(loop, rows[i].loop);
        EXPECT_FLOAT_EQ(reversed, rows[i].reversed);
    }
}

TEST_F(GuiTest, ASkinNamesTheStylesAndRefusesAnEmptyOne) {
    auto assets = engine::AssetStore::BuildDocument(
        R"({"assets": [{"type": "GUISkin", "name": "Demo", "fields": {"m_TextArea": "demoarea"}}]})", "Skins/Demo.json",
        "Skins/Demo");
    ASSERT_EQ(assets.size(), 1u);
    // The skin still belongs to assets, which must stay alive through the Step below because the
    // handler reads the style name from it.
    auto* skin = dynamic_cast<engine::GUISkin*>(assets[0].get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->m_TextArea, "demoarea");
    // A field the document leaves out keeps its default, so a skin may name just the styles it
    // changes.
    EXPECT_EQ(skin->m_Button, "button");
    Make("Demo", [&](TestGui&) { GUI::TextArea(Rect(0, 0, 10, 10), "x", skin->m_TextArea); });
    Step();
    ASSERT_EQ(GUIRecorder::draws().size(), 1u);
    EXPECT_EQ(GUIRecorder::draws()[0].style, "demoarea");
    try {
        engine::AssetStore::BuildDocument(R"({"assets": [{"type": "GUISkin", "name": "Bad", "fields": {"m_Toggle": ""}}]})",
                                          "Skins/Bad.json", "Skins/Bad");
        ADD_FAILURE() << "an empty style name loaded";
    } catch (const engine::ContentError& e) {
        // The message has to name the refused field, so that the faulty entry can be found in the
        // document.
        EXPECT_NE(std::string(e.what()).find("m_Toggle"), std::string::npos) << e.what();
    }
}
using Ev = engine::GUIEventType;

TEST_F(GuiPass, LayoutCallOnlyForHandlersThatAskPressPassOnlyWithAPress) {
    // A null function leaves draw empty, so the handlers only collect the events they were called
    // with.
    TestGui* layout = Make("Layout", nullptr, true);
    TestGui* plain = Make("Plain", nullptr, false);
    Step();
    EXPECT_EQ(layout->calls, (std::vector<Ev>{Ev::Layout, Ev::Repaint}));
    EXPECT_EQ(plain->calls, (std::vector<Ev>{Ev::Repaint}));
    // Two presses are queued before one frame. The pass takes a single one, which leaves one
    // pending for the frame after.
    GUIDriver::Press({1, 1});
    GUIDriver::Press({2, 2});
    layout->calls.clear();
    plain->calls.clear();
    Step();
    // The press call comes between Layout and Repaint, so what a press changes is already there
    // when the frame is drawn.
    EXPECT_EQ(layout->calls, (std::vector<Ev>{Ev::Layout, Ev::Press, Ev::Repaint}));
    EXPECT_EQ(plain->calls, (std::vector<Ev>{Ev::Press, Ev::Repaint}));
    EXPECT_EQ(GUIDriver::pendingCount(), 1u);  // one press a frame
}

TEST_F(GuiPass, HandlersRunInClassThenCreationOrderAndOnlyWhenEnabled) {
    std::string order;
    // Made first but run last, because its class order of 5 outranks creation order. Layout is off
    // here, so each handler adds one letter per frame.
    Make<OrderedGui<5>>("Late", [&](TestGui&) { order += "L"; }, false);
    Make("First", [&](TestGui&) { order += "1"; }, false);
    TestGui* off = Make("Off", [&](TestGui&) { order += "X"; }, false);
    Make<OrderedGui<-5>>("Early", [&](TestGui&) { order += "E"; }, false);
    Make("Second", [&](TestGui&) { order += "2"; }, false);
    off->SetEnabled(false);
    engine::GameObject* inactive = Make("Inactive", [&](TestGui&) { order += "I"; }, false)->gameObject();
    inactive->SetActive(false);
    Step();
    // Early comes first by class order, then the two plain handlers in creation order, then Late.
    // Off and Inactive leave no letter.
    EXPECT_EQ(order, "E12L");
}

TEST_F(GuiPass, CallsOutsideOnGuiLogOnceAndDoNothing) {
    Make("Hud", [](TestGui&) { GUI::Label(Rect(0, 0, 1, 1), "in"); });
    // This box, the button and the EndGroup below are all outside a pass, yet they share a single
    // log entry.
    GUI::Box(Rect(0, 0, 1, 1), "out");
    EXPECT_FALSE(GUI::Button(Rect(0, 0, 1, 1), "out"));
    GUI::EndGroup();
    Step();
    EXPECT_EQ(GUIRecorder::Describe(), (Strings{"Label rect=(0,0,1,1) style=label \"in\""}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("only for OnGui"));
}

TEST_F(GuiPass, OpenGroupsAreClosedAfterTheCallAndAThrowEndsOnlyThatCall) {
    // Layout is off for these three handlers. With it on, each body would run twice in the frame
    // and the log counts of 1 below would not hold.
    Make("Leaky", [](TestGui&) {
        GUI::BeginGroup(Rect(100, 100, 10, 10));
        GUI::EndGroup();
        GUI::EndGroup();  // one too many
        // Left open on purpose. The pass closes it when the handler returns, so the handlers that
        // follow are neither offset nor clipped by it.
        GUI::BeginGroup(Rect(100, 100, 10, 10));
    }, false);
    Make("Thrower", [](TestGui&) {
        GUI::Box(Rect(0, 0, 1, 1), "before");
        // What was recorded before the throw stays in the list, and the exception is logged
        // instead of stopping the pass, so Next still runs.
        throw std::runtime_error("broken hud");
    }, false);
    Make("Next", [](TestGui&) { GUI::Label(Rect(1, 2, 3, 4), "next"); }, false);
    Step();
    const Strings lines = GUIRecorder::Describe();
    // Two groups, the box and the label. The surplus EndGroup leaves no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Group rect=(100,100,10,10) \"\"");
    EXPECT_EQ(lines[2], "Box rect=(0,0,1,1) style=box \"before\"");
    EXPECT_EQ(lines[3], "Label rect=(1,2,3,4) style=label \"next\"");  // not offset by the open group
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "EndGroup without a BeginGroup"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "left 1 group(s) open"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken hud"), 1);
}

TEST_F(GuiPass, AScreenPointPressCountsYFromTheBottom) {
    ASSERT_TRUE(engine::Screen::SetResolution(800, 600));
    std::string pressed;
    Make("Menu", [&pressed](TestGui&) {
        if (GUI::Button(Rect(0, 0, 100, 50), "Top")) pressed += "Top";
        if (GUI::Button(Rect(0, 550, 100, 50), "Bottom")) pressed += "Bottom";
    });
    // Screen points count from the bottom and GUI rects from the top: 600 - 590 = 10 falls in Top,
    // and 600 - 10 = 590 falls in Bottom, which covers 550 to 600.
    GUIDriver::PressAtScreenPoint({10, 590});  // near the top of the screen
    Step();
    GUIDriver::PressAtScreenPoint({10, 10});   // near the bottom
    Step();
    EXPECT_EQ(pressed, "TopBottom");
}

TEST_F(GuiPass, APressAtANaNPointIsRefused) {
    // A NaN coordinate can lie in no rect, so the point is turned away before it is queued and
    // leaves one error in the log.
    EXPECT_FALSE(GUIDriver::Press({std::numeric_limits<float>::quiet_NaN(), 0}));
    EXPECT_EQ(GUIDriver::pendingCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Tearing down from inside OnGui (run under ASan): the pass skips what is
// gone or disabled and never touches freed memory.
enum class Teardown { DestroySelf, DestroyObjectNow, DestroyNextNow, DisableNext, DeactivateNext, Quit };

class GuiTeardown : public GuiTest, public ::testing::WithParamInterface<Teardown> {};

TEST_P(GuiTeardown, FromInsideOnGui) {
    std::string order;
    // Filled in after Actor is made, so Actor runs first and can act on a handler whose turn in
    // the same pass is still to come.
    TestGui* next = nullptr;
    bool done = false;  // the teardown happens once, in the first layout call
    Make("Actor", [&](TestGui& self) {
        order += "A";
        if (GUI::eventType() != Ev::Layout || done) return;
        // Set before the switch, because some cases destroy the component that holds this
        // function. Nothing captured is read after the switch.
        done = true;
        switch (GetParam()) {
            // Destroying only the component with Destroy must silence it as fast as destroying its
            // object at once: both cases expect the same string below.
            case Teardown::DestroySelf: engine::Object::Destroy(&self); break;
            case Teardown::DestroyObjectNow: engine::Object::DestroyImmediate(self.gameObject()); break;
            case Teardown::DestroyNextNow: engine::Object::DestroyImmediate(next->gameObject()); break;
            case Teardown::DisableNext: next->SetEnabled(false); break;
            case Teardown::DeactivateNext: next->gameObject()->SetActive(false); break;
            case Teardown::Quit: Application::Quit(); break;
        }
    });
    next = Make("Next", [&](TestGui&) { order += "N"; });
    // Each event goes to both handlers before the next event starts, so an undisturbed frame adds
    // ANAN: Layout for A and N, then Repaint for both.
    Step();
    Step();
    switch (GetParam()) {
        case Teardown::DestroySelf:
        // After Actor's one call, Next still gets its Layout and Repaint in both frames, which
        // makes four Ns.
        case Teardown::DestroyObjectNow: EXPECT_EQ(order, "ANNNN"); break;  // Actor's first layout call only
        case Teardown::DestroyNextNow:
        case Teardown::DisableNext:
        // Next is gone before its first turn, so only Actor's two calls in each of the two frames
        // remain.
        case Teardown::DeactivateNext: EXPECT_EQ(order, "AAAA"); break;
        case Teardown::Quit:
            // A quit asked inside the frame lands at its end: the pass finishes, no frame follows.
            EXPECT_EQ(order, "ANAN");
            EXPECT_TRUE(Application::hasQuit());
            break;
    }
    // Teardown from inside a handler is allowed use, so the pass must skip the missing handlers
    // without logging an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Gui, GuiTeardown,
                         ::testing::Values(Teardown::DestroySelf, Teardown::DestroyObjectNow, Teardown::DestroyNextNow,
                                           Teardown::DisableNext, Teardown::DeactivateNext, Teardown::Quit));

}  // namespace
