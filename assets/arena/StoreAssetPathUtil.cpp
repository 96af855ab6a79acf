/*
 * Files a component's item load with AsyncLoadManager under a key built from the component's id
 * and a text, and ends it by the same key. AsyncLoad passes on the item's routine with freeRes
 * inside the put-off release. Unload holds no pointer to the job, so it must be given an equal
 * component and text.
 */
#include "assets/arena/StoreAssetPathUtil.h"

#include <functional>

namespace Zestrun {

StoreAssetPathUtil::AsyncLoadReferenceKey::AsyncLoadReferenceKey(int32_t id, engine::Text text)
    : targetComponentId(id), referenceKeyString(std::move(text)) {
    const uint32_t textHash =
        referenceKeyString ? static_cast<uint32_t>(std::hash<std::string>{}(*referenceKeyString)) : 0u;
    // Added as unsigned, since signed overflow would be undefined.
    hashCode = static_cast<int32_t>(static_cast<uint32_t>(targetComponentId) + textHash);
}

bool StoreAssetPathUtil::AsyncLoadReferenceKey::Equals(const IRoutineKey& other) const {
    const auto* o = dynamic_cast<const AsyncLoadReferenceKey*>(&other);
    return o && o->targetComponentId == targetComponentId && o->referenceKeyString == referenceKeyString;
}

RoutineKey StoreAssetPathUtil::MakeKey(engine::Component* target, const engine::Text& key) {
    // A null target takes id 0, so null targets with equal texts share one key and replace each
    // other's jobs.
    return std::make_shared<AsyncLoadReferenceKey>(target ? target->GetInstanceID() : 0, key);
}

engine::Wait StoreAssetPathUtil::AsyncLoad(engine::Component* target, const engine::Text& key, IStoreAssetPath* item,
                                           Handler finish, Handler cancel, Handler unload, Handler delayedUnload) {
    const RoutineKey routineKey = MakeKey(target, key);
    if (!item) {
        if (AsyncLoadManager* manager = AsyncLoadManager::GetInstance()) manager->Unload(routineKey, true);
        return {};
    }
    // The caller's handler runs before freeRes and still finds the reference held. The item is
    // captured as a raw pointer and must outlive this release.
    Handler release = delayedUnload ? Handler([delayedUnload, item] {
        delayedUnload();
        item->freeRes();
    })
                                    : Handler(item, &IStoreAssetPath::freeRes);
    return AsyncLoadManager::Instance()->StartCoroutineManaged(target ? target->gameObject() : nullptr, routineKey,
                                                               item->loadRes(), finish, cancel, unload, release);
}

void StoreAssetPathUtil::Unload(engine::Component* target, const engine::Text& key) { Unload(target, key, true); }

void StoreAssetPathUtil::Unload(engine::Component* target, const engine::Text& key, bool delayUnloadAction) {
    if (AsyncLoadManager* manager = AsyncLoadManager::GetInstance()) manager->Unload(MakeKey(target, key), delayUnloadAction);
}

}  // namespace Zestrun
