/*
 * Registers the transform reference for reflection, with the inherited resRef cast to this class's
 * member type.
 */
#include "assets/campaign/DynLoadedTransform.h"

BD_REGISTER_TYPE(DynLoadedTransform)

void DynLoadedTransform::Reflect(engine::TypeBuilder<DynLoadedTransform>& type) {
    type.Base<DynLoadedComponent>().Field("resRef", static_cast<engine::Ref<engine::Transform> DynLoadedTransform::*>(&DynLoadedTransform::resRef));
}
