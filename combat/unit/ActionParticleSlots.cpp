#include "combat/unit/ActionParticleSlots.h"

#include <algorithm>

#include "combat/bullets/Bullet.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace action_particles {

void ClearSlot(engine::Ref<engine::Transform>& slot, float minRemainLife, float maxRemainLife, bool detachParent,
               bool emitOff) {
    if (engine::Transform* t = slot.Get()) {
        float remain = minRemainLife;
        if (minRemainLife < maxRemainLife && emitOff) {
            float life = 0;
            for (engine::ParticleSystem* ps : t->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                ps->Stop(false);
                life = std::max(life, ps->m_StartLifetime.Max());
            }
            remain = std::clamp(life, minRemainLife, maxRemainLife);
        }
        if (detachParent) t->SetParent(nullptr, true);
        Bullet* b = t->gameObject()->GetComponent<Bullet>();
        if (remain <= 0 && b)
            Bullet::DestroyToCache(b);
        else
            engine::Object::Destroy(t->gameObject(), remain);
    }
    slot = nullptr;
}

}  // namespace action_particles
