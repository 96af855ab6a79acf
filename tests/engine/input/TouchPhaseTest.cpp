// Touches as scripts queue them: phases frame by frame, deltas, tap counts,
// the order of fingers, and scripts that make no sense refused.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "tests/engine/input/InputFixture.h"

using engine::Input;
using engine::InputDriver;
using engine::Vector2;

namespace {

// Every touch of the frame as "id:Phase@x,y d=dx,dy t=taps".
std::string Touches() {
    // Stays empty when no finger is shown, which is why scripts expect "" once a touch has gone.
    std::string out;
    for (const engine::Touch& t : Input::touches()) {
        if (!out.empty()) out += " ";
        char buf[96];
        // %g prints whole numbers without decimals, so expected texts can say "130,180" rather
        // than spell out fractions.
        std::snprintf(buf, sizeof buf, "%d:%s@%g,%g d=%g,%g t=%d", t.fingerId, engine::TouchPhaseName(t.phase),
                      t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y, t.tapCount);
        out += buf;
    }
    return out;
}

// The queue runs first, then a frame of the given length, then the comparison. The length matters
// to the tap counts, which depend on elapsed time.
struct Frame {
    std::function<void()> queue;  // what the script queues before the frame
    double seconds;               // the frame's length
    std::string touches;          // Touches() after it
};

struct PhaseCase {
    const char* name;
    std::vector<Frame> frames;
};

const std::vector<PhaseCase> kPhaseCases = {
    {"PressHoldMoveLift",
     {{[] { InputDriver::BeginTouch(1, {100, 200}); }, 0.1, "1:Began@100,200 d=0,0 t=1"},
      {[] {}, 0.1, "1:Stationary@100,200 d=0,0 t=1"},
      {[] { InputDriver::MoveTouch(1, {110, 190}); InputDriver::MoveTouch(1, {130, 180}); }, 0.1,
       "1:Moved@130,180 d=30,-20 t=1"},
      {[] { InputDriver::MoveTouch(1, {130, 180}); }, 0.1, "1:Stationary@130,180 d=0,0 t=1"},
      {[] { InputDriver::EndTouch(1, {140, 180}); }, 0.1, "1:Ended@140,180 d=10,0 t=1"},
      {[] {}, 0.1, ""}}},
    {"TapQueuedAtOnceShowsBothPhases",
     {{[] { InputDriver::BeginTouch(3, {5, 5}); InputDriver::EndTouch(3); }, 0.1, "3:Began@5,5 d=0,0 t=1"},
      {[] {}, 0.1, "3:Ended@5,5 d=0,0 t=1"},
      {[] {}, 0.1, ""}}},
    {"MoveAfterBeganWaitsForTheNextFrame",
     {{[] { InputDriver::BeginTouch(1, {0, 0}); InputDriver::MoveTouch(1, {50, 0}); }, 0.1, "1:Began@0,0 d=0,0 t=1"},
      {[] {}, 0.1, "1:Moved@50,0 d=50,0 t=1"}}},
    {"FingersInTheOrderTheyWentDown",
     {{[] { InputDriver::BeginTouch(7, {1, 1}); InputDriver::BeginTouch(2, {2, 2}); }, 0.1,
       "7:Began@1,1 d=0,0 t=1 2:Began@2,2 d=0,0 t=1"},
      {[] { InputDriver::EndTouch(7); InputDriver::MoveTouch(2, {3, 2}); }, 0.1,
       "7:Ended@1,1 d=0,0 t=1 2:Moved@3,2 d=1,0 t=1"},
      {[] { InputDriver::BeginTouch(7, {200, 200}); }, 0.1, "2:Stationary@3,2 d=0,0 t=1 7:Began@200,200 d=0,0 t=1"}}},
    {"CanceledShowsOneFrame",
     {{[] { InputDriver::BeginTouch(1, {10, 10}); }, 0.1, "1:Began@10,10 d=0,0 t=1"},
      {[] { InputDriver::CancelTouch(1); }, 0.1, "1:Canceled@10,10 d=0,0 t=1"},
      {[] {}, 0.1, ""}}},
    {"SecondTapNearbySoonCountsTwo",
     {{[] { InputDriver::BeginTouch(1, {100, 100}); InputDriver::EndTouch(1); }, 0.1, "1:Began@100,100 d=0,0 t=1"},
      {[] { InputDriver::BeginTouch(1, {120, 110}); }, 0.1, "1:Ended@100,100 d=0,0 t=1"},
      {[] { InputDriver::EndTouch(1); }, 0.1, "1:Began@120,110 d=0,0 t=2"},
      {[] { InputDriver::BeginTouch(4, {125, 110}); }, 0.1,
       "1:Ended@120,110 d=0,0 t=2 4:Began@125,110 d=0,0 t=3"},  // any finger counts on
      {[] {}, 0.1, "4:Stationary@125,110 d=0,0 t=3"}}},
    {"TapFarAwayOrLateStartsAgain",
     {{[] { InputDriver::BeginTouch(1, {100, 100}); InputDriver::EndTouch(1); }, 0.1, "1:Began@100,100 d=0,0 t=1"},
      {[] { InputDriver::BeginTouch(1, {300, 100}); }, 0.1, "1:Ended@100,100 d=0,0 t=1"},
      {[] { InputDriver::EndTouch(1); }, 0.1, "1:Began@300,100 d=0,0 t=1"},
      {[] {}, 0.1, "1:Ended@300,100 d=0,0 t=1"},
      {[] {}, 0.6, ""},
      {[] { InputDriver::BeginTouch(1, {300, 100}); }, 0.1, "1:Began@300,100 d=0,0 t=1"}}},
};

class TouchPhase : public inputtest::InputTest, public ::testing::WithParamInterface<PhaseCase> {};

// Plays the frames in order on one Application, so each expectation builds on the state the
// earlier frames left, and an early mismatch can cause later ones.
TEST_P(TouchPhase, FrameByFrame) {
    const PhaseCase& c = GetParam();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        c.frames[i].queue();
        Step(c.frames[i].seconds);
        EXPECT_EQ(Touches(), c.frames[i].touches) << "after frame " << i;
        // The count and the list are two routes to the same touches and must agree in every frame,
        // including those with none; the cast avoids comparing signed with unsigned.
        EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size()));
    }
    EXPECT_EQ(Errors(), 0);
}

