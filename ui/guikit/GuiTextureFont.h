#pragma once
// GuiTextureFont — a font of one texture per character code, for the
// GUI-texture kit. It fills rows of screen texture elements with the glyphs
// of a string, and measures and draws strings and word-wrapped paragraphs
// in the immediate-mode GUI pass (rectangles in GUI pixels, y down; align
// is an anchor code 0-8, upper left to lower right; scales multiply
// texture pixels). Characters are bytes of the string.
//
// A paragraph whose bound takes no character (its width below one pixel at
// the scale) and whose scaled line height cannot raise the running height
// would never end; it is measured and drawn as with a zero scale, with one
// warning.

#include <string>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Rect.h"

namespace engine {
class GUITexture;
}

class GuiTextureFont : public engine::Component {
    BD_REFLECT_OBJECT(GuiTextureFont)
public:
    int startChar = 0;                                       // code of the first texture
    std::vector<engine::Ref<engine::Texture2D>> fontTextureArray;  // entry i: code startChar + i
    float charSpacing = 0;                                   // pixels between glyphs
    float spaceWidth = 12;                                   // pixels a space advances
    float lineHeight = 16;                                   // pixels per paragraph line

    // The glyph of a code; none outside the array or for an empty entry.
    engine::Texture2D* operator[](char c) const;
    bool Exist(char c) const;

    // Puts the glyphs of `str` into the elements' textures (enabling them),
    // from the string's end into the last slot when right-aligned (for
    // slots in screen order; reversed slots swap the sides); unfilled
    // slots are disabled. Characters without a glyph take no slot.
    void setString(const std::vector<engine::GUITexture*>& dest, bool destReversed, const std::string& str,
                   bool rightAlign) const;

    engine::Rect getDrawStringRect(const engine::Rect& boundRect, const std::string& t, float xScale, float yScale,
                                   int align, bool truncateAtRight) const;
    engine::Rect getDrawSubstringRect(const engine::Rect& boundRect, const std::string& t, int startCharIndex,
                                      int lastCharIndex, float xScale, float yScale, int align,
                                      bool truncateAtRight) const;
    void drawString(const engine::Rect& boundRect, const std::string& t, float xScale, float yScale, int align) const;
    void drawSubstring(const engine::Rect& boundRect, const std::string& t, int startCharIndex, int lastCharIndex,
                       float xScale, float yScale, int align) const;

    // Breaks one line of at most xMax unscaled pixels from startCharIndex:
    // returns its width and sets lastCharIndex to the index after it.
    int getDrawStringPixelWidth(int xMax, const std::string& t, int startCharIndex, int& lastCharIndex) const;
    // The first index at or after start that is not a space, or the length.
    static int skipWhiteSpace(const std::string& t, int startCharIndex);

    engine::Rect getDrawParagraphRect(const engine::Rect& boundRect, const std::string& t, float xScale, float yScale,
                                      int align) const;
    void drawParagraph(const engine::Rect& boundRect, const std::string& t, float xScale, float yScale,
                       int align) const;

private:
    // Whether a paragraph can end (see the header); logs the warning when not.
    bool ParagraphEnds(const engine::Rect& boundRect, int xMax, float step) const;
};
