#include <gtest/gtest.h>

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
    engine::Clock::Advance(0.001);
    EXPECT_EQ(engine::Clock::WallClockMs(), 1);
}

TEST(Log, CaptureSeesEveryLevelFromAnyThread) {
    engine::LogCapture capture;
    engine::Log::Info("hello");
    std::thread worker([] { engine::Log::Warning("from worker"); });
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
        EXPECT_TRUE(inner.Contains("inner only"));
    }
    engine::Log::Info("outer again");
    EXPECT_FALSE(outer.Contains("inner only"));
    EXPECT_TRUE(outer.Contains("outer again"));
}

}  // namespace
