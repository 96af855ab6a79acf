/*
 * Keeps one component registered in s_Instance, which OnCreated fills, Instance reads and
 * OnDestroyed clears.
 */
#include "debug/ToyManager.h"

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(ToyManager)
BD_REGISTER_TYPE(SoundEnum)

namespace {
engine::Static<ToyManager*> s_Instance{nullptr};  // the registered instance
}

void Reflect(engine::EnumBuilder<SoundEnum>& e) { e.Value("PopupSetting", SoundEnum::PopupSetting); }

void ToyManager::Reflect(engine::TypeBuilder<ToyManager>& type) { type.Base<engine::Component>(); }

ToyManager* ToyManager::Instance() {
    if (*s_Instance) return *s_Instance;
    engine::GameObject* go = engine::GameObject::Create("ToyManager");
    // The new component is not stored here; it registers itself in OnCreated.
    return go->AddComponent<ToyManager>();
}

void ToyManager::OnCreated() {
    // A duplicate leaves before registering, so the first instance stays in place.
    if (*s_Instance && *s_Instance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ToyManager::OnDestroyed() {
    // The test keeps a dying duplicate from clearing the registered instance.
    if (*s_Instance == this) *s_Instance = nullptr;
}

void ToyManager::playSound(SoundEnum sound) { (void)sound; }
