/*
 * Draws and measures text whose characters are separate textures, looked up by character code from
 * startChar. Single lines go through drawSubstring, which measures the run for its alignment and
 * then repeats the same pen steps to draw it. Paragraphs are split by getDrawStringPixelWidth, in
 * unscaled texture pixels, and skipWhiteSpace drops the spaces at each break. Measuring and
 * drawing share these steps, so a change to the pen advance or the line breaking must be made on
 * both sides.
 */
#include "ui/guikit/GuiTextureFont.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/render/gui/GUI.h"
#include "engine/render/gui/GUIElement.h"

using engine::Rect;
using engine::Texture2D;

BD_REGISTER_TYPE(GuiTextureFont)

void GuiTextureFont::Reflect(engine::TypeBuilder<GuiTextureFont>& type) {
    type.Base<engine::Component>()
        .Field("startChar", &GuiTextureFont::startChar)
        .Field("fontTextureArray", &GuiTextureFont::fontTextureArray)
        .Field("charSpacing", &GuiTextureFont::charSpacing)
        .Field("spaceWidth", &GuiTextureFont::spaceWidth)
        .Field("lineHeight", &GuiTextureFont::lineHeight);
}

namespace {

// Going through unsigned char keeps codes of 128 and above from turning negative where char is
// signed.
int Code(char c) { return static_cast<unsigned char>(c); }

// The run's rectangle (width W, height H) placed in the bound by the code.
Rect Place(const Rect& bound, float w, float h, int align) {
    // The upper left corner is the default, and also serves codes outside 0 to 8. An 80 x 20 run
    // in a 200 x 50 bound at the origin with code 4 lands at (60, 15).
    Rect r(bound.x, bound.y, w, h);
    if (align < 0 || align > 8) return r;
    const int col = align % 3, row = align / 3;
    if (col == 1) r.x = bound.x + (bound.width - w) * 0.5f;
    if (col == 2) r.x = bound.x + bound.width - w;
    if (row == 1) r.y = bound.y + (bound.height - h) * 0.5f;
    if (row == 2) r.y = bound.y + bound.height - h;
    return r;
}

}  // namespace

// With startChar 48, '5' (code 53) takes entry 5. A code outside the array gives null, as does an
// empty entry.
Texture2D* GuiTextureFont::operator[](char c) const {
    const int i = Code(c) - startChar;
    if (i < 0 || i >= static_cast<int>(fontTextureArray.size())) return nullptr;
    return fontTextureArray[static_cast<size_t>(i)].Get();
}

bool GuiTextureFont::Exist(char c) const { return (*this)[c] != nullptr; }

// Fills one element per glyph and disables the rest. A right-aligned string is read from its end,
// so when the slots run out it loses its front, while a left-aligned one loses its end.
void GuiTextureFont::setString(const std::vector<engine::GUITexture*>& dest, bool destReversed, const std::string& str,
                               bool rightAlign) const {
    const int slots = static_cast<int>(dest.size());
    // Slots run forwards when both flags agree. For "42" right-aligned in five slots in normal
    // order, the step is -1: slot 4 gets '2', slot 3 gets '4', and slots 2 to 0 are disabled.
    const int step = destReversed == rightAlign ? 1 : -1;
    int slot = step == 1 ? 0 : slots - 1;
    int filled = 0;
    const int n = static_cast<int>(str.size());
    for (int k = 0; k < n && filled < slots; ++k) {
        const char c = str[static_cast<size_t>(rightAlign ? n - 1 - k : k)];
        Texture2D* glyph = (*this)[c];
        // A character without a glyph, a space included, uses up no slot.
        if (!glyph) continue;
        // A null element still uses up its slot, so the other characters keep their places.
        if (engine::GUITexture* e = dest[static_cast<size_t>(slot)]) {
            e->m_Texture = glyph;
            e->SetEnabled(true);
        }
        slot += step;
        ++filled;
    }
    for (; filled < slots; ++filled, slot += step)
        if (engine::GUITexture* e = dest[static_cast<size_t>(slot)]) e->SetEnabled(false);
}

Rect GuiTextureFont::getDrawStringRect(const Rect& boundRect, const std::string& t, float xScale, float yScale,
                                       int align, bool truncateAtRight) const {
    return getDrawSubstringRect(boundRect, t, 0, static_cast<int>(t.size()), xScale, yScale, align, truncateAtRight);
}

