#pragma once
// ManualTime — a wall clock stepped once per frame and once per physics
// step: the time of the latest step and the span since the previous one.
//
// The clock is class-wide (one set for the process, reset with every
// Application) and reads engine::Clock's local time, so tests fix "now".
// One component drives it: the first created registers itself and survives
// scene loads; a later one destroys its own object. Both steps write the
// same span and delta; the later one of a frame wins.

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/TimeSpan.h"

class ManualTime : public engine::Component {
    BD_REFLECT_OBJECT(ManualTime)
public:
    // The clock's values; filled from the local wall clock at first use.
    struct Clock {
        bool started = false;                // the values below have been set
        engine::DateTime latestTime;         // the current clock value
        engine::TimeSpan latestTimeSpan;     // the span measured by the latest step
        float latestDeltaTime = 0.0f;        // latestTimeSpan in seconds
        engine::DateTime latestUpdateFrameTime;  // the clock at the latest frame step
        engine::DateTime latestFixedFrameTime;   // the clock at the latest physics step
    };

    static engine::DateTime time();
    static engine::TimeSpan timespan();
    static float deltaTime();
    static engine::DateTime latestUpdateFrameTime();
    static engine::DateTime latestFixedFrameTime();
    static void markFrame();
    static void markFixedFrame();
    // Sets the current value only; the next step overwrites it.
    static void setTime(engine::DateTime newCurTime);
    static ManualTime* Instance();

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    static Clock& Values();

    inline static engine::Static<Clock> s_Clock;                    // the process's clock
    inline static engine::Static<engine::Ref<ManualTime>> s_Instance;  // the registered component
};
