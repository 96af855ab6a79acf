#pragma once
// ResourcesLoadedInlineSprite — a resources-loaded reference to a sprite (a
// skill's name graphic).

#include "assets/campaign/ResourcesLoadedInline.h"
#include "engine/content/assets/Sprite.h"

class ResourcesLoadedInlineSprite : public ResourcesLoadedInline<engine::Sprite> {
    BD_REFLECT_RECORD(ResourcesLoadedInlineSprite)
};
