/*
 * Keeps a queue of references on one persistent object reached through anyInstance. getInstance
 * reuses that object or builds it, Add and Remove edit the queue, and OnFrame only decides whether
 * the component stays enabled.
 */
#include "assets/campaign/DynLoadedResFreer.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(DynLoadedResFreer)

engine::Static<engine::Ref<DynLoadedResFreer>> DynLoadedResFreer::anyInstance;

void DynLoadedResFreer::Reflect(engine::TypeBuilder<DynLoadedResFreer>& type) {
    type.Base<engine::Component>().Field("freeQueue", &DynLoadedResFreer::freeQueue, engine::NonSerialized);
}

DynLoadedResFreer* DynLoadedResFreer::getInstance() {
    if (DynLoadedResFreer* f = anyInstance->Get()) return f;
    engine::GameObject* go = engine::GameObject::Create("DynLoadedResFreer");
    auto* freer = go->AddComponent<DynLoadedResFreer>();
    *anyInstance = freer;
    engine::GameObject::DontDestroyOnLoad(go);
    return freer;
}

DynLoadedResFreer* DynLoadedResFreer::getExistingInstance() { return anyInstance->Get(); }

void DynLoadedResFreer::Add(DynLoadedRes* reference) {
    if (!reference) return;
    if (std::any_of(freeQueue.begin(), freeQueue.end(), [&](const auto& r) { return r.Get() == reference; })) return;
    freeQueue.emplace_back(reference);
    SetEnabled(true);
}

bool DynLoadedResFreer::Remove(DynLoadedRes* reference) {
    if (!reference) return false;
    auto it = std::find_if(freeQueue.begin(), freeQueue.end(), [&](const auto& r) { return r.Get() == reference; });
    if (it == freeQueue.end()) return false;
    freeQueue.erase(it);
    return true;
}

void DynLoadedResFreer::OnCreated() {
    // The first instance claims the slot and a later one leaves it alone; OnDestroyed clears it
    // only for its current holder.
    if (!*anyInstance) *anyInstance = this;
    freeQueue.assign(6, engine::Ref<DynLoadedRes>());
}

void DynLoadedResFreer::OnDestroyed() {
    if (anyInstance->Get() == this) *anyInstance = nullptr;
}

void DynLoadedResFreer::OnFrame() {
    // Empty entries count towards the size: three entries switch the component off, four keep it
    // on. Add enables it again.
    if (freeQueue.size() < 4) SetEnabled(false);
}
