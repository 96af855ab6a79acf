/*
 * Ends an effect copy on one of two timers that m_CacheMode keeps apart, so a pooled copy is never
 * also queued for destruction by OnStarted. A negative delay is taken as 0 in cache mode.
 */
#include "arena/weapons/AutoDestroy.h"

#include <algorithm>

#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(Zestrun::AutoDestroy)

namespace Zestrun {

void AutoDestroy::Reflect(engine::TypeBuilder<AutoDestroy>& type) {
    type.Base<engine::Component>()
        .Field("delayDestroyTime", &AutoDestroy::delayDestroyTime)
        .Field("allowCache", &AutoDestroy::allowCache)
        .Field("m_CacheMode", &AutoDestroy::m_CacheMode, engine::NonSerialized);
}

void AutoDestroy::OnStarted() {
    if (!m_CacheMode) engine::Object::Destroy(gameObject(), delayDestroyTime);
}

void AutoDestroy::CreatedFromCache(ReturnAction returnAction) {
    m_returnCacheAction = std::move(returnAction);
    m_CacheMode = true;
    m_ReturnTime = engine::Time::time() + std::max(delayDestroyTime, 0.0f);
}

void AutoDestroy::OnFrame() {
    if (m_CacheMode && engine::Time::time() >= m_ReturnTime) ReturnToCache();
}

// The callback is moved out and the fields are cleared before it is called, so the callback may
// re-arm or reset this component without its changes being overwritten here.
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
