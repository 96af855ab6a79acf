/*
 * Lets a player unit claim the prize by touching it. OnZoneEntered filters the collider, marks the
 * prize claimed, hands the granting to grant and then shows the effect and schedules the
 * destruction. Items and resources go to the profile's inventory, while the skill runs on the
 * claimer itself.
 */
#include "campaign/battle/ItemOnFloor.h"

#include "campaign/battle/IPrizeClaimer.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Transform.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

BD_REGISTER_TYPE(ItemOnFloor)

namespace {
// Shared by every prize, so a battle without a profile logs one warning rather than one for each
// claim.
engine::Static<bool> s_WarnedNoProfile;  // a claim without a profile was reported
}

void ItemOnFloor::Reflect(engine::TypeBuilder<ItemOnFloor>& type) {
    type.Base<engine::Component>()
        .Field("unlockTemplate", &ItemOnFloor::unlockTemplate)
        .Field("prizeItemData", &ItemOnFloor::prizeItemData)
        .Field("prizeItemInfo", &ItemOnFloor::prizeItemInfo)
        .Field("prizeItemQty", &ItemOnFloor::prizeItemQty)
        .Field("prizeResouceType", &ItemOnFloor::prizeResouceType)
        .Field("prizeResourceQty", &ItemOnFloor::prizeResourceQty)
        .Field("prizeSkillInfo", &ItemOnFloor::prizeSkillInfo)
        .Field("prizeSkilllevel", &ItemOnFloor::prizeSkilllevel)
        .Field("claimed", &ItemOnFloor::claimed);
}

void ItemOnFloor::OnZoneEntered(engine::Collider& other) {
    // A claimed prize lies on for CLAIMED_LIFE seconds, so its trigger can still be entered; the
    // flag turns those contacts away.
    if (claimed || !IsAlive()) return;
    IPrizeClaimer* claimer = IPrizeClaimer::behind(&other);
    if (!claimer || !claimer->isPlayer()) return;
    // Taken before anything is granted: a grant that reaches back into the
    // physics (a skill moving the unit) cannot claim it a second time.
    claimed = true;
    grant(claimer);
    engine::Transform* own = transform();
    if (engine::GameObject* effect = unlockTemplate.Get()) engine::Instantiate(effect, own->position(), own->rotation());
    if (auto* anim = gameObject()->GetComponent<engine::Animation>(); anim && anim->clip()) anim->Play();
    engine::Object::Destroy(gameObject(), CLAIMED_LIFE);
}

void ItemOnFloor::grant(IPrizeClaimer* claimer) {
    // An item needs a definition, a count of at least 1 and a class counted by quantity. Failing
    // any of these drops only the item: the resource and the skill are judged separately.
    const bool item = prizeItemInfo && prizeItemQty >= 1 && InvItemInfo::isQtyItem(prizeItemInfo->itemClass);
    const bool resource = prizeResouceType != QuantityResourceEnum::NONE && prizeResourceQty != 0;
    if (item || resource) {
        if (Inventory* inv = Inventory::mainInstance()) {
            if (item) inv->addInvItemQty(prizeItemInfo.Get(), prizeItemQty);
            if (resource) inv->addQuantityResource(prizeResouceType, prizeResourceQty, std::string("ItemOnFloor"));
        } else if (!*s_WarnedNoProfile) {
            *s_WarnedNoProfile = true;
            engine::Log::Warning("ItemOnFloor: no profile to grant \"" + gameObject()->GetName() + "\" to");
        }
    }
    // Outside the profile check on purpose of order: the skill needs only the claimer, so it still
    // runs when there is no inventory to receive the rest.
    if (SkillInfo* skill = prizeSkillInfo.Get()) claimer->runPrizeSkillEvents(skill, prizeSkilllevel, 0, PRIZE_EVENT_END_TIME);
}
