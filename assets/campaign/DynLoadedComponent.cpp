/*
 * Registers the abstract component reference type, adding no fields to DynLoadedRes.
 */
#include "assets/campaign/DynLoadedComponent.h"

BD_REGISTER_TYPE(DynLoadedComponent)

void DynLoadedComponent::Reflect(engine::TypeBuilder<DynLoadedComponent>& type) { type.Base<DynLoadedRes>(); }
