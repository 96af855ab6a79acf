#pragma once
// DynLoadedAnimation — a campaign asset reference to the engine's legacy animation component; the direct object must be exactly an Animation.

#include "assets/campaign/DynLoadedComponent.h"
#include "engine/anim/Animation.h"

class DynLoadedAnimation : public DynLoadedComponentOf<engine::Animation, true> {
    BD_REFLECT_OBJECT(DynLoadedAnimation)
public:
    using LoadVarsAnimation = LoadVarsOf;
    std::shared_ptr<LoadVarsAnimation> getLoadVarsAnimation() { return getTypedLoadVars(); }
};
