#pragma once
// ParticleProgramme — a timed list of effect events on one object, played
// from startTime. timerHandler runs every event due since startTime that has
// not run yet, in time order, then re-arms itself by a delayed call for the
// next one; a looping programme whose events have all run restarts from the
// current time. Moving startTime back and calling timerHandler at once makes
// the programme jump ahead (a prison trap does this on each break attempt).

#include <string>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ParticleProgramme : public engine::Component {
    BD_REFLECT_OBJECT(ParticleProgramme)
public:
    struct TimedEvent {
        BD_REFLECT_RECORD(TimedEvent)
        float time = 0;              // seconds after startTime
        engine::BoundEvent<> action;  // what runs then
    };

    std::vector<TimedEvent> events;  // in time order
    bool loop = false;               // restarts once every event has run
    float startTime = 0;             // game time the programme counts from
    int nextEvent = 0;               // index of the next event to run

    void timerHandler();

    void OnStarted() override;
};