// Names each test after its case, which is why case names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Scripts, TouchPhase, ::testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TouchState = inputtest::InputTest;

// A queued Began is counted as pending, not as a touch, until Step() moves it from one to the
// other. A queued move likewise leaves the phase at Began until the next frame. With one touch
// present, index 0 is the sole valid one, so 1 and -1 both throw.
TEST_F(TouchState, StateChangesOnlyAtTheNextFrameStart) {
    InputDriver::BeginTouch(1, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(InputDriver::pendingCount(), 1u);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(InputDriver::pendingCount(), 0u);
    InputDriver::MoveTouch(1, {30, 20});
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeException);
}

// Time keeps adding up over frames in which the touch doesn't change. After Began, a still frame
// of 0.25 gives 0.25; the move in the next 0.1 frame reports 0.25 + 0.1 = 0.35, the time since
// Began. That move restarts the count, so the last frame gives 0.1. The tolerance absorbs
// floating-point rounding.
TEST_F(TouchState, DeltaTimeCountsFromTheTouchsLastChange) {
    InputDriver::BeginTouch(1, {10, 20});
    Step(0.1);
    Step(0.25);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.25, 1e-4);
    InputDriver::MoveTouch(1, {11, 20});
    Step(0.1);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.35, 1e-4);
    Step(0.1);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.1, 1e-4);
}

