// Named axes and buttons: smoothing by sensitivity and gravity on unscaled
// time, snap, dead zones, pad values, mouse axes, unknown names, and the
// project file's form.

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputModule.h"
#include "tests/engine/input/InputFixture.h"

using engine::Input;
using engine::InputDriver;
using engine::KeyCode;

namespace {

struct AxisFrame {
    std::function<void()> queue;  // driver calls before the frame (0.1 s)
    float axis;                   // GetAxis("Horizontal") after it
    float raw;                    // GetAxisRaw("Horizontal") after it
};

// The frames of a case run in order on the same input state. A key stays down until a later frame
// releases it, and each expected value builds on the one before, so a frame cannot be moved or
// removed without recomputing those after it.
struct SmoothingCase {
    const char* name;
    std::vector<AxisFrame> frames;
};

// Horizontal: sensitivity 3, gravity 3, snap, dead 0.001 (the project file).
const std::vector<SmoothingCase> kSmoothing = {
    {"RisesBySensitivityFallsByGravity",
     {{[] { InputDriver::PressKey(KeyCode::RightArrow); }, 0.3f, 1.0f},
      {[] {}, 0.6f, 1.0f},
      {[] {}, 0.9f, 1.0f},
      {[] {}, 1.0f, 1.0f},
      {[] { InputDriver::ReleaseKey(KeyCode::RightArrow); }, 0.7f, 0.0f},
      {[] {}, 0.4f, 0.0f},
      {[] {}, 0.1f, 0.0f},
      {[] {}, 0.0f, 0.0f}}},
    {"SnapStartsAnOppositePressFromZero",
     {{[] { InputDriver::PressKey(KeyCode::D); }, 0.3f, 1.0f},
      {[] {}, 0.6f, 1.0f},
      {[] { InputDriver::ReleaseKey(KeyCode::D); InputDriver::PressKey(KeyCode::A); }, -0.3f, -1.0f}}},
    {"BothDirectionsHeldCancel",
     {{[] { InputDriver::PressKey(KeyCode::RightArrow); }, 0.3f, 1.0f},
      {[] { InputDriver::PressKey(KeyCode::LeftArrow); }, 0.0f, 0.0f}}},
    {"AlternativeKeyDrivesTheSameAxis",
     {{[] { InputDriver::PressKey(KeyCode::A); }, -0.3f, -1.0f}}},
    {"PadValueBeyondTheKeysWins",
     {{[] { InputDriver::SetAxisRaw("Horizontal", 0.5f); }, 0.5f, 0.5f},
      {[] { InputDriver::PressKey(KeyCode::RightArrow); }, 0.5f, 1.0f},
      {[] {}, 0.6f, 1.0f}}},
    {"PadValueInsideTheDeadZoneReadsZero",
     {{[] { InputDriver::SetAxisRaw("Horizontal", 0.0005f); }, 0.0f, 0.0f},
      {[] { InputDriver::SetAxisRaw("Horizontal", -3.0f); }, -1.0f, -1.0f}}},
};

// gtest makes a new fixture object for each parameter, so a case sets up its own key presses
// instead of counting on those of the case before.
class AxisSmoothing : public inputtest::InputTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(AxisSmoothing, FrameByFrame) {
    const SmoothingCase& c = GetParam();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        // The driver calls come before Step, because the values checked below are those the frame
        // makes out of them.
        c.frames[i].queue();
        Step(0.1);
        // In the snap case the value is 0.6 when the opposite key goes down. Snap drops it to 0
        // first, giving -0.3; without it the frame would end at 0.3. With a pad at 0.5 the larger
        // of the two wins: the key's 0.3 leaves the pad value in place, and its 0.6 one frame
        // later replaces it.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.frames[i].axis, 1e-5) << "after frame " << i;
        // The raw value skips the smoothing, so a key gives 1, 0 or -1 at once. Pad values still
        // pass the dead zone and the limits: 0.0005 lies under 0.001 and reads 0, and -3 reads -1.
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.frames[i].raw, 1e-5) << "after frame " << i;
    }
    EXPECT_EQ(Errors(), 0);
}

// The case name becomes part of the test name, so it must be unique in the table and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Horizontal, AxisSmoothing, ::testing::ValuesIn(kSmoothing),
                         [](const auto& info) { return std::string(info.param.name); });

using AxisRead = inputtest::InputTest;

