#include "arena/weapons/AutoDestroy.h"

BD_REGISTER_TYPE(Zestrun::AutoDestroy)

namespace Zestrun {

void AutoDestroy::Reflect(engine::TypeBuilder<AutoDestroy>& type) {
    type.Base<engine::Component>()
        .Field("delayDestroyTime", &AutoDestroy::delayDestroyTime)
        .Field("allowCache", &AutoDestroy::allowCache)
        .Field("m_CacheMode", &AutoDestroy::m_CacheMode, engine::NonSerialized)
        .Method("ReturnToCache", &AutoDestroy::ReturnToCache);
}

void AutoDestroy::OnStarted() {
    if (!m_CacheMode) engine::Object::Destroy(gameObject(), delayDestroyTime);
}

void AutoDestroy::CreatedFromCache(ReturnAction returnAction) {
    CancelInvoke("ReturnToCache");
    m_returnCacheAction = std::move(returnAction);
    m_CacheMode = true;
    Invoke("ReturnToCache", delayDestroyTime);
}

void AutoDestroy::ReturnToCache() {
    ReturnAction action = std::move(m_returnCacheAction);
    m_returnCacheAction = nullptr;
    m_CacheMode = false;
    if (action) action(gameObject());
}

void AutoDestroy::OnReturnedToCache() {
    m_returnCacheAction = nullptr;
    m_CacheMode = false;
}

}  // namespace Zestrun
