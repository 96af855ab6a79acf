/*
 * Registers two battle interface types and resolves a physics collider to the prize claimer it
 * belongs to.
 */
#include "campaign/battle/INearestTargetSearch.h"
#include "campaign/battle/IPrizeClaimer.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(IPrizeClaimer)
BD_REGISTER_TYPE(INearestTargetSearch)

IPrizeClaimer* IPrizeClaimer::behind(engine::Collider* collider) {
    if (!collider || !collider->IsAlive()) return nullptr;
    // The collider's own object is asked first, so a claimer there wins over one on the rigidbody.
    if (auto* claimer = collider->gameObject()->GetComponent<IPrizeClaimer>()) return claimer;
    if (engine::Rigidbody* body = collider->attachedRigidbody()) return body->gameObject()->GetComponent<IPrizeClaimer>();
    return nullptr;
}