// Measures characters from startCharIndex up to but not including lastCharIndex, both held within
// the string.
Rect GuiTextureFont::getDrawSubstringRect(const Rect& boundRect, const std::string& t, int startCharIndex,
                                          int lastCharIndex, float xScale, float yScale, int align,
                                          bool truncateAtRight) const {
    lastCharIndex = std::min(lastCharIndex, static_cast<int>(t.size()));
    float pen = 0, w = 0, h = 0;
    for (int i = std::max(0, startCharIndex); i < lastCharIndex; ++i) {
        // Stops at the first character that would start beyond the bound; one that starts inside
        // is measured whole.
        if (truncateAtRight && pen >= boundRect.width) break;
        const char c = t[static_cast<size_t>(i)];
        if (Texture2D* g = (*this)[c]) {
            // The width is taken before the spacing is added, so neither trailing spacing nor
            // trailing spaces count. Two 10-pixel glyphs with spacing 2 at scale 1 give 22, though
            // the pen stands at 24.
            w = std::max(w, pen + static_cast<float>(g->width()) * xScale);
            h = std::max(h, static_cast<float>(g->height()) * yScale);
            pen += (charSpacing + static_cast<float>(g->width())) * xScale;
        } else if (c == ' ') {
            pen += spaceWidth * xScale;
        }
    }
    return Place(boundRect, w, h, align);
}

void GuiTextureFont::drawString(const Rect& boundRect, const std::string& t, float xScale, float yScale,
                                int align) const {
    drawSubstring(boundRect, t, 0, static_cast<int>(t.size()), xScale, yScale, align);
}

void GuiTextureFont::drawSubstring(const Rect& boundRect, const std::string& t, int startCharIndex, int lastCharIndex,
                                   float xScale, float yScale, int align) const {
    const Rect measured = getDrawSubstringRect(boundRect, t, startCharIndex, lastCharIndex, xScale, yScale, align, true);
    lastCharIndex = std::min(lastCharIndex, static_cast<int>(t.size()));
    // The pen is relative to the group begun below, so the bound's origin is taken off.
    float penX = measured.x - boundRect.x;
    const float penY = measured.y - boundRect.y;
    engine::GUI::BeginGroup(boundRect);
    for (int i = std::max(0, startCharIndex); i < lastCharIndex; ++i) {
        if (penX >= boundRect.width) break;
        const char c = t[static_cast<size_t>(i)];
        if (Texture2D* g = (*this)[c]) {
            engine::GUI::DrawTexture(Rect(penX, penY, static_cast<float>(g->width()) * xScale,
                                          static_cast<float>(g->height()) * yScale),
                                     g);
            penX += (charSpacing + static_cast<float>(g->width())) * xScale;
        } else if (c == ' ') {
            penX += spaceWidth * xScale;
        }
    }
    engine::GUI::EndGroup();
}

// Finds where a line starting at startCharIndex ends. It returns the line's width and sets
// lastCharIndex to the index just past its last character. With 10-pixel glyphs, no spacing,
// spaces of 5 and xMax 40, "AB CD" reaches 35 after C; D would make 45, so the line falls back to
// "AB", with width 20 and end 2.
int GuiTextureFont::getDrawStringPixelWidth(int xMax, const std::string& t, int startCharIndex,
                                            int& lastCharIndex) const {
    // Rounded up to whole texture pixels, so a line is never estimated narrower than it is drawn.
    const int spacing = static_cast<int>(std::ceil(charSpacing));
    const int space = static_cast<int>(std::ceil(spaceWidth));
    const int n = static_cast<int>(t.size());
    int pen = 0, width = 0, i = startCharIndex;
    int breakIndex = startCharIndex, breakWidth = 0;
    int wordEnd = startCharIndex;
    while (pen < xMax && i < n) {
        const char c = t[static_cast<size_t>(i)];
        if (Texture2D* g = (*this)[c]) {
            const int w = g->width();
            // The first glyph of a line is accepted even when it is wider than xMax; otherwise the
            // line would take nothing and the callers' loops would not advance.
            if (wordEnd > startCharIndex && pen + w > xMax) break;
            width = pen + w;
            pen += w + spacing;
            ++i;
            wordEnd = i;
        } else if (c == ' ') {
            // The break lies at the end of the word before the space, so a run of spaces does not
            // widen the line.
            breakIndex = wordEnd;
            breakWidth = width;
            pen += space;
            ++i;
        } else {
            ++i;
            // A character with neither glyph nor space width adds no width, but the line may break
            // after it.
            breakIndex = i;
            breakWidth = width;
            wordEnd = i;
        }
    }
    // The rest of the text fits, so no break is needed. Trailing spaces are consumed but not
    // counted in the width.
    if (i >= n) {
        lastCharIndex = i;
        return width;
    }
    if (breakIndex > startCharIndex) {
        lastCharIndex = breakIndex;
        return breakWidth;
    }
    // With no break point, a long word is cut after its last fitting glyph. If only spaces were
    // read, they are all consumed.
    lastCharIndex = wordEnd > startCharIndex ? wordEnd : i;
    return width;
}

