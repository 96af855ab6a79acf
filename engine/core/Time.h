#pragma once
// engine::Time — the clocks game code reads, all in seconds.
//
// Game time moves by each frame's real step times the time scale; the
// physics steps follow it in fixed steps. Inside OnPhysicsStep (and the
// rest of a physics step) time() is the step's fixed time and deltaTime()
// the fixed step. Scene loads leave the time scale alone. Main thread only.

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
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Real time since start-up, read now (not at the frame's start).
    static float realtimeSinceStartup();
    // Frames begun since start-up (the first frame is 1).
    static int frameCount();
    // At most this much scaled time becomes physics steps in one frame.
    static constexpr double kMaxPhysicsTimePerFrame = 0.333;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
};

}  // namespace engine
