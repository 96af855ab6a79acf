#pragma once
// Zestrun::AutoDestroy — the arena's effect lifetime, on an effect template.
//
// A plain copy (not from the pool) destroys its object delayDestroyTime
// seconds (scaled game time) after it starts. A pooled copy is set to
// cache mode by CreatedFromCache before its first frame and instead hands
// itself back through its return callback after delayDestroyTime; a new
// CreatedFromCache replaces a return still pending. allowCache off makes
// every copy fresh (the pool copies the template and destroys it after
// its lifetime).

#include <functional>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class AutoDestroy : public engine::Component {
    BD_REFLECT_OBJECT(AutoDestroy)
public:
    using ReturnAction = std::function<void(engine::GameObject*)>;

    float delayDestroyTime = 0.0f;  // lifetime of a shown copy, seconds
    bool allowCache = true;         // copies may be pooled
    bool m_CacheMode = false;       // this copy came from the pool and returns to it
    ReturnAction m_returnCacheAction;  // how this copy returns to the pool

    void CreatedFromCache(ReturnAction returnAction);
    void ReturnToCache();
    void OnReturnedToCache();

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    // Game time at which a pooled copy hands itself back. A due time
    // checked each frame, not a delayed call: taking a copy again only
    // moves it, where cancelling a delayed call searches every pending one.
    float m_ReturnTime = 0.0f;
};

}  // namespace Zestrun
