#include "profile/services/advert/MobManager.h"

#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/advert/PavikMob.h"

BD_REGISTER_TYPE(MobManager)

void MobManager::Reflect(engine::TypeBuilder<MobManager>& type) { type.Base<engine::Component>(); }

void MobManager::OnCreated() {
    // The promotion wrapper starts with the front, so its plug-in is ready by
    // the first request; without it the choice waits for the first request,
    // so a wrapper placed on the object until then is the one used.
    if (RegisterSingleton() && GameConfig::EnablePavikMob) createMob();
}

template <class T>
MobBase* MobManager::Attach() {
    if (T* existing = gameObject()->GetComponent<T>()) return existing;
    T* added = gameObject()->AddComponent<T>();
    added->init();
    return added;
}

void MobManager::createMob() {
    m_Mob = engine::Ref<MobBase>(GameConfig::EnablePavikMob ? Attach<PavikMob>() : Attach<MobBase>());
}

MobBase* MobManager::Mob() {
    if (!m_Mob) createMob();
    return m_Mob.Get();
}

void MobManager::OnAppPause(bool paused) {
    if (MobBase* mob = m_Mob.Get()) mob->pause(paused);
}
