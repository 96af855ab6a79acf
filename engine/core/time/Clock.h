#pragma once
// engine::Clock — the one source of time.
//
// Simulated mode (the default, used by tests and the headless runner): time
// moves only when the frame loop advances it, so a run is reproducible and a
// battle can run far faster than real time. Real-time mode reads the system
// clocks. Everything that needs "now" (Time, DateTime, the millisecond wall
// clock, timeouts) reads it here.

#include <cstdint>

namespace engine {

class Clock {
public:
    enum class Mode { Simulated, RealTime };

    // Back to start-up: elapsed time 0; in simulated mode the wall clock
    // starts at the system's current time unless a test sets it.
    static void Reset(Mode mode = Mode::Simulated);
    static Mode GetMode();

    // Simulated mode: moves elapsed time and the wall clock forward together,
    // by whole ticks; the part of a tick left over is carried into the next
    // step, so the clock always shows the rounded total of the steps.
    // Ignored in real-time mode (and for negative or non-finite steps).
    static void Advance(double seconds);

    // Seconds since start-up (Reset).
    static double ElapsedSeconds();

    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t WallClockMs();
    // 100 ns ticks since 0001-01-01 00:00 UTC (the DateTime scale).
    static int64_t UtcTicks();

    // Simulated mode: sets the wall-clock date without stepping elapsed time.
    static void SetWallClockMs(int64_t unixMs);

    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;
};

}  // namespace engine
