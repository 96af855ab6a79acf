/*
 * Answers game code's time queries from the TimeState held in the application's World, and writes
 * the tunable values back to it. The getters of that state go through State(), which checks the
 * thread and yields null when no application is current, so each has a fallback value. The setters
 * validate first and keep the old value on bad input. Nothing here advances the clocks, and
 * realtimeSinceStartup() reads Clock instead of the stored state.
 */
#include "engine/core/time/Time.h"

#include <cmath>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/time/Clock.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/World.h"

namespace engine {
namespace {

// Null means no application is current, so callers must test the result before use. The thread
// check runs first, even when there is no state to read.
const detail::TimeState* State() {
    MainThread::Check("Time");
    return Application::Current() ? &Application::World().time : nullptr;
}

}  // namespace

double Time::timeAsDouble() {
    const auto* s = State();
    return !s ? 0 : s->inPhysicsStep ? s->fixedTime : s->time;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
float Time::deltaTime() {
    const auto* s = State();
    return !s ? 0 : static_cast<float>(s->inPhysicsStep ? s->fixedDelta : s->delta);
}
float Time::fixedTime() {
    const auto* s = State();
    return s ? static_cast<float>(s->fixedTime) : 0;
}
// Falls back to the default step rather than 0, so the result stays usable as a step length with
// no application.
float Time::fixedDeltaTime() {
    const auto* s = State();
    return s ? static_cast<float>(s->fixedDelta) : kDefaultFixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    MainThread::Check("Time::SetFixedDeltaTime");
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused too; infinity needs the separate test.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("The fixed step must be a positive number of seconds, not " + std::to_string(seconds));
        return;
    }
    Application::World().time.fixedDelta = seconds;
}
float Time::timeScale() {
    const auto* s = State();
    return s ? static_cast<float>(s->scale) : 1.0f;
}
void Time::SetTimeScale(float scale) {
    MainThread::Check("Time::SetTimeScale");
    // Unlike the two step lengths, 0 is accepted here.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Error("The time scale must be 0 or more, not " + std::to_string(scale));
        return;
    }
    Application::World().time.scale = scale;
}
float Time::maximumDeltaTime() {
    const auto* s = State();
    return static_cast<float>(s ? s->maximumDelta : kDefaultMaximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float seconds) {
    MainThread::Check("Time::SetMaximumDeltaTime");
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("The maximum delta time must be a positive number of seconds, not " + std::to_string(seconds));
        return;
    }
    Application::World().time.maximumDelta = seconds;
}
float Time::unscaledTime() {
    const auto* s = State();
    return s ? static_cast<float>(s->unscaledTime) : 0;
}
float Time::unscaledDeltaTime() {
    const auto* s = State();
    return s ? static_cast<float>(s->unscaledDelta) : 0;
}
float Time::realtimeSinceStartup() {
    MainThread::Check("Time::realtimeSinceStartup");
    return static_cast<float>(Clock::ElapsedSeconds());
}
int Time::frameCount() {
    const auto* s = State();
    return s ? s->frameCount : 0;
}

}  // namespace engine
