#pragma once
// ResourcesLoadedInlineTexture2DWithUVRect — a texture reference with the
// part of the texture to show.

#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "engine/math/Rect.h"

class ResourcesLoadedInlineTexture2DWithUVRect : public ResourcesLoadedInlineTexture2D {
    BD_REFLECT_RECORD(ResourcesLoadedInlineTexture2DWithUVRect)
    engine::Rect uvRect{0, 0, 1, 1};  // the part shown, in texture space
};
