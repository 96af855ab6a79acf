/*
 * Splits elapsed time among nested sections: entering or leaving one charges the time since the
 * shared mark to the section open until then.
 */
#include "engine/core/app/StepProfile.h"

namespace engine {

Static<bool> StepProfile::s_Enabled{false};
Static<std::array<double, StepProfile::Count>> StepProfile::s_Seconds{};
Static<int> StepProfile::s_Current{-1};
Static<StepProfile::Clock::time_point> StepProfile::s_Mark{};

void StepProfile::SetEnabled(bool on) { *s_Enabled = on; }

void StepProfile::Reset() {
    s_Seconds->fill(0);
    *s_Current = -1;
}

const char* StepProfile::Name(Section s) {
    switch (s) {
        case Physics: return "physics";
        case AI: return "ai";
        case Actions: return "actions";
        case Skills: return "skills";
        case Campaign: return "campaign";
        case Hud: return "hud";
        default: return "?";
    }
}

void StepProfile::Scope::Enter(Section s) {
    const Clock::time_point now = Clock::now();
    m_Outer = *s_Current;
    // Physics opened at 0 ms and interrupted by AI at 2 gets 2 ms here; AI closing at 5 gets 3 in
    // Leave.
    if (m_Outer >= 0) (*s_Seconds)[static_cast<size_t>(m_Outer)] += std::chrono::duration<double>(now - *s_Mark).count();
    *s_Current = s;
    *s_Mark = now;
    // Leave still runs if profiling is switched off before the scope ends.
    m_Active = true;
}

void StepProfile::Scope::Leave() {
    const Clock::time_point now = Clock::now();
    const int cur = *s_Current;
    // -1 after a Reset inside the scope: nothing is charged.
    if (cur >= 0) (*s_Seconds)[static_cast<size_t>(cur)] += std::chrono::duration<double>(now - *s_Mark).count();
    *s_Current = m_Outer;
    *s_Mark = now;
}

}  // namespace engine
