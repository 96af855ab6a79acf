#pragma once
// Zestrun::RealtimeComponent and its two effects: a legacy animation or a
// particle system driven by real time, so an effect keeps moving while the
// game's time scale is slowed or stopped. Each frame they add the
// difference between the real frame time (capped at maxDeltaRealtime) and
// the scaled frame time, so the effect runs at real speed whatever the scale.
//
// Zestrun::RealtimeAnimation moves every enabled state of the animation on
// its object while the time scale is below 1 (and samples the pose at once
// while the game stands still); with autoHold it deactivates its object once
// the animation stops. Zestrun::RealtimeParticleSystem runs the system's
// start delay itself, in real time, again after each enabling, then keeps
// simulating the difference when it is over 5 % of the real frame time; it
// never reports done. With autoDisable a component whose update reports
// nothing left to do disables itself until WakeOnPlay. A missing animation
// or particle system makes the update report nothing to do; nothing logged.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace Zestrun {

class RealtimeComponent : public engine::Component {
    BD_REFLECT_OBJECT(RealtimeComponent)
public:
    static constexpr float maxDeltaRealtime = 1.0f;  // the longest real frame step that counts

    bool autoDisable = false;   // disable itself when its update reports nothing left to do
    bool autoHold = false;      // an animation: deactivate the object once it stopped
    float testTimeScale = -1;   // the time scale delayTestSpeed sets

    // The engine's unscaled frame time, at most maxDeltaRealtime.
    static float deltaRealtime();

    void OnFrame() override;
    // Enables the component (for authored animation events).
    void WakeOnPlay() { SetEnabled(true); }
    // The global time scale to 0 and back to 1 (for authored events).
    void pauseTimeScale();
    void unpauseTimeScale();
    // A test routine (started by nobody but its caller): at the end of the
    // frame, sets the global time scale to testTimeScale.
    engine::Routine delayTestSpeed();

protected:
    // Advances the effect; false when there is nothing left to do.
    virtual bool updateComponentTime() { return false; }
};

class RealtimeAnimation : public RealtimeComponent {
    BD_REFLECT_OBJECT(RealtimeAnimation)
protected:
    bool updateComponentTime() override;
};

class RealtimeParticleSystem : public RealtimeComponent {
    BD_REFLECT_OBJECT(RealtimeParticleSystem)
public:
    float burstTime = 0;            // kept, not read
    int32_t burstCount = 0;         // kept, not read
    float delayRemainSetting = 0;   // seconds of start delay drawn before the first frame
    float delayRemain = 0;          // seconds of it still to run

    // Play, stop emitting or pause the particle system on this object, when there is one.
    void Play();
    void Stop();
    void Pause();

    void OnStarted() override;
    void OnEnabled() override;

protected:
    bool updateComponentTime() override;
};

}  // namespace Zestrun
