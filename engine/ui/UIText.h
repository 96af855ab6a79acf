#pragma once
// engine::UIText — a graphic showing a text label.
//
// Fixed metrics (no font is read): in em of fontSize, a code point below
// 128 is ½ em wide and any other 1 em; a line is 1.2 em × lineSpacing high.
// With rich text on, the tags b, i, size, color, material and quad (and
// their closing forms) count nothing; any other '<' is text. Bad UTF-8
// counts one code point per bad byte (shown as U+FFFD). With horizontal
// overflow Wrap and a rect wider than 0, lines break at spaces (a word
// wider than the rect breaks by code point); preferredHeight counts the
// wrapped lines, preferredWidth the longest unwrapped line.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
void Reflect(EnumBuilder<TextAnchor>& e);
void Reflect(EnumBuilder<HorizontalWrapMode>& e);
void Reflect(EnumBuilder<VerticalWrapMode>& e);

class UIText : public Graphic, public ILayoutElement {
    BD_REFLECT_OBJECT(UIText)
public:
    virtual const std::string& text() const { return m_Text; }
    virtual void SetText(std::string value);
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a);
    bool supportRichText() const { return m_RichText; }
    void SetSupportRichText(bool v);
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s);

    // The text without its rich-text tags (the text itself with rich text off).
    std::string VisibleText() const;
    // Layout element (priority 0): min 0, no flexible size; the preferred
    // width is the longest unwrapped line, the preferred height the lines
    // wrapped to the rect's width (set by the horizontal pass) when wrapping.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // Lines after wrapping to `width` (0 or less: no wrapping).
    int LineCount(float width) const;
    // Width of one line of visible text.
    float LineWidth(const std::string& visibleLine) const;
    float lineHeight() const { return 1.2f * m_FontSize * m_LineSpacing; }
    // Code points the line wrapper has measured in this Application, over
    // every text: the cost of wrapping, which stays a small multiple of the
    // code points wrapped.
    static uint64_t WrapMeasuredCodePoints();

protected:
    // One quad per visible code point that is not a space, laid out by the
    // metrics from the rect's upper left (alignment moves whole lines).
    void OnPopulateMesh(UIMesh& mesh) override;

    std::string m_Text;                                           // the label, UTF-8, verbatim
    int m_FontSize = 14;                                          // em size in canvas units
    TextAnchor m_Alignment = TextAnchor::UpperLeft;               // placement of the lines in the rect
    bool m_RichText = true;                                       // tags are markup, not text
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;  // lines break at the rect's width
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;    // lines below the rect are dropped
    float m_LineSpacing = 1.0f;                                   // line height multiplier

private:
    // The last measurement, kept while the text and its metrics are the
    // same (layout asks for both sizes several times a pass).
    struct Measure {
        std::string text;         // the text measured
        int fontSize = -1;        // its font size
        bool richText = false;    // its rich-text flag
        float width = 0;          // its preferred width
        float wrapWidth = -1;     // the width `lines` was counted at (-1: not yet)
        int lines = 0;            // lines at wrapWidth
    };
    bool Measured() const;
    mutable Measure m_Measure;
};

}  // namespace engine
