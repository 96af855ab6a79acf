#pragma once
// ResourcesLoadedInlineGameObject — a resources-loaded reference to a
// template (a placed map object's source).

#include "assets/campaign/ResourcesLoadedInline.h"
#include "engine/core/object/GameObject.h"

class ResourcesLoadedInlineGameObject : public ResourcesLoadedInline<engine::GameObject> {
    BD_REFLECT_RECORD(ResourcesLoadedInlineGameObject)
};
