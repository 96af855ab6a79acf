/*
 * Registers DynLoadedAnimation and exposes resRef, cast because the member belongs to a template
 * base.
 */
#include "assets/campaign/DynLoadedAnimation.h"

BD_REGISTER_TYPE(DynLoadedAnimation)

void DynLoadedAnimation::Reflect(engine::TypeBuilder<DynLoadedAnimation>& type) {
    type.Base<DynLoadedComponent>().Field("resRef", static_cast<engine::Ref<engine::Animation> DynLoadedAnimation::*>(&DynLoadedAnimation::resRef));
}
