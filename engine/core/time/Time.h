#pragma once
// engine::Time — the clocks game code reads, all in seconds.
//
// Game time moves by each frame's real step, capped at maximumDeltaTime,
// times the time scale; the physics steps follow it in fixed steps. The
// unscaled and real-time clocks move by the full real step. Inside
// OnPhysicsStep (and the rest of a physics step) time() is the step's fixed
// time and deltaTime() the fixed step. Scene loads leave the time scale alone. Main thread only.

namespace engine {

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    // Positive values only; others are refused with an error.
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Values below 0 (or not finite) are refused with an error.
    static void SetTimeScale(float scale);
    // The longest real frame step that counts as game time (deltaTime is
    // at most this times the time scale). Positive values only; others are
    // refused with an error.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Real time since start-up, read now (not at the frame's start).
    static float realtimeSinceStartup();
    // Frames begun since start-up (the first frame is 1).
    static int frameCount();
    // At most this much scaled time becomes physics steps in one frame.
    static constexpr double kMaxPhysicsTimePerFrame = 0.333;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3;
};

}  // namespace engine