TEST_F(AxisRead, SmoothingRunsOnUnscaledTime) {
    // At time scale 0 game time stands still, so smoothing by game time would leave the axis at 0.
    // The expected 0.3 is 3 * 0.1 s of unscaled time.
    engine::Time::SetTimeScale(0.0f);
    InputDriver::PressKey(KeyCode::W);
    Step(0.1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);
}

TEST_F(AxisRead, MouseAxesReadThePointersMovementTimesSensitivity) {
    // The first move and frame set the starting point, so the next frame measures the movement
    // from there and not from wherever the pointer was before.
    InputDriver::MoveMouse({100, 100});
    Step();
    InputDriver::MoveMouse({130, 80});
    Step();
    // The pointer moved by (30, -20), and a sensitivity of 0.1 turns that into 3 and -2. No
    // smoothing is applied, so GetAxis and GetAxisRaw can both be held to exact products.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -2.0f, 1e-5);
    // Movement belongs to one frame. Without a new move the axis falls straight to 0 instead of
    // easing out by gravity.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(AxisRead, ButtonsReadTheirPositiveKeys) {
    // Press and release are queued for the same frame. The press shows in that frame and the
    // release in the next, so a tap shorter than a frame is still seen as down once and up once.
    InputDriver::PressKey(KeyCode::Space);
    InputDriver::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_TRUE(Input::GetButton("Submit"));
    EXPECT_FALSE(Input::GetButtonUp("Submit"));
    EXPECT_FALSE(Input::GetButton("Cancel"));
    Step();
    EXPECT_FALSE(Input::GetButton("Submit"));
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
    EXPECT_EQ(Errors(), 0);
}

// An axis read as a button counts every key of its entries: the negative
// keys too, so a fresh press of left or down is a press of "Horizontal" or
// "Vertical" as much as right or up is.
TEST_F(AxisRead, AxisButtonsReadTheirNegativeAndPositiveKeys) {
    struct Case {
        KeyCode key;
        const char* button;  // the axis the key belongs to
        const char* other;   // an axis it does not drive
    } cases[] = {
        {KeyCode::LeftArrow, "Horizontal", "Vertical"}, {KeyCode::RightArrow, "Horizontal", "Vertical"},
        {KeyCode::A, "Horizontal", "Vertical"},         {KeyCode::D, "Horizontal", "Vertical"},
        {KeyCode::DownArrow, "Vertical", "Horizontal"}, {KeyCode::UpArrow, "Vertical", "Horizontal"},
        {KeyCode::S, "Vertical", "Horizontal"},         {KeyCode::W, "Vertical", "Horizontal"},
        {KeyCode::J, "HorizontalFire", "Horizontal"},   {KeyCode::L, "HorizontalFire", "Horizontal"},
    };
    // Each round ends with its key released and a frame run, so the next round starts with no key
    // held and the check on the other axis stays meaningful.
    for (const Case& c : cases) {
        const int key = static_cast<int>(c.key);
        InputDriver::PressKey(c.key);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(c.button)) << key;
        EXPECT_TRUE(Input::GetButton(c.button)) << key;
        EXPECT_FALSE(Input::GetButtonUp(c.button)) << key;
        EXPECT_FALSE(Input::GetButton(c.other)) << key;
        // Nothing is queued before this frame: the key stays held, and just the down edge has to
        // vanish.
        Step();
        EXPECT_FALSE(Input::GetButtonDown(c.button)) << key << ": down for one frame only";
        EXPECT_TRUE(Input::GetButton(c.button)) << key;
        InputDriver::ReleaseKey(c.key);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(c.button)) << key;
        EXPECT_FALSE(Input::GetButton(c.button)) << key;
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AxisRead, AnUnknownNameLogsOneErrorPerNameAndReadsZero) {
    // A held key gives the known axes a value, so the zeros below come from the unknown name and
    // not from missing input.
    InputDriver::PressKey(KeyCode::RightArrow);
    Step();
    // Twelve reads lead to two errors. The two axis getters share one report for "Throttle" and
    // the two button getters share one for "Jump", so a wrong name read in each frame does not
    // flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
        EXPECT_FALSE(Input::GetButton("Jump"));
        EXPECT_FALSE(Input::GetButtonDown("Jump"));
    }
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "axis \"Throttle\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "button \"Jump\""), 1);
}

