/*
 * Registers DynLoadedRenderer with its resRef field, whose inherited member pointer is cast to
 * this class.
 */
#include "assets/campaign/DynLoadedRenderer.h"

BD_REGISTER_TYPE(DynLoadedRenderer)

void DynLoadedRenderer::Reflect(engine::TypeBuilder<DynLoadedRenderer>& type) {
    type.Base<DynLoadedComponent>().Field("resRef", static_cast<engine::Ref<engine::Renderer> DynLoadedRenderer::*>(&DynLoadedRenderer::resRef));
}