int GuiTextureFont::skipWhiteSpace(const std::string& t, int startCharIndex) {
    const int n = static_cast<int>(t.size());
    int i = std::max(0, startCharIndex);
    while (i < n && t[static_cast<size_t>(i)] == ' ') ++i;
    return i;
}

// Checked by both paragraph methods before their loops. xMax is 0 when the bound is narrower than
// one unscaled pixel, for example width 0.5 at scale 1; no line then moves the index on.
bool GuiTextureFont::ParagraphEnds(const Rect& boundRect, int xMax, float step) const {
    if (xMax > 0) return true;  // every line takes at least one character
    // No character is ever taken: only the height can end the loop. A step
    // that the running height cannot absorb 2^24 times never fills it.
    if (step > 0 && step * 16777216.0f >= boundRect.height) return true;
    engine::Log::Warning("texture font: a paragraph bound of width " + std::to_string(boundRect.width) +
                         " takes no character and its line height " + std::to_string(step) +
                         " never fills it; nothing is measured or drawn");
    return false;
}

Rect GuiTextureFont::getDrawParagraphRect(const Rect& boundRect, const std::string& t, float xScale, float yScale,
                                          int align) const {
    if (xScale == 0 || yScale == 0) return Rect(boundRect.x, boundRect.y, 0, 0);
    // Line breaking works in unscaled pixels: a bound of 300 at scale 1.5 gives 200.
    const int xMax = static_cast<int>(boundRect.width / xScale);
    const float step = lineHeight * yScale;
    if (!ParagraphEnds(boundRect, xMax, step)) return Rect(boundRect.x, boundRect.y, 0, 0);
    const int n = static_cast<int>(t.size());
    int index = 0, widest = 0;
    float height = 0;
    // A line is taken while there is any height left, so the total may overshoot: a bound of 100
    // with step 30 takes four lines and measures 120.
    while (index < n && height < boundRect.height) {
        int last = index;
        widest = std::max(widest, getDrawStringPixelWidth(xMax, t, index, last));
        index = skipWhiteSpace(t, last);
        height += step;
    }
    Rect r(boundRect.x, boundRect.y, static_cast<float>(widest) * xScale, height);
    // Text taller than the bound stays at the top. Two lines of 30 in a bound of 100 move down by
    // 20 for the middle codes and by 40 for the lower ones.
    if (height <= boundRect.height) {
        if (align >= 3 && align <= 5) r.y += (boundRect.height - height) * 0.5f;
        if (align >= 6 && align <= 8) r.y = boundRect.y + boundRect.height - height;
    }
    if (align == 1 || align == 4 || align == 7) r.x += (boundRect.width - r.width) * 0.5f;
    if (align == 2 || align == 5 || align == 8) r.x = boundRect.x + boundRect.width - r.width;
    return r;
}

void GuiTextureFont::drawParagraph(const Rect& boundRect, const std::string& t, float xScale, float yScale,
                                   int align) const {
    if (xScale == 0 || yScale == 0) return;
    const int xMax = static_cast<int>(boundRect.width / xScale);
    const float step = lineHeight * yScale;
    if (!ParagraphEnds(boundRect, xMax, step)) return;
    const Rect measured = getDrawParagraphRect(boundRect, t, xScale, yScale, align);
    // The line rectangle: the bound with its top moved by the vertical rule.
    float top = boundRect.y;
    const float bottom = boundRect.y + boundRect.height;
    if (measured.height <= boundRect.height) top = measured.y;
    // Only the column of the code is passed on, so each line is aligned horizontally on its own;
    // the vertical part is already in top.
    const int lineAlign = align >= 1 && align <= 8 ? align % 3 : 0;
    const int n = static_cast<int>(t.size());
    int index = 0;
    while (index < n && top < bottom) {
        int last = index;
        getDrawStringPixelWidth(xMax, t, index, last);
        // The bottom edge stays fixed while top moves down, so each line gets the height that
        // remains.
        drawSubstring(Rect(boundRect.x, top, boundRect.width, bottom - top), t, index, last, xScale, yScale, lineAlign);
        top += step;
        // Spaces at the break are skipped, so the next line does not start indented.
        index = skipWhiteSpace(t, last);
    }
}
