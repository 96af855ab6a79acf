// Keys and the mouse frame by frame, the back key as Escape, what the
// device has, the cursor, typed text, and simulateMouseWithTouches in both
// settings.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "tests/engine/input/InputFixture.h"

using engine::Application;
using engine::Input;
using engine::InputDriver;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Mouse button 0 and the pointer as "held/down/up@x,y".
std::string Mouse0() {
    // The three flags print independently, so a press shows as "HD-" in its first frame, "H--"
    // while it stays down and "--U" in the frame it lifts.
    std::string s = std::string(Input::GetMouseButton(0) ? "H" : "-") + (Input::GetMouseButtonDown(0) ? "D" : "-") +
                    (Input::GetMouseButtonUp(0) ? "U" : "-");
    char buf[48];
    std::snprintf(buf, sizeof buf, "@%g,%g", Input::mousePosition().x, Input::mousePosition().y);
    return s + buf;
}

// Uses the same flag order as Mouse0(), without a position.
std::string Key(KeyCode k) {
    return std::string(Input::GetKey(k) ? "H" : "-") + (Input::GetKeyDown(k) ? "D" : "-") + (Input::GetKeyUp(k) ? "U" : "-");
}

// One step of a script: queue runs just before the frame, and mouse is what a reader sees right
// after it.
struct MouseFrame {
    std::function<void()> queue;
    std::string mouse;  // Mouse0() after the frame
};

// A whole script. The name becomes part of the test's name, so it must be unique and hold nothing
// but letters, digits and underscores.
struct MouseCase {
    const char* name;
    bool simulate;      // simulateMouseWithTouches
    std::vector<MouseFrame> frames;
};

// A button shows one change per frame, so a press and release queued together take two frames.
// Later events wait behind a press: in PressIsSeenWhereItHappened the move to 50,20 is held back,
// the press reads "HD-@10,20", and the next frame applies both the move and the release as
// "--U@50,20". With simulation on, one finger at a time owns button 0. Finger 2 lands while finger
// 1 owns it and is passed over even after 1 lifts, while finger 3, landing after that, takes it
// with "HD-@40,40".
const std::vector<MouseCase> kMouseCases = {
    {"ClickQueuedAtOnce", false,
     {{[] { InputDriver::MoveMouse({10, 20}); InputDriver::PressMouseButton(0); InputDriver::ReleaseMouseButton(0); },
       "HD-@10,20"},
      {[] {}, "--U@10,20"},
      {[] {}, "---@10,20"}}},
    {"PressIsSeenWhereItHappened", false,
     {{[] { InputDriver::MoveMouse({10, 20}); InputDriver::PressMouseButton(0); InputDriver::MoveMouse({50, 20}); },
       "HD-@10,20"},
      {[] { InputDriver::ReleaseMouseButton(0); }, "--U@50,20"},  // the move waited, the release follows it
      {[] {}, "---@50,20"}}},
    {"TouchesLeaveTheMouseAloneWhenOff", false,
     {{[] { InputDriver::BeginTouch(1, {10, 20}); }, "---@0,0"},
      {[] { InputDriver::EndTouch(1); }, "---@0,0"}}},
    {"FirstTouchDrivesButtonZeroWhenOn", true,
     {{[] { InputDriver::BeginTouch(1, {10, 20}); }, "HD-@10,20"},
      {[] { InputDriver::BeginTouch(2, {90, 90}); InputDriver::MoveTouch(1, {15, 20}); }, "H--@15,20"},
      {[] { InputDriver::EndTouch(1, {16, 20}); }, "--U@16,20"},
      {[] {}, "---@16,20"},  // finger 2 went down while 1 drove the mouse: it never drives it
      {[] { InputDriver::EndTouch(2); InputDriver::BeginTouch(3, {40, 40}); }, "HD-@40,40"},
      {[] {}, "H--@40,40"}}},
    {"TapWhenOnIsAClick", true,
     {{[] { InputDriver::BeginTouch(5, {7, 8}); InputDriver::EndTouch(5); }, "HD-@7,8"},
      {[] {}, "--U@7,8"}}},
    {"CanceledTouchReleasesButtonZero", true,
     {{[] { InputDriver::BeginTouch(5, {7, 8}); }, "HD-@7,8"},
      {[] { InputDriver::CancelTouch(5); }, "--U@7,8"},
      {[] {}, "---@7,8"}}},
};

class MouseFrames : public inputtest::InputTest, public ::testing::WithParamInterface<MouseCase> {};

// Plays a script from a fresh Application, comparing the mouse after each frame; the index in the
// failure text names the frame that went wrong.
TEST_P(MouseFrames, FrameByFrame) {
    const MouseCase& c = GetParam();
    // Set in both directions and before the first event, so no case leans on the platform's
    // default.
    Input::SetSimulateMouseWithTouches(c.simulate);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        c.frames[i].queue();
        Step();
        EXPECT_EQ(Mouse0(), c.frames[i].mouse) << "after frame " << i;
    }
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, MouseFrames, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using KeysMouse = inputtest::InputTest;

