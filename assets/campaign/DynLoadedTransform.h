#pragma once
// DynLoadedTransform — a campaign asset reference to the loaded object's transform (an item's attachment model).

#include "assets/campaign/DynLoadedComponent.h"
#include "engine/core/object/Transform.h"

class DynLoadedTransform : public DynLoadedComponentOf<engine::Transform, false> {
    BD_REFLECT_OBJECT(DynLoadedTransform)
public:
    using LoadVarsTransform = LoadVarsOf;
    std::shared_ptr<LoadVarsTransform> getLoadVarsTransform() { return getTypedLoadVars(); }
};
