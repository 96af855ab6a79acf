/*
 * Sets up an effect in two passes: the common actions run first, then the variations whose name id
 * matches the given one.
 */
#include "combat/stats/CharDependentEffect.h"

BD_REGISTER_TYPE(CharDependentEffect)
BD_REGISTER_TYPE(CharDependentEffect::PerCharAction)

void CharDependentEffect::PerCharAction::Reflect(engine::TypeBuilder<PerCharAction>& type) {
    type.Field("nameId", &PerCharAction::nameId).Field("actions", &PerCharAction::actions);
}

void CharDependentEffect::Reflect(engine::TypeBuilder<CharDependentEffect>& type) {
    type.Base<engine::Component>()
        .Field("initCommon", &CharDependentEffect::initCommon)
        .Field("initVariations", &CharDependentEffect::initVariations);
}

void CharDependentEffect::Init(int nameId) {
    initCommon.Invoke();
    // The loop does not stop at a match, so several entries with the same id all run, in list
    // order. An id without entries gets the common actions only.
    for (PerCharAction& entry : initVariations)
        if (entry.nameId == nameId) entry.actions.Invoke();
}
