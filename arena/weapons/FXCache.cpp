#include "arena/weapons/FXCache.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"

BD_REGISTER_TYPE(Zestrun::FXCache)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<FXCache>> s_Instance;  // the registered pool, or none
engine::Static<bool> s_IsDestroyed{true};         // no pool registered yet, or it was destroyed
}  // namespace

void FXCache::Reflect(engine::TypeBuilder<FXCache>& type) { type.Base<GameObjectCache<engine::Transform>>(); }

FXCache* FXCache::I() {
    if (!*s_Instance) engine::GameObject::Create("FXCache")->AddComponent<FXCache>();
    return s_Instance->Get();
}

bool FXCache::IsDestroyed() { return *s_IsDestroyed; }

void FXCache::OnCreated() {
    if (*s_Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<FXCache>(this);
    *s_IsDestroyed = false;
}

void FXCache::OnDestroyed() {
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() != GetInstanceID()) return;
    *s_Instance = engine::Ref<FXCache>();
    *s_IsDestroyed = true;
}

engine::GameObject* FXCache::CreateFX(engine::GameObject* fxTemplate) {
    if (fxTemplate == nullptr) return nullptr;
    const AutoDestroy* lifetime = fxTemplate->GetComponent<AutoDestroy>();
    if (lifetime != nullptr && !lifetime->allowCache) {
        engine::GameObject* fresh = engine::Instantiate(fxTemplate);
        if (fresh != nullptr) fresh->SetActive(true);
        return fresh;
    }
    engine::Transform* copy = I()->CreateFromCache(fxTemplate->transform());
    if (copy == nullptr) return nullptr;
    // Templates are kept inactive; a shown effect is active. Cache mode is
    // set before the copy's first frame, so it never destroys itself.
    copy->gameObject()->SetActive(true);
    if (auto* own = copy->gameObject()->GetComponent<AutoDestroy>())
        own->CreatedFromCache([](engine::GameObject* fx) { ReturnFX(fx); });
    return copy->gameObject();
}

void FXCache::ReturnFX(engine::GameObject* fx) {
    if (fx == nullptr || !fx->IsAlive()) return;
    AutoDestroy* lifetime = fx->GetComponent<AutoDestroy>();
    if (*s_IsDestroyed || !*s_Instance || (lifetime != nullptr && !lifetime->allowCache)) {
        engine::Object::Destroy(fx);
        return;
    }
    (*s_Instance)->ReturnToCache(fx->transform());
    if (lifetime != nullptr) lifetime->OnReturnedToCache();
}

}  // namespace Zestrun
