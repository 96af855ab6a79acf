#include "profile/services/advert/MobManager.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(MobManager)

void MobManager::Reflect(engine::TypeBuilder<MobManager>& type) { type.Base<engine::Component>(); }

MobBase* MobManager::Mob() {
    if (!m_Mob) {
        MobBase* mob = gameObject()->GetComponent<MobBase>();
        if (!mob) mob = gameObject()->AddComponent<MobBase>();
        m_Mob = engine::Ref<MobBase>(mob);
    }
    return m_Mob.Get();
}
