#pragma once
// ItemOnFloor — a prize lying on the floor: an item, an amount of a
// resource and a skill, granted to the player unit that walks into it. The
// drop of a dying enemy or an opened chest writes the skill; the rest is
// authored on the prize's template.
//
// What it guarantees:
//   - The prize is claimed at most once, by the first player unit whose
//     collider enters the prize's trigger; an enemy unit or a collider
//     with no unit behind it leaves it lying.
//   - The claim grants, through the profile's own operations: the items
//     when the definition is counted by quantity (an equipment class grants
//     no item, the rest of the prize still comes), the resource amount with
//     the reason "ItemOnFloor", then runs every event of the prize skill
//     with a time from 0 to PRIZE_EVENT_END_TIME at once on the claimer.
//     With no profile the grants are skipped (said once).
//   - It then copies the unlock effect at the prize, plays the prize's
//     default clip and destroys its object CLAIMED_LIFE seconds later.

#include "engine/core/reflect/Reflection.h"
#include <cstdint>
#include <memory>

#include "combat/data/SkillInfo.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "profile/QuantityResourceEnum.h"

class IPrizeClaimer;
class InvItemData;
class InvItemInfo;

class ItemOnFloor : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(ItemOnFloor)
public:
    static constexpr float PRIZE_EVENT_END_TIME = 5.0f;  // seconds of the prize skill run at the claim
    static constexpr float CLAIMED_LIFE = 0.1f;          // seconds a claimed prize stays

    engine::Ref<engine::GameObject> unlockTemplate;                    // effect copied at the claim, or none
    std::shared_ptr<InvItemData> prizeItemData;                        // carried with the prize; not granted
    engine::Ref<InvItemInfo> prizeItemInfo;                            // item definition to grant, or none
    int32_t prizeItemQty = 0;                                          // how many of that item
    QuantityResourceEnum prizeResouceType = QuantityResourceEnum::NONE;  // resource to grant
    int32_t prizeResourceQty = 0;                                      // amount of that resource
    engine::Ref<SkillInfo> prizeSkillInfo;                             // skill run on the claimer; set by the dropper
    int32_t prizeSkilllevel = 1;                                       // its level; set by the dropper
    bool claimed = false;                                              // the prize has been taken

    bool Claimed() const { return claimed; }
    void SetClaimed(bool value) { claimed = value; }
    SkillInfo* PrizeSkillInfo() const { return prizeSkillInfo.Get(); }
    void SetPrizeSkillInfo(SkillInfo* value) { prizeSkillInfo = value; }
    int32_t PrizeSkilllevel() const { return prizeSkilllevel; }
    void SetPrizeSkilllevel(int32_t value) { prizeSkilllevel = value; }

    // A player unit's collider entering the prize's trigger claims it.
    void OnZoneEntered(engine::Collider& other) override;

private:
    void grant(IPrizeClaimer* claimer);
};
