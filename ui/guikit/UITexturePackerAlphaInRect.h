#pragma once
// UITexturePackerAlphaInRect — packs textures into one square atlas and,
// inside a region reserved at the atlas's bottom-left corner, writes a
// reduced greyscale copy of each packed texture's alpha: its alpha image.
// Three layouts of the reserved region (reserve sides) are fixed: 0 the
// left third, 1 the bottom third, 2 the bottom-left quarter. Colour
// rectangles map to their alpha rectangles by ReserveSideInfo::ToAlphaRect.
//
// Results are one rectangle per input texture, in input order, in
// fractions of the atlas (y up); a missing or empty (0-wide or 0-high)
// texture gets (0, 0, 0, 0). No
// result (nullopt) when the atlas would need more than maxSize on a side,
// when the reserve side is not 0-2 (logged), or when the reserved region
// cannot be placed at the origin (logged).

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "ui/guikit/MaxRectsBinPack.h"

namespace engine {
class Texture2D;
}

class UITexturePackerAlphaInRect : public MaxRectsBinPack {
public:
    struct ReserveSideInfo {
        int reserveSide = 0;
        float reserveXScale = 0;    // reserved width over atlas width
        float reserveYScale = 0;    // reserved height over atlas height
        float texCoordXScale = 0;   // colour rectangle to alpha rectangle
        float texCoordXAdd = 0;     // in fractions of the atlas width
        float texCoordYScale = 0;
        float texCoordYAdd = 0;     // in fractions of the atlas height

        engine::Rect ToAlphaRect(const engine::Rect& rect, float texWidth, float texHeight) const;
    };
    // Index = reserve side.
    static const std::vector<ReserveSideInfo>& reserveSideInfoTable();

    UITexturePackerAlphaInRect(int width, int height, bool rotations) : MaxRectsBinPack(width, height, rotations) {}

    // The start side of a packing: the least power of two not below the
    // largest side (at least 4), capped at maxSize, doubled while below
    // maxSize and its square below the area the textures and the reserve
    // need. 0 for a reserve side outside 0-2.
    static int StartSize(const std::vector<engine::Texture2D*>& textures, int maxSize, int reserveSide);
    // Chooses the least square size that the textures and the reserve can fill, then packs.
    static std::optional<std::vector<engine::Rect>> PackTextures(engine::Texture2D& atlas,
                                                                 const std::vector<engine::Texture2D*>& textures,
                                                                 int padding, int maxSize, int reserveSide);
    // Packs at width x height (the larger side for both), doubling while the textures do not fit.
    static std::optional<std::vector<engine::Rect>> PackTextures(engine::Texture2D& atlas,
                                                                 const std::vector<engine::Texture2D*>& textures,
                                                                 int width, int height, int padding, int maxSize,
                                                                 int reserveSide);
};

// A sprite name that stands for another sprite of a packed atlas.
struct SPSpriteAliasInfo {
    std::string aliasName;
    std::string sourceName;
};