TEST_F(AxisRead, TheShippedProjectFileListsTheGamesAxes) {
    engine::InputSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(std::string(BD_CONTENT_DIR) + "/config/project.json", error)) << error;
    std::vector<std::string> names;
    for (const auto& a : s.axes) names.push_back(a.name);
    // Vectors compare element by element, so the order of the axes in the project file counts as
    // well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Horizontal", "Vertical", "HorizontalFire", "VerticalFire", "Mouse X",
                                               "Mouse Y", "Submit", "Cancel"}));
    // The built-in defaults are what a project without an "input" key gets: the same set.
    const engine::InputSettings d = engine::InputSettings::Defaults();
    // The loop below indexes both lists by one counter, so a difference in length has to end the
    // test here.
    ASSERT_EQ(d.axes.size(), s.axes.size());
    for (size_t i = 0; i < d.axes.size(); ++i) {
        EXPECT_EQ(d.axes[i].name, s.axes[i].name);
        EXPECT_EQ(d.axes[i].positive, s.axes[i].positive) << d.axes[i].name;
        EXPECT_EQ(d.axes[i].altNegative, s.axes[i].altNegative) << d.axes[i].name;
        EXPECT_EQ(d.axes[i].sensitivity, s.axes[i].sensitivity) << d.axes[i].name;
        EXPECT_EQ(d.axes[i].snap, s.axes[i].snap) << d.axes[i].name;
    }
}

struct SettingsCase {
    const char* name;
    const char* text;
    const char* error;  // a part of the error; "" when the text loads
};

// An error gives the path of the faulty entry inside the project text, with list positions counted
// from 0: the second axis, the one without a name, is /input/axes/1. A dead zone of 1 is refused
// along with negative gravity, since it would swallow the whole range of the axis.
const std::vector<SettingsCase> kSettings = {
    {"NoInputKeyGivesDefaults", R"({"layers": []})", ""},
    {"CustomAxis", R"({"input": {"axes": [{"name": "Jump", "positive": "Space", "invert": true}]}})", ""},
    {"UnknownKey", R"({"input": {"axes": [{"name": "Jump", "positive": "Spacebar"}]}})",
     "/input/axes/0/positive: unknown key \"Spacebar\""},
    {"NoName", R"({"input": {"axes": [{"name": "A"}, {"positive": "Space"}]}})", "/input/axes/1/name"},
    {"NegativeGravity", R"({"input": {"axes": [{"name": "A", "gravity": -1}]}})", "/input/axes/0/gravity"},
    {"DeadZoneOfOne", R"({"input": {"axes": [{"name": "A", "dead": 1}]}})", "/input/axes/0/dead"},
    {"BadMouseAxis", R"({"input": {"axes": [{"name": "A", "mouse": "z"}]}})", "/input/axes/0/mouse"},
    {"AxesNotAList", R"({"input": {"axes": {}}})", "/input"},
    {"NotJson", R"({"input": )", "not a JSON object"},
};

class SettingsText : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsText, LoadsOrNamesTheEntry) {
    const SettingsCase& c = GetParam();
    engine::InputSettings s;
    // A marker axis goes in before loading. Afterwards its presence or absence shows whether the
    // text replaced the old settings or left them alone.
    s.axes.push_back({});
    s.axes[0].name = "Before";
    std::string error;
    const bool ok = s.LoadText(c.text, error);
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(ok) << error;
        // A text without an "input" key must replace the marker too, because it brings in the
        // defaults. at() throws on an empty list, so a load that leaves no axes fails here as
        // well.
        EXPECT_NE(s.axes.at(0).name, "Before");
    } else {
        EXPECT_FALSE(ok);
        // The table holds part of the message, so the wording around it may change as long as the
        // path or key name stays.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The size is asserted before the element is read, since indexing an empty vector is
        // undefined.
        ASSERT_EQ(s.axes.size(), 1u);  // a failed load changes nothing
        EXPECT_EQ(s.axes[0].name, "Before");
    }
}

INSTANTIATE_TEST_SUITE_P(Project, SettingsText, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AxisRead, ACustomAxisInvertsAndReadsItsKeys) {
    engine::InputSettings s;
    std::string error;
    // A sensitivity of 1000 reaches the full value within one frame of 1 ms or longer, so the test
    // can expect exactly -1, which is the key's 1 inverted.
    ASSERT_TRUE(s.LoadText(R"({"input": {"axes": [{"name": "Jump", "positive": "Space", "invert": true,
                                                   "sensitivity": 1000}]}})",
                           error));
    // The new settings replace the whole list of axes instead of adding to it, which is why
    // "Horizontal" is unknown further down.
    engine::InputModule::Obtain()->SetSettings(s);
    InputDriver::PressKey(KeyCode::Space);
    Step();
    EXPECT_EQ(Input::GetAxis("Jump"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // not set up any more
    // The one error comes from reading "Horizontal"; the reads of "Jump" add none.
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
