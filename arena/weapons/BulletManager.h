#pragma once
// Zestrun::BulletManager — the one pool of the arena's bullets, by template
// name. CreateBullet hands out an inactive copy of a template (InitBullet
// activates it); ReturnBullet parks it, or destroys it once the pool has
// been destroyed; a missing bullet is ignored. I() makes the pool on first
// use; a second pool destroys its own object.

#include "arena/weapons/BaseBullet.h"
#include "assets/arena/GameObjectCache.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class BulletManager : public GameObjectCache<BaseBullet> {
    BD_REFLECT_OBJECT(BulletManager)
public:
    static BulletManager* I();
    static bool IsDestroyed();

    static BaseBullet* CreateBullet(BaseBullet* bulletTemplate);
    static void ReturnBullet(BaseBullet* bullet);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
