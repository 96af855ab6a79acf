#include "campaign/battle/ItemOnFloor.h"

#include "campaign/battle/IPrizeClaimer.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(ItemOnFloor)

void ItemOnFloor::Reflect(engine::TypeBuilder<ItemOnFloor>& type) {
    type.Base<engine::Component>()
        .Field("PrizeSkillInfo", &ItemOnFloor::PrizeSkillInfo)
        .Field("PrizeSkilllevel", &ItemOnFloor::PrizeSkilllevel);
}

bool ItemOnFloor::Claim(IPrizeClaimer* claimer) {
    if (claimed || !IsAlive() || !claimer || !claimer->canClaimFloorPrize()) return false;
    claimed = true;
    if (SkillInfo* skill = PrizeSkillInfo.Get()) claimer->runPrizeSkillEvents(skill, PrizeSkilllevel, 0, PRIZE_EVENT_END_TIME);
    engine::Object::Destroy(gameObject());
    return true;
}

void ItemOnFloor::OnZoneEntered(engine::Collider& other) {
    // The unit's components sit on the collider's object, or on the object
    // of the body that carries the collider.
    IPrizeClaimer* claimer = other.gameObject()->GetComponent<IPrizeClaimer>();
    if (!claimer)
        if (engine::Rigidbody* body = other.attachedRigidbody()) claimer = body->gameObject()->GetComponent<IPrizeClaimer>();
    Claim(claimer);
}
