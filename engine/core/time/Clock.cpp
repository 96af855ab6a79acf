#include "engine/core/time/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

int64_t SystemUnixTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

struct ClockState {
    Clock::Mode mode = Clock::Mode::Simulated;
    // Simulated: elapsed and wall-clock time kept in ticks so they never drift apart.
    int64_t elapsedTicks = 0;
    int64_t wallTicks = SystemUnixTicks();  // since the Unix epoch
    // What the steps so far held beyond the whole ticks counted, in ticks
    // (-0.5 to 0.5): carried into the next step, so the ticks stay the
    // rounded total of every step's seconds instead of a sum of rounded steps.
    double carriedTicks = 0;
    // Real time: the steady origin of elapsed time.
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

ClockState& State() {
    static ClockState s;
    return s;
}

}  // namespace

void Clock::Reset(Mode mode) {
    ClockState& s = State();
    s.mode = mode;
    s.elapsedTicks = 0;
    s.wallTicks = SystemUnixTicks();
    s.carriedTicks = 0;
    s.origin = std::chrono::steady_clock::now();
}

Clock::Mode Clock::GetMode() { return State().mode; }

void Clock::Advance(double seconds) {
    ClockState& s = State();
    if (s.mode != Mode::Simulated || !std::isfinite(seconds) || seconds <= 0) return;
    const double exact = seconds * TicksPerSecond + s.carriedTicks;
    const auto ticks = static_cast<int64_t>(std::llround(exact));
    s.carriedTicks = exact - static_cast<double>(ticks);
    s.elapsedTicks += ticks;
    s.wallTicks += ticks;
}

double Clock::ElapsedSeconds() {
    ClockState& s = State();
    if (s.mode == Mode::RealTime)
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.origin).count();
    return static_cast<double>(s.elapsedTicks) / TicksPerSecond;
}

int64_t Clock::WallClockMs() {
    ClockState& s = State();
    const int64_t ticks = s.mode == Mode::RealTime ? SystemUnixTicks() : s.wallTicks;
    // Floor division so times before 1970 round down, like the ticks do.
    return ticks >= 0 ? ticks / 10'000 : -((-ticks + 9'999) / 10'000);
}

int64_t Clock::UtcTicks() {
    ClockState& s = State();
    const int64_t ticks = s.mode == Mode::RealTime ? SystemUnixTicks() : s.wallTicks;
    return ticks + UnixEpochTicks;
}

void Clock::SetWallClockMs(int64_t unixMs) {
    ClockState& s = State();
    if (s.mode != Mode::Simulated) return;
    s.wallTicks = unixMs * 10'000;
}

}  // namespace engine
