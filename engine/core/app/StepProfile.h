#pragma once
// engine::StepProfile — where the time of a simulation step goes, for the
// benchmarks that report it. Off by default; switched off it costs one
// branch per section.
//
// Sections nest: a section opened inside another (a controller's move
// inside a unit's action update) stops the outer one's clock until it
// closes, so each second is counted in exactly one section (exclusive
// time). Time outside every section is not counted. Main thread only.

#include <array>
#include <chrono>

#include "engine/core/app/Static.h"

namespace engine {

class StepProfile {
public:
    // Campaign: the battle driver, the enemy spawner, the battle camera and
    // the battle autopilot; Hud: the battle screens.
    enum Section : int { Physics = 0, AI = 1, Actions = 2, Skills = 3, Campaign = 4, Hud = 5, Count = 6 };

    static void SetEnabled(bool on);
    static bool enabled() { return *s_Enabled; }
    // Exclusive seconds counted in the section since the last reset.
    static double Seconds(Section s) { return (*s_Seconds)[static_cast<size_t>(s)]; }
    static void Reset();
    static const char* Name(Section s);

    // Counts the time until it ends in its section (when profiling is on).
    class Scope {
    public:
        explicit Scope(Section s) {
            if (*s_Enabled) Enter(s);
        }
        ~Scope() {
            if (m_Active) Leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void Enter(Section s);
        void Leave();
        bool m_Active = false;  // profiling was on when it began
        int m_Outer = -1;       // the section it interrupted, or -1
    };

private:
    using Clock = std::chrono::steady_clock;
    static Static<bool> s_Enabled;                  // profiling on
    static Static<std::array<double, Count>> s_Seconds;  // exclusive seconds by section
    static Static<int> s_Current;                   // the open section, or -1
    static Static<Clock::time_point> s_Mark;        // when the open section's clock last started
};

}  // namespace engine
