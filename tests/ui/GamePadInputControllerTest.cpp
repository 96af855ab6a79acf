// Game pads through the engine's input: stick values with the one owed
// (0, 0), the arena's second stick, and the watched buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/io/Preferences.h"
#include "ui/input/GamePadInputController.h"
#include "ui/input/ZestrunGamePadInputController.h"

namespace {

// Feeds raw axis values and key presses to the pad controllers, one frame at a time, and records
// the events they raise. The number of frames matters, because a stick off centre raises its event
// in every frame while a held button raises only one. The application must exist before a pad is
// created, so SetUp builds it anew for each test.
class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        engine::Preferences::DeleteAll();
    }
    void TearDown() override { m_App.reset(); }
    static void Frame() { engine::Application::StepFrame(1.0 / 60.0); }
    std::unique_ptr<engine::Application> m_App;
};

// Cuts each number to four characters, so 0.5 becomes "0.50"; a minus sign would take one of the
// four.
std::string Text(engine::Vector2 v) { return std::to_string(v.x).substr(0, 4) + "," + std::to_string(v.y).substr(0, 4); }

TEST_F(GamePadTest, AStickRaisesWhileOffCentreThenExactlyOneZero) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<GamePadInputController>();
    std::vector<std::string> seen;
    pad->joystickValueChangedEvent.AddListener([&](engine::Vector2 v) { seen.push_back(Text(v)); });
    Frame();
    EXPECT_TRUE(seen.empty()) << "at rest nothing is raised";
    engine::InputDriver::SetAxisRaw("Horizontal", 0.5f);
    Frame();
    Frame();
    engine::InputDriver::SetAxisRaw("Horizontal", 0.0f);
    Frame();
    Frame();
    Frame();
    // Two frames off centre give two values; of the three frames at rest only the first gives a
    // zero.
    EXPECT_EQ(seen, (std::vector<std::string>{"0.50,0.00", "0.50,0.00", "0.00,0.00"}));
    EXPECT_FALSE(pad->bNeedReturnZero);
}

TEST_F(GamePadTest, TheArenaPadOwesEachStickItsOwnZero) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<Zestrun::GamePadInputController>();
    int first = 0, second = 0, secondZeros = 0;
    pad->joystickValueChangedEvent.AddListener([&](engine::Vector2) { ++first; });
    pad->joystick2ValueChangedEvent.AddListener([&](engine::Vector2 v) {
        ++second;
        if (v.x == 0 && v.y == 0) ++secondZeros;
    });
    engine::InputDriver::SetAxisRaw("VerticalFire", -1.0f);
    Frame();
    engine::InputDriver::SetAxisRaw("VerticalFire", 0.0f);
    Frame();
    Frame();
    // The first stick never moved, so it owes no zero even while the second one pays its own.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(secondZeros, 1);
}

TEST_F(GamePadTest, ButtonsRaisePressAndReleaseUnlessOnlyThePressIsWanted) {
    for (bool onlyDown : {false, true}) {
        auto* pad = engine::GameObject::Create("Pad")->AddComponent<GamePadInputController>();
        GamePadInputController::SubButton b;
        b.m_AxisName = "Submit";
        b.m_OnlyButtonDownTrigger = onlyDown;
        pad->m_ButtonArray.push_back(b);
        std::vector<bool> seen;
        // Attached to the element in the array, because push_back stored a copy and a listener on
        // b would never be called.
        pad->m_ButtonArray[0].buttonPressedEvent.AddListener([&](bool v) { seen.push_back(v); });
        for (int i = 0; i < 2; ++i) {
            engine::InputDriver::PressKey(engine::KeyCode::Return);
            Frame();
            // The second frame holds the key, which must not raise a second press.
            Frame();
            engine::InputDriver::ReleaseKey(engine::KeyCode::Return);
            Frame();
        }
        EXPECT_EQ(seen, onlyDown ? (std::vector<bool>{true, true}) : (std::vector<bool>{true, false, true, false}))
            << onlyDown;
        // The listener refers to this round's seen, so the pad must not outlive it and react to
        // the next round's keys.
        engine::Object::DestroyImmediate(pad->gameObject());
    }
}

}  // namespace
