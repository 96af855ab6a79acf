#pragma once
// IPrizeClaimer — what the battle's prizes ask of a unit.
//
// The prizes (a chest's opening, a prize lying on the floor) stand below the
// units in the library order, so they never see a unit's class: a unit
// implements this interface, and a prize finds it as a component of the
// object that touched it (or of the body carrying that collider). A prize
// runs its skill through the claimer's own skill-event dispatcher, so the
// skill acts exactly as if the unit played it.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class SkillInfo;
namespace engine {
class Collider;
}

class IPrizeClaimer {
    BD_REFLECT_INTERFACE(IPrizeClaimer)
    virtual ~IPrizeClaimer() = default;

    // Whether this is a player unit (only those take prizes).
    virtual bool isPlayer() const = 0;
    // Runs every event of the skill with a time in [startTime, endTime] at
    // once, at the given level.
    virtual void runPrizeSkillEvents(SkillInfo* skillInfo, int32_t skilllevel, float startTime, float endTime) = 0;

    // The claimer behind a collider: on the collider's object, else on the
    // object of the body that carries it; none for a non-unit collider.
    static IPrizeClaimer* behind(engine::Collider* collider);
};
