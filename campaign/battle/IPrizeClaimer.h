#pragma once
// IPrizeClaimer — what the battle's prizes ask of a unit.
//
// The prizes (a chest's opening, a prize lying on the floor) stand below the
// units in the library order, so they never see a unit's class: a unit
// implements this interface, and a prize finds it as a component of the
// object that touched or opened it. A prize runs its skill through the
// claimer's own skill-event dispatcher, so the skill acts exactly as if the
// unit played it.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class SkillInfo;

class IPrizeClaimer {
    BD_REFLECT_INTERFACE(IPrizeClaimer)
    virtual ~IPrizeClaimer() = default;

    // Whether this unit may take a prize lying on the floor now (the
    // player's living unit).
    virtual bool canClaimFloorPrize() const = 0;
    // Runs every event of the skill with a time in [startTime, endTime] at
    // once, at the given level.
    virtual void runPrizeSkillEvents(SkillInfo* skillInfo, int32_t skilllevel, float startTime, float endTime) = 0;
    // Plays the skill outside any action, once, without an end handler (a
    // chest's prize that leaves nothing on the floor).
    virtual void playPrizeSkill(SkillInfo* skillInfo, int32_t skilllevel) = 0;
};
