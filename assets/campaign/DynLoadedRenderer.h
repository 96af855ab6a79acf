#pragma once
// DynLoadedRenderer — a campaign asset reference to a renderer (any kind of renderer).

#include "assets/campaign/DynLoadedComponent.h"
#include "engine/render/Renderer.h"

class DynLoadedRenderer : public DynLoadedComponentOf<engine::Renderer, false> {
    BD_REFLECT_OBJECT(DynLoadedRenderer)
public:
    using LoadVarsRenderer = LoadVarsOf;
    std::shared_ptr<LoadVarsRenderer> getLoadVarsRenderer() { return getTypedLoadVars(); }
};
