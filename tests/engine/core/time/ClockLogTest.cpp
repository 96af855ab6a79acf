/*
 * Checks the simulated clock and the log capture that other tests lean on. The clock tests start
 * with Reset, since the clock's state is static and shared, then set a date and advance it in
 * steps, comparing elapsed seconds, wall-clock milliseconds and UTC ticks. The log tests hold a
 * capture object in scope while messages are written and then query it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/core/time/Clock.h"
#include "engine/core/app/Log.h"

namespace {

TEST(Clock, SimulatedTimeMovesOnlyWhenAdvanced) {
    engine::Clock::Reset();
    engine::Clock::SetWallClockMs(1'700'000'000'000);
    EXPECT_EQ(engine::Clock::ElapsedSeconds(), 0.0);
    engine::Clock::Advance(0.25);
    engine::Clock::Advance(-1.0);  // ignored
    EXPECT_DOUBLE_EQ(engine::Clock::ElapsedSeconds(), 0.25);
    // The 0.25 s advance also moves the date by 250 ms; at 10,000 ticks to the millisecond, the
    // tick count below must agree.
    EXPECT_EQ(engine::Clock::WallClockMs(), 1'700'000'000'250);
    EXPECT_EQ(engine::Clock::UtcTicks(),
              engine::Clock::UnixEpochTicks + 1'700'000'000'250LL * 10'000);
}

TEST(Clock, SettingTheDateDoesNotStepElapsedTime) {
    engine::Clock::Reset();
    engine::Clock::Advance(1.0);
    engine::Clock::SetWallClockMs(0);
    EXPECT_DOUBLE_EQ(engine::Clock::ElapsedSeconds(), 1.0);
    EXPECT_EQ(engine::Clock::WallClockMs(), 0);
    // The date runs on from the value just set, so one millisecond takes it from 0 to 1.
    engine::Clock::Advance(0.001);
    EXPECT_EQ(engine::Clock::WallClockMs(), 1);
}

TEST(Clock, FrameStepsAddUpToTheRoundedTotalOfTheirSeconds) {
    // Frame steps are rarely whole ticks (1/60 s is 166,666.67 ticks); each
    // step's rounding must not pile up over a long run.
    struct Case {
        double frameSeconds;
        int64_t frames;
    };
    // Rounding each 1/60 s step to 166,667 ticks would gain a third of a tick per frame. Over the
    // 5,184,000 frames of the first case that is 1,728,000 ticks, or about 0.17 s.
    const Case cases[] = {
        {1.0 / 60, 24 * 3600 * 60},  // one simulated day at 60 frames per second
        {1.0 / 144, 3600 * 144},
        {1.0 / 30, 3600 * 30},
        {1.0 / 7, 7 * 3600},
        {0.02, 50 * 3600},           // a whole number of ticks: nothing to carry
    };
    for (const Case& c : cases) {
        engine::Clock::Reset();
        engine::Clock::SetWallClockMs(0);
        const int64_t utc0 = engine::Clock::UtcTicks();
        for (int64_t i = 1; i <= c.frames; ++i) {
            engine::Clock::Advance(c.frameSeconds);
            // At every step, not only at the end, the clock is within a tick of the exact total.
            const double exact = static_cast<double>(i) * c.frameSeconds * engine::Clock::TicksPerSecond;
            ASSERT_NEAR(static_cast<double>(engine::Clock::UtcTicks() - utc0), exact, 1)
                << c.frameSeconds << " s, step " << i;
        }
        const double total = static_cast<double>(c.frames) * c.frameSeconds;
        // The tolerance of 1e-7 s is one tick.
        EXPECT_NEAR(engine::Clock::ElapsedSeconds(), total, 1e-7) << c.frameSeconds;
        EXPECT_NEAR(static_cast<double>(engine::Clock::WallClockMs()), total * 1000, 1) << c.frameSeconds;
    }
    engine::Clock::Reset();
}

TEST(Log, CaptureSeesEveryLevelFromAnyThread) {
    engine::LogCapture capture;
    engine::Log::Info("hello");
    std::thread worker([] { engine::Log::Warning("from worker"); });
    // Joining first ensures that the worker's message has been written before it is counted.
    worker.join();
    engine::Log::Error("broken thing");
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "hello"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "worker"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(capture.Contains("absent"));
}

TEST(Log, NestedCapturesRestoreTheOuterOne) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::Log::Info("inner only");
        // While the inner capture lives it takes the messages alone; its destruction at the end of
        // the block hands them back to the outer one.
        EXPECT_TRUE(inner.Contains("inner only"));
    }
    engine::Log::Info("outer again");
    EXPECT_FALSE(outer.Contains("inner only"));
    EXPECT_TRUE(outer.Contains("outer again"));
}

}  // namespace
