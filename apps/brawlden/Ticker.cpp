/*
 * Counts m_Ticks up to m_Count in a routine that waits m_Interval before each tick, then raises
 * m_OnDone with the total. Restart replaces the running routine with a fresh one.
 */
#include "Ticker.h"

#include <cstdio>

#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/core/routine/Wait.h"

BD_REGISTER_TYPE(Ticker)

void Ticker::Reflect(engine::TypeBuilder<Ticker>& type) {
    type.Base<engine::Component>()
        .Field("m_Interval", &Ticker::m_Interval)
        .Field("m_Count", &Ticker::m_Count)
        .Field("m_OnDone", &Ticker::m_OnDone)
        .Field("m_Ticks", &Ticker::m_Ticks, engine::NonSerialized)
        .Method("Restart", &Ticker::Restart);
}

void Ticker::OnStarted() { StartRoutine(Run()); }

void Ticker::Restart() {
    // The old routine has to go first, or both would add to m_Ticks and the count would end early.
    StopAllRoutines();
    m_Ticks = 0;
    StartRoutine(Run());
}

engine::Routine Ticker::Run() {
    // With m_Count at zero or below the loop is skipped and m_OnDone is raised without a wait.
    while (m_Ticks < m_Count) {
        co_yield engine::WaitForSeconds{m_Interval};
        ++m_Ticks;
        char line[96];
        std::snprintf(line, sizeof line, "tick %d of %d at %.2f s", m_Ticks, m_Count, engine::Time::time());
        engine::Log::Info(gameObject()->GetName() + ": " + line);
    }
    m_OnDone.Invoke(m_Ticks);
}
