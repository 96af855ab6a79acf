#pragma once
// FightWatch — watches the computer-driven units of a fight, one physics
// step at a time, for the two ways a unit can stop fighting:
//   - walking in place: the unit holds a living target, its running action
//     is WALK, and for more than `WALK_STALL_SECONDS` it has not got
//     `WALK_STALL_DISTANCE` away from where it stood;
//   - a shooter that never shoots: a unit watched as a shooter holds a
//     living target for `SHOOTER_QUIET_SECONDS` without starting an attack
//     (an attack resets the count, and so does losing the target).
// A unit that does either counts as stalled, once. Beside that it adds up
// the time units spend in attack actions while they hold a living target,
// as a share of all the time they hold one.
// The watch only reads the units; it changes nothing in the fight.

#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Vector3.h"

class Unit;

class FightWatch {
public:
    static constexpr float WALK_STALL_SECONDS = 5;     // longest walk in place
    static constexpr float WALK_STALL_DISTANCE = 0.5f; // a walk that gets this far is no stall
    static constexpr float SHOOTER_QUIET_SECONDS = 10; // longest a shooter may hold a target without a shot

    // One broken rule: who, what, and the game time it was seen.
    struct Stall {
        std::string unit;
        std::string what;  // "walk" or "no shot"
        float at = 0;
    };

    // Adds a unit; shooter marks one held to the shooter rule. Units without
    // a computer controller are not watched.
    void watch(Unit* u, bool shooter);
    // One physics step of dt seconds, at game time now.
    void step(float now, float dt);

    const std::vector<Stall>& stalls() const { return m_Stalls; }
    int stalledUnits() const;
    // Time in attack actions over the time with a living target, in percent
    // (0 when no unit held a target).
    double attackingPercent() const;

private:
    struct Watched {
        engine::Ref<Unit> unit;
        std::string name;
        bool shooter = false;
        bool anchored = false;          // a walk with a target is being measured
        engine::Vector3 anchor;         // where that walk last got 0.5 m further
        float anchorTime = 0;
        bool holding = false;           // a living target was held in the last step
        float quietSince = 0;           // start of holding, or the last attack since
        bool stalled = false;           // counted already
    };
    void stall(Watched& w, const char* what, float now);

    std::vector<Watched> m_Units;
    std::vector<Stall> m_Stalls;
    double m_HoldingSeconds = 0;
    double m_AttackingSeconds = 0;
};
