/*
 * Ties an effect slot to one particular flight of a pooled bullet by comparing launch counts, so
 * that emptying the slot cannot cut short a later shot.
 */
#include "combat/unit/ActionParticleSlots.h"

#include <algorithm>

#include "combat/bullets/Bullet.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace action_particles {

Slot& Slot::operator=(engine::Transform* held) {
    m_Held = held;
    const Bullet* b = held ? held->gameObject()->GetComponent<Bullet>() : nullptr;
    // Plain effects and empty slots get 0, which does no harm because ClearSlot compares launches
    // only for a bullet.
    m_Launch = b ? b->launchCount : 0;
    return *this;
}

void ClearSlot(Slot& slot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff) {
    engine::Transform* t = slot.Get();
    Bullet* b = t ? t->gameObject()->GetComponent<Bullet>() : nullptr;
    if (b && (b->inCache || b->launchCount != slot.launch())) t = nullptr;  // ended on its own: not ours now
    if (t) {
        float remain = minRemainLife;
        if (minRemainLife < maxRemainLife && emitOff) {
            float life = 0;
            for (engine::ParticleSystem* ps : t->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                ps->Stop(false);
                life = std::max(life, ps->m_StartLifetime.Max());
            }
            // With a window of 0.5 to 2, a longest lifetime of 3 gives 2, and an object without
            // particle systems gives 0.5.
            remain = std::clamp(life, minRemainLife, maxRemainLife);
        }
        if (detachParent) t->SetParent(nullptr, true);
        if (remain <= 0 && b)
            b->DestroyBeforeLifeEnd();
        else
            engine::Object::Destroy(t->gameObject(), remain);
    }
    slot = nullptr;
}

}  // namespace action_particles
