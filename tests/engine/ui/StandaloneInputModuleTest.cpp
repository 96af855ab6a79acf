// The standalone module through real input: clicks, drags, drops, releases
// outside, double clicks, scroll, navigation repeat and the hooks.

#include "ModuleFixture.h"
#include "engine/core/time/Time.h"

namespace ui_test {
namespace {

TEST_F(ModuleFixture, AClickSendsEnterDownUpClickAndBubblesToTheFirstHandler) {
    Recorder* button = MakeTarget("Button", {0, 0}, {200, 100});
    MakeImage("Label", button->gameObject(), {0, 0}, {50, 20});  // no handler: events go up to Button
    ClickAt(640, 360);
    EXPECT_EQ(Of("Button"), (Strings{"Enter", "Down", "Up", "Click"}));
    MouseTo(10, 10);
    Run();
    EXPECT_EQ(Of("Button").back(), "Exit");
    EXPECT_FALSE(m_System->IsPointerOverGameObject(-1));
}

// The system selects its first-selected object when it starts, unless game
// code selected something before that start.
TEST_F(ModuleFixture, TheFirstSelectedObjectIsSelectedWhenTheSystemStartsUnlessOneAlreadyIs) {
    struct Case {
        const char* name;
        bool selectOtherFirst;    // game code selects B before the first frame
        const char* selected;     // selected after the first frame
        Strings firstHears;       // what A (the first-selected object) heard
    };
    const Case cases[] = {{"NothingSelected", false, "A", {"Select"}},
                          {"AlreadySelected", true, "B", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {  // a fresh application per case
            TearDown();
            SetUp();
        }
        Recorder* a = MakeTarget("A", {-200, 0}, {100, 100});
        Recorder* b = MakeTarget("B", {200, 0}, {100, 100});
        m_System->SetFirstSelectedGameObject(a->gameObject());
        if (c.selectOtherFirst) m_System->SetSelectedGameObject(b->gameObject());
        Run();
        ASSERT_NE(m_System->currentSelectedGameObject(), nullptr);
        EXPECT_EQ(m_System->currentSelectedGameObject()->GetName(), c.selected);
        EXPECT_EQ(Of("A"), c.firstHears);
    }
}

TEST_F(ModuleFixture, ReleasingOutsideThePressedObjectDoesNotClick) {
    MakeTarget("A", {-200, 0}, {100, 100});
    MakeTarget("B", {200, 0}, {100, 100});
    MouseTo(440, 360);
    Press();
    Run();
    MouseTo(840, 360);
    Run();
    Release();
    Run();
    EXPECT_EQ(Of("A"), (Strings{"Enter", "Down", "Exit", "Up"}));
    EXPECT_EQ(Of("B"), (Strings{"Enter"})) << "no click and no drop without a drag";
}

TEST_F(ModuleFixture, ADragBeginsPastTheThresholdAndDropsOnTheObjectUnderTheRelease) {
    MakeTarget("Card", {-200, 0}, {100, 100}, nullptr, true);
    MakeTarget("Slot", {200, 0}, {100, 100});
    MouseTo(440, 360);
    Press();
    Run();
    MouseTo(449, 360);  // 9 px: under the threshold of 10
    Run();
    EXPECT_EQ(Of("Card"), (Strings{"Enter", "Down", "PotentialDrag"}));
    MouseTo(450, 360);  // 10 px: the drag begins, the press ends without a click
    Run();
    MouseTo(840, 360);
    Run();
    Release();
    Run();
    EXPECT_EQ(Of("Card"), (Strings{"Enter", "Down", "PotentialDrag", "BeginDrag", "Drag", "Exit", "Drag", "Up",
                                    "EndDrag"}));
    EXPECT_EQ(Of("Slot"), (Strings{"Enter", "Drop"}));
}

TEST_F(ModuleFixture, ClicksWithinPointThreeSecondsCountOn) {
    struct Case {
        double gap;     // seconds between the two presses
        int expected;   // the second click's count
    };
    const Case cases[] = {{0.29, 2}, {0.30, 1}, {0.5, 1}};
    for (const Case& c : cases) {
        Recorder* button = MakeTarget("Button", {0, 0}, {100, 100});
        MouseTo(640, 360);
        Run();
        Press();
        engine::Application::StepFrame(0.125);
        const float first = engine::Time::unscaledTime();
        Release();
        engine::Application::StepFrame(0.125);
        EXPECT_EQ(button->lastClickCount, 1);
        Press();
        engine::Application::StepFrame(c.gap - 0.125);
        ASSERT_NEAR(engine::Time::unscaledTime() - first, c.gap, 1e-6);
        Release();
        engine::Application::StepFrame(0.125);
        EXPECT_EQ(button->lastClickCount, c.expected) << c.gap;
        engine::Object::DestroyImmediate(button->gameObject());
        engine::Application::StepFrame(1.0);
    }
}

TEST_F(ModuleFixture, ScrollGoesToTheObjectUnderThePointer) {
    MakeTarget("List", {0, 0}, {100, 100});
    MouseTo(640, 360);
    engine::InputDriver::Scroll({0, -1});
    Run();
    EXPECT_EQ(Of("List"), (Strings{"Enter", "Scroll"}));
}

TEST_F(ModuleFixture, TouchesPressAndLiftWithoutTheMouse) {
    MakeTarget("Button", {0, 0}, {100, 100});
    engine::InputDriver::BeginTouch(3, {640, 360});
    Run();
    engine::InputDriver::EndTouch(3);
    Run();
    EXPECT_EQ(Of("Button"), (Strings{"Enter", "Down", "Up", "Click", "Exit"})) << "a lifted finger leaves";
}

TEST_F(ModuleFixture, NavigationMovesOnceThenRepeatsAfterTheDelayAtTenASecond) {
    Recorder* selected = MakeTarget("Selected", {0, 0}, {100, 100});
    m_System->SetSelectedGameObject(selected->gameObject());
    engine::InputDriver::SetAxisRaw("Horizontal", 1);
    // Frames of 0.05 s for 1.2 s: a move at once, the next after 0.5 s, then
    // every 0.1 s: at about 0, 0.5, 0.6, ... 1.1 (and 1.2 at the edge).
    for (int i = 0; i < 24; ++i) engine::Application::StepFrame(0.05);
    const Strings moves = Of("Selected");
    const long count = std::count(moves.begin(), moves.end(), "MoveRight");
    EXPECT_GE(count, 6);
    EXPECT_LE(count, 8);
    // Inside the dead zone nothing moves.
    Events().clear();
    engine::InputDriver::SetAxisRaw("Horizontal", 0.5f);
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.1);
    EXPECT_EQ(Of("Selected"), Strings{});
    engine::InputDriver::SetAxisRaw("Horizontal", 0);
    engine::InputDriver::PressKey(engine::KeyCode::Return);
    Run();
    EXPECT_EQ(Of("Selected"), Strings{"Submit"});
}

// A key let go and pressed again is a new move at once, whichever way it
// points: the repeat timing applies only while a direction is held.
TEST_F(ModuleFixture, EachFreshPressOfANavigationKeyMovesAtOnce) {
    Recorder* selected = MakeTarget("Selected", {0, 0}, {100, 100});
    m_System->SetSelectedGameObject(selected->gameObject());
    for (const engine::KeyCode key : {engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow,
                                      engine::KeyCode::DownArrow, engine::KeyCode::UpArrow}) {
        Events().clear();
        for (int i = 0; i < 3; ++i) {
            engine::InputDriver::PressKey(key);
            engine::InputDriver::ReleaseKey(key);
            Run(1.0 / 60.0);
        }
        EXPECT_EQ(Of("Selected").size(), 3u) << static_cast<int>(key);
    }
}

// A module overriding the three hooks: it records them, refuses clicks on
// "NoClick" and turns a release over "Bin" into a drop without a drag.
class HookedModule : public engine::StandaloneInputModule {
protected:
    void OnBeforePointerDown(engine::PointerEventData& data, engine::GameObject* over) override {
        Events().push_back(std::string("hook:before:") + (over ? over->GetName() : "none"));
        StandaloneInputModule::OnBeforePointerDown(data, over);
    }
    void OnPressedObject(engine::PointerEventData&, engine::GameObject* pressed) override {
        Events().push_back(std::string("hook:pressed:") + (pressed ? pressed->GetName() : "none"));
    }
    engine::ReleaseAction ChooseRelease(const engine::PointerEventData& data, engine::GameObject* over,
                                        engine::GameObject* clickHandler) override {
        if (over && over->GetName() == "NoClick") return engine::ReleaseAction::Nothing;
        if (over && over->GetName() == "Bin") return engine::ReleaseAction::Drop;
        return StandaloneInputModule::ChooseRelease(data, over, clickHandler);
    }
};

class HookTest : public ModuleFixture {
    void AddModule() override { m_SystemObject->AddComponent(std::make_unique<HookedModule>()); }
};

TEST_F(HookTest, TheHooksSeeThePressAndChooseTheRelease) {
    MakeTarget("Button", {-300, 0}, {100, 100});
    MakeTarget("NoClick", {0, 0}, {100, 100});
    MakeTarget("Bin", {300, 0}, {100, 100});
    ClickAt(340, 360);
    ClickAt(640, 360);
    ClickAt(940, 360);
    EXPECT_EQ(Of("hook"), (Strings{"before:Button", "pressed:Button", "before:NoClick", "pressed:NoClick",
                                    "before:Bin", "pressed:Bin"}));
    EXPECT_EQ(Of("Button"), (Strings{"Enter", "Down", "Up", "Click", "Exit"}));
    EXPECT_EQ(Of("NoClick"), (Strings{"Enter", "Down", "Up", "Exit"}));
    EXPECT_EQ(Of("Bin"), (Strings{"Enter", "Down", "Up", "Drop"}));
}

}  // namespace
}  // namespace ui_test
