#pragma once
// LuckyDrawSpin — the lucky-draw disc's turn toward a target slot, one step
// per frame of scaled time.
//
// Rules it keeps:
// - Fast phase: 720 degrees per second for the first second, then falling
//   linearly to 180 over the next three; once the angle has reached 2160
//   (six turns) the next step sets it to 0 and runs the stopping phase in
//   that same step.
// - Stopping phase: toward 45 x (8 - target) degrees, at 180 degrees per
//   second while more than 90 short of it, 80 for the last 90. The step
//   that finds the angle at or past the stop ends the spin, and the disc
//   rests at exactly minus the stop (target 2: -270; target 0: -360).
// - The disc is shown at minus the angle; a frame time of 0 or less moves
//   nothing.

#include <cstdint>

class LuckyDrawSpin {
public:
    static constexpr float FAST_SPEED = 720.0f;      // degrees per second, first second
    static constexpr float SLOW_SPEED = 180.0f;      // after the slow-down, and the stopping phase's
    static constexpr float LAST_SPEED = 80.0f;       // the last 90 degrees
    static constexpr float FAST_TURNS_DEG = 2160.0f; // six turns

    enum class Phase : int32_t { Fast = 0, Stopping = 1, Stopped = 2 };

    // Starts a spin toward the slot (0 to 7).
    void Start(int32_t target);
    // One frame; true on the step that ends the spin.
    bool Step(float deltaTime);

    // The stop angle of a target: 45 x (8 - target).
    static float StopAngle(int32_t target) { return 45.0f * float(8 - target); }
    // The disc's rotation about the view axis: minus the angle; at rest,
    // exactly minus the stop.
    float DiscRotation() const { return m_Phase == Phase::Stopped ? -StopAngle(m_Target) : -m_Angle; }
    Phase phase() const { return m_Phase; }
    float angle() const { return m_Angle; }

private:
    Phase m_Phase = Phase::Stopped;
    int32_t m_Target = 0;
    float m_Angle = 0;  // degrees turned in this phase
    float m_Time = 0;   // seconds of the fast phase
};
