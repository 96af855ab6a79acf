#pragma once
// DynLoadedSkinnedMeshRenderer — a campaign asset reference to a skinned mesh renderer (an item's swappable part mesh).

#include "assets/campaign/DynLoadedComponent.h"
#include "engine/render/SkinnedMeshRenderer.h"

class DynLoadedSkinnedMeshRenderer : public DynLoadedComponentOf<engine::SkinnedMeshRenderer, false> {
    BD_REFLECT_OBJECT(DynLoadedSkinnedMeshRenderer)
public:
    using LoadVarsSkinnedMeshRenderer = LoadVarsOf;
    std::shared_ptr<LoadVarsSkinnedMeshRenderer> getLoadVarsSkinnedMeshRenderer() { return getTypedLoadVars(); }
};
