#pragma once
// X7093KeycodeData — one keycode promotion banner of the game-portal
// edition, as the server sends it; the picture is downloaded beside it and
// held by the row.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class X7093KeycodeData {
    BD_REFLECT_RECORD(X7093KeycodeData)

    int32_t Index = 0;                       // order of the banner
    std::string Url;                         // address of the banner's picture
    engine::Ref<engine::Texture2D> Texture;  // the downloaded picture (never a column); reads TextureOwner
    std::shared_ptr<engine::Texture2D> TextureOwner;  // keeps the picture for as long as the row lives
};
