/*
 * Registers the skinned mesh renderer reference for reflection; the cast retypes the inherited
 * resRef as a member of this class.
 */
#include "assets/campaign/DynLoadedSkinnedMeshRenderer.h"

BD_REGISTER_TYPE(DynLoadedSkinnedMeshRenderer)

void DynLoadedSkinnedMeshRenderer::Reflect(engine::TypeBuilder<DynLoadedSkinnedMeshRenderer>& type) {
    type.Base<DynLoadedComponent>().Field("resRef", static_cast<engine::Ref<engine::SkinnedMeshRenderer> DynLoadedSkinnedMeshRenderer::*>(&DynLoadedSkinnedMeshRenderer::resRef));
}