// The simulation setting is left untouched, so its answer follows the platform. Switching to
// Android flips all three answers at once, with no frame in between, and the touch at the end then
// presses button 0 although nothing turned simulation on.
TEST_F(KeysMouse, SimulationDefaultsToThePlatform) {
    EXPECT_FALSE(Input::simulateMouseWithTouches());
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_FALSE(Input::touchSupported());
    Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_TRUE(Input::simulateMouseWithTouches());
    EXPECT_FALSE(Input::mousePresent());
    EXPECT_TRUE(Input::touchSupported());
    InputDriver::BeginTouch(1, {3, 4});
    Step();
    EXPECT_EQ(Mouse0(), "HD-@3,4");
}

// Unlike a platform switch, these two setters wait for the next frame start, so code reading the
// flags within a frame gets one steady answer. The old values are checked before Step() and the
// new ones after it.
TEST_F(KeysMouse, DeviceFlagsChangeAtTheNextFrame) {
    InputDriver::SetMousePresent(false);
    InputDriver::SetTouchSupported(true);
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_FALSE(Input::touchSupported());
    Step();
    EXPECT_FALSE(Input::mousePresent());
    EXPECT_TRUE(Input::touchSupported());
}

// One change of a key is applied per frame, in the order queued. Press, release, press therefore
// read "HD-", "--U", "HD-" over three frames, and the fourth, with nothing left to apply, reads
// "H--".
TEST_F(KeysMouse, KeysGoDownAndUpForOneFrameEach) {
    InputDriver::PressKey(KeyCode::W);
    InputDriver::ReleaseKey(KeyCode::W);
    InputDriver::PressKey(KeyCode::W);  // a third change: two frames later
    Step();
    EXPECT_EQ(Key(KeyCode::W), "HD-");
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_EQ(Key(KeyCode::W), "--U");
    // In the frame a key lifts it no longer counts as held, so anyKey() is already false.
    EXPECT_FALSE(Input::anyKey());
    Step();
    EXPECT_EQ(Key(KeyCode::W), "HD-");
    Step();
    EXPECT_EQ(Key(KeyCode::W), "H--");
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Key(KeyCode::S), "---");
}

// The press goes in as a key and is read as a button, then the release goes in as a button and is
// read as a key, so both routes must share one state.
TEST_F(KeysMouse, AMouseButtonIsAlsoItsKeyCode) {
    InputDriver::PressKey(KeyCode::Mouse1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    InputDriver::ReleaseMouseButton(1);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse1));
}

// Deltas queued before one frame are summed, 1 + 2 = 3, and the sum falls back to zero on the
// following frame instead of carrying over.
TEST_F(KeysMouse, ScrollsAddUpForOneFrame) {
    InputDriver::Scroll({0, 1});
    InputDriver::Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2());
}

TEST_F(KeysMouse, TypedTextShowsForOneFrame) {
    // The escapes are the two UTF-8 bytes of one accented letter, which must come through whole;
    // the two calls are joined in the order they were made.
    InputDriver::TypeText("h\xC3\xA9");
    InputDriver::TypeText("!");
    Step();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9!");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

// A single PressBackKey() gives both a press and, one frame later, a release, with no second call.
// Nothing is visible until the frame after the call, and the "Cancel" button follows Escape
// through both changes.
TEST_F(KeysMouse, TheBackKeyIsEscapeAndCancelForItsFrame) {
    Step();
    Application::PressBackKey();
    EXPECT_EQ(Key(KeyCode::Escape), "---");
    Step();
    EXPECT_EQ(Key(KeyCode::Escape), "HD-");
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    Step();
    EXPECT_EQ(Key(KeyCode::Escape), "--U");
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));
    Step();
    EXPECT_EQ(Key(KeyCode::Escape), "---");
}

// A component that first reads input in the frame the back key lands (the
// module made by that read) still sees Escape go down.
class BackReader : public engine::Component {
public:
    // Must be set before the first frame in which Escape goes down, since OnFrame() writes through
    // it unchecked.
    bool* sawDown = nullptr;
    void OnFrame() override {
        if (Input::GetKeyDown(KeyCode::Escape)) *sawDown = true;
    }
};

// Nothing here touches Input or InputDriver before Step(), so the read inside OnFrame() is the
// first one. An earlier input call in this test would create the module too soon and the case
// would no longer be covered.
TEST_F(KeysMouse, TheBackKeyReachesAReaderThatMakesTheModule) {
    bool sawDown = false;
    engine::GameObject::Create("Reader")->AddComponent<BackReader>()->sawDown = &sawDown;
    Application::PressBackKey();
    Step();
    EXPECT_TRUE(sawDown);
}

// The defaults are checked first so the later values can't pass by accident; the Step() between
// setting and reading shows that a new frame doesn't put them back.
TEST_F(KeysMouse, TheCursorKeepsWhatTheGameSet) {
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
    Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
}

}  // namespace
