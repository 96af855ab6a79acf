#include "fx/unit/ParticleProgramme.h"

#include <algorithm>

#include "engine/core/time/Time.h"

void ParticleProgramme::TimedEvent::Reflect(engine::TypeBuilder<TimedEvent>& type) {
    type.Field("time", &TimedEvent::time).Field("action", &TimedEvent::action);
}
BD_REGISTER_TYPE(ParticleProgramme::TimedEvent)

void ParticleProgramme::Reflect(engine::TypeBuilder<ParticleProgramme>& type) {
    type.Base<engine::Component>()
        .Field("events", &ParticleProgramme::events)
        .Field("loop", &ParticleProgramme::loop)
        .Method("timerHandler", &ParticleProgramme::timerHandler);
}
BD_REGISTER_TYPE(ParticleProgramme)

void ParticleProgramme::OnStarted() {
    startTime = engine::Time::time();
    nextEvent = 0;
    timerHandler();
}

void ParticleProgramme::timerHandler() {
    CancelInvoke("timerHandler");
    const float now = engine::Time::time();
    const int count = static_cast<int>(events.size());
    while (nextEvent < count && startTime + events[static_cast<size_t>(nextEvent)].time <= now)
        events[static_cast<size_t>(nextEvent++)].action.Invoke();
    if (nextEvent >= count) {
        if (!loop || count == 0) return;
        startTime = now;
        nextEvent = 0;
        // Events at time 0 of the new round run at once.
        while (nextEvent < count && events[static_cast<size_t>(nextEvent)].time <= 0)
            events[static_cast<size_t>(nextEvent++)].action.Invoke();
        if (nextEvent >= count) return;
    }
    Invoke("timerHandler", std::max(startTime + events[static_cast<size_t>(nextEvent)].time - now, 0.f));
}
