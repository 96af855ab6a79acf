#pragma once
// ItemOnFloor — a prize lying on the floor: the skill (and level) the unit
// that claims it plays. The drop of a dying enemy or an opened chest writes
// the prize.
//
// What it guarantees:
//   - The prize is claimed at most once: by the first unit whose collider
//     enters the prize's trigger and that answers canClaimFloorPrize (the
//     player's living unit). Other units pass over it.
//   - The claim runs every event of the prize skill with a time from 0 to
//     PRIZE_EVENT_END_TIME at once, through the claimer's own dispatcher,
//     and then destroys the prize's object. A prize without a skill is
//     still taken (and gone).

#include "engine/core/reflect/Reflection.h"
#include <cstdint>

#include "combat/data/SkillInfo.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class IPrizeClaimer;

class ItemOnFloor : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(ItemOnFloor)
public:
    static constexpr float PRIZE_EVENT_END_TIME = 5.0f;  // seconds of the prize skill run at the claim

    engine::Ref<SkillInfo> PrizeSkillInfo;  // skill the claiming unit plays
    int32_t PrizeSkilllevel = 1;            // its level
    bool claimed = false;                   // taken already: no second claim

    // Gives the prize to the claimer when it may take it and the prize is
    // still there; true when it was given.
    bool Claim(IPrizeClaimer* claimer);

    // A unit's collider entering the prize's trigger claims it.
    void OnZoneEntered(engine::Collider& other) override;
};
