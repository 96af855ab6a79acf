#pragma once
// Zestrun::FXCache — the one pool of the arena's short-lived effects
// (muzzle flashes, flames, bullet ends), pooled by template name.
//
// CreateFX gives an active copy of a template at the scene root: a plain
// copy when the template's AutoDestroy forbids pooling, else a pooled one
// whose AutoDestroy hands it back after its lifetime (a copy without
// AutoDestroy stays out until its user calls ReturnFX). ReturnFX parks a
// copy, or destroys it when pooling is forbidden or the pool has been
// destroyed; it ignores a missing object. I() makes the pool on first use.

#include "arena/weapons/AutoDestroy.h"
#include "assets/arena/GameObjectCache.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class FXCache : public GameObjectCache<engine::Transform> {
    BD_REFLECT_OBJECT(FXCache)
public:
    static FXCache* I();
    static bool IsDestroyed();

    static engine::GameObject* CreateFX(engine::GameObject* fxTemplate);
    static void ReturnFX(engine::GameObject* fx);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
