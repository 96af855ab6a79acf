/*
 * Hands the whole game object, not just this component, to the engine's delayed destruction when
 * the component starts.
 */
#include "foundation/components/AutoDestroy.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(AutoDestroy)

void AutoDestroy::Reflect(engine::TypeBuilder<AutoDestroy>& type) {
    type.Base<engine::Component>().Field("delayDestroyTime", &AutoDestroy::delayDestroyTime);
}

void AutoDestroy::OnStarted() { engine::Object::Destroy(gameObject(), delayDestroyTime); }
