#pragma once
// Ticker — a sample component that runs a routine: it ticks a number of
// times at a fixed interval of game time, then raises its done event with
// the number of ticks.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class Ticker : public engine::Component {
    BD_REFLECT_OBJECT(Ticker)
    float m_Interval = 0.5f;             // seconds of game time between ticks
    int m_Count = 3;                     // ticks before the done event
    engine::BoundEvent<int> m_OnDone;    // raised with the number of ticks
    int m_Ticks = 0;                     // ticks so far

    void OnStarted() override;
    // Starts counting again from zero (callable by name).
    void Restart();

private:
    engine::Routine Run();
};
