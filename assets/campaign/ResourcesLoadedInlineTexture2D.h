#pragma once
// ResourcesLoadedInlineTexture2D — a resources-loaded reference to a 2D
// texture (head icons, card graphics, item icons).

#include "assets/campaign/ResourcesLoadedInline.h"
#include "engine/content/assets/Texture2D.h"

class ResourcesLoadedInlineTexture2D : public ResourcesLoadedInline<engine::Texture2D> {
    BD_REFLECT_RECORD(ResourcesLoadedInlineTexture2D)
};