// A script that makes no sense: an error, the event dropped; what was
// queued around it still applies.
struct BadCase {
    const char* name;
    std::function<void()> setup;    // queued (and applied) before
    // Must return the result of the refused call. Where a good event comes first, && makes the bad
    // call run only if the good one was accepted.
    std::function<bool()> bad;      // the refused call (may queue good events first)
    const char* message;            // a part of the error
    const char* touchesAfter;       // Touches() two frames later
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// What a finger begun at 0,0 looks like once its Began frame has passed, with no trace of the
// refused event in its position or delta.
const char* const kHeldAtZero = "1:Stationary@0,0 d=0,0 t=1";

// Refusal takes queued events into account, not just what a frame has shown. In EndOfALiftedFinger
// the setup queues a Began and an Ended; after one Step() the finger still shows Began, yet a
// second EndTouch() is refused because the first is already waiting. SecondBeganStillQueued is the
// mirror case: the finger has not appeared in any frame, but its queued Began already counts as
// down.
const std::vector<BadCase> kBadCases = {
    {"SecondBeganForAHeldFinger", [] { InputDriver::BeginTouch(1, {0, 0}); },
     [] { return InputDriver::BeginTouch(1, {5, 5}); }, "finger 1 began again", kHeldAtZero},
    {"SecondBeganStillQueued", [] {},
     [] { return InputDriver::BeginTouch(1, {0, 0}) && InputDriver::BeginTouch(1, {5, 5}); }, "finger 1 began again",
     kHeldAtZero},
    {"MoveOfAnUnknownFinger", [] {}, [] { return InputDriver::MoveTouch(9, {1, 1}); }, "finger 9 moved but is not down",
     ""},
    {"EndOfAnUnknownFinger", [] {}, [] { return InputDriver::EndTouch(9); }, "finger 9 ended but is not down", ""},
    {"EndOfALiftedFinger", [] { InputDriver::BeginTouch(2, {0, 0}); InputDriver::EndTouch(2); },
     [] { return InputDriver::EndTouch(2, {1, 1}); }, "finger 2 ended but is not down", ""},
    {"CancelOfAnUnknownFinger", [] {}, [] { return InputDriver::CancelTouch(4); }, "finger 4 ended", ""},
    {"BeganAtNaN", [] {}, [] { return InputDriver::BeginTouch(1, {kNaN, 0}); }, "not a number", ""},
    {"MovedToInfinity", [] { InputDriver::BeginTouch(1, {0, 0}); }, [] { return InputDriver::MoveTouch(1, {0, kInf}); },
     "not a number", kHeldAtZero},
    {"MouseAtNaN", [] {}, [] { return InputDriver::MoveMouse({kNaN, kNaN}); }, "not a number", ""},
    {"ScrollOfNaN", [] {}, [] { return InputDriver::Scroll({0, kNaN}); }, "not a number", ""},
    {"MouseButtonThree", [] {}, [] { return InputDriver::PressMouseButton(3); }, "mouse button 3", ""},
    {"UnknownPadAxis", [] {}, [] { return InputDriver::SetAxisRaw("Throttle", 0.5f); }, "axis \"Throttle\"", ""},
};

class BadScript : public inputtest::InputTest, public ::testing::WithParamInterface<BadCase> {};

// The error must come from the call itself, so it is counted before another frame runs. The frames
// that follow then show that nothing of the refused event was applied.
TEST_P(BadScript, LogsOneErrorAndDropsTheEvent) {
    const BadCase& c = GetParam();
    c.setup();
    Step();
    // Empties the capture so that the count below covers the refused call alone.
    log.Clear();
    EXPECT_FALSE(c.bad());
    EXPECT_EQ(Errors(), 1);
    // On a mismatch, prints the first logged text; the check for an empty log keeps index 0 valid.
    EXPECT_TRUE(log.Contains(c.message)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    // Two frames are needed: a finger begun inside bad() shows Began in the first and reaches
    // Stationary in the second, and a touch still being lifted has time to disappear.
    Step();
    Step();
    EXPECT_EQ(Touches(), c.touchesAfter);
    // These hold for every case, whichever kind of event was refused, so a NaN position or scroll
    // must not leak into the mouse, and a refused button or axis must leave no key held and no
    // axis moved.
    EXPECT_EQ(Input::mousePosition(), Vector2());
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2());
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadScript, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
