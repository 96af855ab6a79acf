#pragma once
// engine::Application — the running game: owns the object world, the frame
// loop and the clocks.
//
// One Application exists at a time. Creating it resets the clock, the
// class-wide statics (Static<T>) and the object world, and makes the
// calling thread the main thread; destroying it quits (OnAppQuit, then
// every object destroyed) and resets the statics again.
//
// Each frame (StepFrame):
//   1. work posted by other threads for this Application (MainThreadQueue)
//   2. the due physics steps, each: pending starts; OnPhysicsStep; the
//      physics-step hooks (the physics world and its contact callbacks);
//      routines waiting for the physics step
//   3. pending starts
//   4. OnFrame
//   5. routines waiting for the next frame, for time, a condition or an operation
//   6. delayed calls (Invoke)
//   7. OnLateFrame
//   8. routines waiting for the end of the frame
//   9. pending destroys
//  10. scene load requests
//  11. a requested quit, then the end-of-frame hooks (e.g. writing preferences)
// Within one callback kind the order is (class order, scene order,
// creation order).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/time/Clock.h"

namespace engine {

namespace detail {
class World;
}

enum class RuntimePlatform : int { Headless = 0, Android = 1, Editor = 2 };

class Application {
public:
    explicit Application(Clock::Mode mode = Clock::Mode::Simulated);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living Application, or null.
    static Application* Current();

    // This run's number: unique in the process, never 0, larger for each
    // later Application. Work a worker thread posts carries it
    // (MainThreadQueue::Post), so that what arrives after this Application
    // ended is dropped instead of running in the next one.
    uint64_t epoch() const { return m_Epoch; }
    // The living Application's epoch; 0 while none lives or it is being
    // destroyed. Any thread may ask.
    static uint64_t CurrentEpoch();

    // Advances the clock by `seconds` (simulated mode; real-time mode
    // measures the time since the last frame instead) and runs one frame.
    // False once the application has quit. Called inside a frame (or from
    // a callback of an engine call) it logs an error, runs nothing, leaves
    // the clock alone and returns false.
    static bool StepFrame(double seconds);
    // Steps frames until `seconds` of real time have passed. Frames last
    // `frameSeconds` (0: one frame at the target frame rate, 60 when unset);
    // real-time mode paces them with the wall clock. Refused like StepFrame
    // inside a frame.
    static void RunFor(double seconds, double frameSeconds = 0);

    // Requests quitting: at the end of the current frame (at once outside a
    // frame) every component gets OnAppQuit, then every object is destroyed.
    // Outside a frame the whole quit (OnAppQuit, the destroy callbacks, the
    // end-of-frame hooks that write preferences) is done when Quit returns;
    // only the objects' memory waits until the outermost engine call on the
    // stack returns (a Quit from OnCreated inside AddComponent, say), or the
    // Application ends.
    static void Quit();
    static bool isQuitting();
    static bool hasQuit();

    // Pausing delivers OnAppPause(true), resuming OnAppPause(false). While
    // paused, frames run only with runInBackground.
    static void SetPaused(bool paused);
    static bool isPaused();
    static bool runInBackground();
    static void SetRunInBackground(bool value);

    // Frames per second asked for (-1: the platform's default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static RuntimePlatform platform();
    // "Headless", "Android" or "Editor".
    static const char* platformName();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor() { return platform() == RuntimePlatform::Editor; }
    // The engine's version text; bundles stored for this engine sit in a
    // folder of this name ("Android/<engineVersion>/...").
    static const char* engineVersion() { return "1.0"; }

    // The device back key: a press takes effect in the next frame, during
    // which backKeyDown() is true.
    static void PressBackKey();
    static bool backKeyDown();

    // Process-wide hooks (kept across Applications); each returns an id.
    // End-of-frame hooks run last in every frame and after quitting.
    static int AddEndOfFrameHook(std::function<void()> hook);
    static void RemoveEndOfFrameHook(int id);
    // Physics-step hooks run in each physics step after OnPhysicsStep.
    static int AddPhysicsStepHook(std::function<void()> hook);
    static void RemovePhysicsStepHook(int id);

    // Engine-internal: the object world of the current Application.
    static detail::World& World();

private:
    std::unique_ptr<detail::World> m_World;  // objects, scenes, routines and the loop
    uint64_t m_Epoch = 0;                    // this run's number (see epoch())
};

}  // namespace engine
