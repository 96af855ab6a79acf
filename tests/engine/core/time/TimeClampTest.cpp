/*
 * Steps the engine through frames of chosen real length and checks which clocks follow the full
 * step and which follow the capped one. Game time moves by the real step, cut to a maximum and
 * then multiplied by the time scale, while the unscaled, realtime and wall clocks take the step
 * whole. The tests set scale and maximum through static calls on Time, drive frames with Step, and
 * compare readings taken before and after. Waits, delayed calls and delayed destruction are then
 * tied to one clock or the other by the frame in which they go off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/time/Clock.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::GameObject;
using engine::Time;

namespace {

class TimeClampTest : public EngineTest {};

struct ClampCase {
    const char* name;
    float scale;
    double realStep;       // real seconds of the measured frame
    float maximumDelta;    // 0: leave the default
    double expectedDelta;  // deltaTime of that frame
};

class FrameDeltaCases : public TimeClampTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(FrameDeltaCases, GameTimeMovesByTheCappedStepWhileRealClocksMoveByTheFullOne) {
    const ClampCase& tc = GetParam();
    Time::SetTimeScale(tc.scale);
    if (tc.maximumDelta > 0) Time::SetMaximumDeltaTime(tc.maximumDelta);
    // One ordinary frame runs first, so the readings below are taken with the scale and the
    // maximum already set and the long step is the sole change measured.
    Step(0.05);
    const double time0 = Time::timeAsDouble();
    const float unscaled0 = Time::unscaledTime();
    const float real0 = Time::realtimeSinceStartup();
    const int64_t wall0 = engine::Clock::WallClockMs();

    Step(tc.realStep);
    EXPECT_NEAR(Time::deltaTime(), tc.expectedDelta, 1e-5);
    EXPECT_NEAR(Time::timeAsDouble() - time0, tc.expectedDelta, 1e-5);
    EXPECT_NEAR(Time::unscaledDeltaTime(), tc.realStep, 1e-5);
    // These two clocks are read as float, so their differences get a wider tolerance than the
    // double game time.
    EXPECT_NEAR(Time::unscaledTime() - unscaled0, tc.realStep, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real0, tc.realStep, 1e-4);
    // The wall clock counts whole milliseconds and must match exactly.
    EXPECT_EQ(engine::Clock::WallClockMs() - wall0, std::llround(tc.realStep * 1000));
}

// The cap comes before the scale: a 1 s frame at double speed gives 1/3 * 2 = 2/3, where the other
// order would give 1/3. With the lower maximum, 0.5 s is cut to 0.1 s and then doubled to 0.2. A
// 0.3 s frame lies under the default maximum and is just halved to 0.15.
INSTANTIATE_TEST_SUITE_P(Cases, FrameDeltaCases,
                         ::testing::Values(ClampCase{"StallAtHalfSpeed", 0.5f, 3.0, 0, 1.0 / 6},
                                           ClampCase{"StallAtFullSpeed", 1, 3.0, 0, 1.0 / 3},
                                           ClampCase{"StallAtDoubleSpeed", 2, 1.0, 0, 2.0 / 3},
                                           ClampCase{"ShortFrameIsNotCapped", 0.5f, 0.3, 0, 0.15},
                                           ClampCase{"Frozen", 0, 3.0, 0, 0},
                                           ClampCase{"LowerMaximum", 2, 0.5, 0.1f, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeClampTest, RealWallAndUtcTimeKeepPaceWithGameTimeOverALongRun) {
    engine::Clock::SetWallClockMs(0);
    const int64_t utc0 = engine::Clock::UtcTicks();
    // At 1/60 s no frame reaches the cap, so ten minutes of game time hold 600 / 0.02 = 30,000
    // physics steps.
    int physicsSteps = 0;
    MakeRecorded("Body", nullptr, true, [&](Recorder&, const std::string& callback) {
        if (callback == "OnPhysicsStep") ++physicsSteps;
    });
    RecordOnly() = {"none"};
    const int frames = 10 * 60 * 60;  // ten minutes at 60 frames per second
    // 1/60 has no exact binary form, so 36,000 additions would let clocks that round differently
    // drift apart.
    Steps(frames, 1.0 / 60);
    const double game = Time::timeAsDouble();
    EXPECT_NEAR(game, 600.0, 1e-6);
    EXPECT_NEAR(engine::Clock::ElapsedSeconds(), game, 1e-7);
    EXPECT_NEAR(static_cast<double>(engine::Clock::UtcTicks() - utc0), game * engine::Clock::TicksPerSecond, 1);
    // A frame lasts 16.67 ms. Dropping the fraction in each one would end at 36,000 * 16 =
    // 576,000, so the clock must carry fractions over.
    EXPECT_EQ(engine::Clock::WallClockMs(), 600'000);
    EXPECT_NEAR(Time::unscaledTime(), static_cast<float>(game), 1e-3);
    // Physics follows game time: one step per 0.02 s of it.
    EXPECT_EQ(physicsSteps, 30'000);
}

TEST_F(TimeClampTest, TheMaximumDefaultsToAThirdOfASecondAndRefusesBadValues) {
    EXPECT_NEAR(Time::maximumDeltaTime(), 1.0 / 3, 1e-6);
    // The capture has to exist before the refused calls, since it counts the errors logged while
    // it is alive.
    engine::LogCapture log;
    Time::SetMaximumDeltaTime(0);
    Time::SetMaximumDeltaTime(-1);
    // NaN compares false with everything, so a plain test for values of zero or less would let it
    // through.
    Time::SetMaximumDeltaTime(std::nanf(""));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "maximum delta time"), 3);
    EXPECT_NEAR(Time::maximumDeltaTime(), 1.0 / 3, 1e-6);
    Time::SetMaximumDeltaTime(0.1f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);
}

TEST(TimeClampApplications, EachApplicationStartsWithTheDefaultMaximum) {
    {
        // The inner block ends the first application before the second is made. The maximum is set
        // through a static call, so it would carry over unless a new application resets it.
        engine::Application first;
        Time::SetMaximumDeltaTime(0.05f);
    }
    engine::Application second;
    EXPECT_NEAR(Time::maximumDeltaTime(), 1.0 / 3, 1e-6);
}

// The pointer is written when the routine resumes after its wait, so the int it points to must
// outlive the wait.
engine::Routine AfterSeconds(bool realTime, int* firedFrame) {
    if (realTime)
        co_yield engine::WaitForSecondsRealtime{0.5f};
    else
        co_yield engine::WaitForSeconds{0.5f};
    *firedFrame = Time::frameCount();
}

enum class Timer { GameWait, RealWait, Invoke, DelayedDestroy };

struct TimerCase {
    const char* name;
    Timer timer;
    int expectedFrame;  // frame, counted from the stall (1), in which the timer went off
};

class TimersAfterAStall : public TimeClampTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimersAfterAStall, CountTheCappedGameTime) {
    // At time scale 0.5 a 0.5 s timer set just before a 3 s stall: the stall
    // counts as 1/6 s of game time, each later 0.1 s frame as 0.05 s, so
    // game timers go off in the 8th frame; a real-time wait in the first.
    const TimerCase& tc = GetParam();
    // Game time since the timer was set is 1/6 s after the stall, 0.467 s after frame 7 and 0.517
    // s after frame 8, the first to pass 0.5 s. In real time the 3 s stall alone passes it.
    Time::SetTimeScale(0.5f);
    Callee* callee = GameObject::Create("C")->AddComponent<Callee>();
    Step(0.02);
    // Frames are counted from here, after the new objects have had one frame, so the stall is
    // frame 1.
    const int base = Time::frameCount();
    int firedFrame = 0;
    engine::Ref<GameObject> doomed(GameObject::Create("Doomed"));
    switch (tc.timer) {
        case Timer::GameWait: callee->StartRoutine(AfterSeconds(false, &firedFrame)); break;
        case Timer::RealWait: callee->StartRoutine(AfterSeconds(true, &firedFrame)); break;
        case Timer::Invoke: callee->Invoke("Ping", 0.5f); break;
        case Timer::DelayedDestroy: engine::Object::Destroy(doomed.Get(), 0.5f); break;
    }
    // If nothing goes off within 12 frames, firedFrame stays 0 and the final difference matches no
    // expected frame.
    for (int frame = 1; frame <= 12 && firedFrame == 0; ++frame) {
        Step(frame == 1 ? 3.0 : 0.1);
        // Three signs of firing are read here: a recorded call, a Ref that tests false once its
        // object is destroyed, and the frame number stored by the routine.
        const bool happened = tc.timer == Timer::Invoke           ? !CallsWith("Ping()").empty()
                              : tc.timer == Timer::DelayedDestroy ? !doomed
                                                                  : firedFrame != 0;
        // This overwrites what a routine stored, so the four timers are measured alike, by the
        // frame count right after the step in which they fired.
        if (happened) firedFrame = Time::frameCount();
    }
    EXPECT_EQ(firedFrame - base, tc.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimersAfterAStall,
                         ::testing::Values(TimerCase{"WaitForSeconds", Timer::GameWait, 8},
                                           TimerCase{"Invoke", Timer::Invoke, 8},
                                           TimerCase{"DelayedDestroy", Timer::DelayedDestroy, 8},
                                           TimerCase{"WaitForSecondsRealtime", Timer::RealWait, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
