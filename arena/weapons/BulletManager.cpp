/*
 * Static calls reach one registered pool: I() adds the component to a new object, OnCreated
 * records it in the shared reference and clears the destroyed flag, and OnDestroyed undoes both.
 * I() reads the reference straight after adding the component, so it relies on OnCreated having
 * run by then.
 */
#include "arena/weapons/BulletManager.h"

#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"

BD_REGISTER_TYPE(Zestrun::BulletManager)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<BulletManager>> s_Instance;  // the registered pool, or none
engine::Static<bool> s_IsDestroyed{true};               // no pool registered yet, or it was destroyed
}  // namespace

void BulletManager::Reflect(engine::TypeBuilder<BulletManager>& type) { type.Base<GameObjectCache<BaseBullet>>(); }

BulletManager* BulletManager::I() {
    if (!*s_Instance) engine::GameObject::Create("BulletManager")->AddComponent<BulletManager>();
    return s_Instance->Get();
}

bool BulletManager::IsDestroyed() { return *s_IsDestroyed; }

void BulletManager::OnCreated() {
    if (*s_Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<BulletManager>(this);
    *s_IsDestroyed = false;
}

void BulletManager::OnDestroyed() {
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() != GetInstanceID()) return;
    *s_Instance = engine::Ref<BulletManager>();
    *s_IsDestroyed = true;
}

BaseBullet* BulletManager::CreateBullet(BaseBullet* bulletTemplate) {
    if (!bulletTemplate) return nullptr;
    BaseBullet* bullet = I()->CreateFromCache(bulletTemplate);
    if (bullet) bullet->gameObject()->SetActive(false);
    return bullet;
}

void BulletManager::ReturnBullet(BaseBullet* bullet) {
    if (!bullet || !bullet->IsAlive()) return;
    // The flag must be tested before I(), which would otherwise build a new pool just to park this
    // bullet. It starts true, so a bullet returned before any pool exists is destroyed too.
    if (IsDestroyed()) {
        engine::Object::Destroy(bullet->gameObject());
        return;
    }
    I()->ReturnToCache(bullet);
}

}  // namespace Zestrun
