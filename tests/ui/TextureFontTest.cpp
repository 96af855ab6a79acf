// The texture font: glyph lookup, element rows, run measuring, line
// breaking and paragraphs, drawn through the GUI pass and read back from
// the recorder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/render/gui/GUIRecorder.h"
#include "engine/render/gui/IGuiHandler.h"
#include "ui/guikit/GuiTextureFont.h"

namespace {

using engine::GUIDrawKind;
using engine::GUIRecorder;
using engine::Rect;
using engine::Texture2D;

class Drawer : public engine::Component, public engine::IGuiHandler {
public:
    std::function<void()> draw;
    void OnGui() override {
        if (draw) draw();
    }
};

class TextureFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Font");
        font = go->AddComponent<GuiTextureFont>();
        // Glyphs '0'..'9' 10 x 20 and 'a'..'c' 10 x 16; 'x' has an empty entry.
        font->startChar = '0';
        font->fontTextureArray.resize('z' - '0' + 1);
        for (char c = '0'; c <= '9'; ++c) Glyph(c, 10, 20);
        for (char c = 'a'; c <= 'c'; ++c) Glyph(c, 10, 16);
        drawer = engine::GameObject::Create("Drawer")->AddComponent<Drawer>();
        drawer->SetUseGuiLayout(false);  // one OnGui per frame
    }
    void Glyph(char c, int w, int h) {
        m_Owned.push_back(std::make_unique<Texture2D>(w, h));
        font->fontTextureArray[static_cast<size_t>(c - '0')] = m_Owned.back().get();
    }
    // The glyph draws of one GUI pass running `draw`.
    std::vector<engine::GUIDraw> Draw(std::function<void()> draw) {
        drawer->draw = std::move(draw);
        engine::Application::StepFrame(0.02);
        std::vector<engine::GUIDraw> glyphs;
        for (const auto& d : GUIRecorder::draws())
            if (d.kind == GUIDrawKind::Texture) glyphs.push_back(d);
        return glyphs;
    }

    engine::Application app;
    GuiTextureFont* font = nullptr;
    Drawer* drawer = nullptr;
    std::vector<std::unique_ptr<Texture2D>> m_Owned;
};

TEST_F(TextureFontTest, GlyphLookupChecksTheRange) {
    EXPECT_NE((*font)['5'], nullptr);
    EXPECT_EQ((*font)['x'], nullptr);     // empty entry
    EXPECT_EQ((*font)[' '], nullptr);     // below startChar
    EXPECT_EQ((*font)['~'], nullptr);     // past the array
    EXPECT_TRUE(font->Exist('a'));
    EXPECT_FALSE(font->Exist('~'));
}

TEST_F(TextureFontTest, SetStringFillsSlotsFromTheAlignedSide) {
    std::vector<engine::GUITexture*> slots;
    for (int i = 0; i < 4; ++i) slots.push_back(engine::GameObject::Create("Slot")->AddComponent<engine::GUITexture>());
    struct Case {
        bool reversed, right;
        std::string text;
        std::vector<char> shown;  // per slot, 0 for disabled
    };
    const Case cases[] = {
        {false, true, "12", {0, 0, '1', '2'}},
        {false, false, "12", {'1', '2', 0, 0}},
        {true, true, "12", {'2', '1', 0, 0}},
        {false, true, "1x2", {0, 0, '1', '2'}},  // no glyph: no gap
        {false, false, "123456", {'1', '2', '3', '4'}},
    };
    for (const Case& c : cases) {
        font->setString(slots, c.reversed, c.text, c.right);
        for (size_t i = 0; i < 4; ++i) {
            if (c.shown[i] == 0) {
                EXPECT_FALSE(slots[i]->enabled()) << c.text << " slot " << i;
            } else {
                EXPECT_TRUE(slots[i]->enabled()) << c.text << " slot " << i;
                EXPECT_EQ(slots[i]->m_Texture.Get(), (*font)[c.shown[i]]) << c.text << " slot " << i;
            }
        }
    }
}

TEST_F(TextureFontTest, RunsAreMeasuredAndPlacedByTheAnchor) {
    font->charSpacing = 2;
    const Rect bound(100, 50, 200, 40);
    // "1 2": 10, space 12, 10 wide with spacing -> right edge 12 + 12 + 10 = 34.
    struct Case {
        int align;
        Rect expected;
    };
    const Case cases[] = {
        {0, Rect(100, 50, 34, 20)}, {4, Rect(183, 60, 34, 20)}, {8, Rect(266, 70, 34, 20)}, {9, Rect(100, 50, 34, 20)},
    };
    for (const Case& c : cases) EXPECT_EQ(font->getDrawStringRect(bound, "1 2", 1, 1, c.align, false), c.expected) << c.align;
    // Truncation stops once the pen reaches the bound.
    EXPECT_EQ(font->getDrawStringRect(Rect(0, 0, 20, 40), "123", 1, 1, 0, true).width, 22);
    EXPECT_EQ(font->getDrawStringRect(Rect(0, 0, 20, 40), "123", 1, 1, 0, false).width, 34);
}

TEST_F(TextureFontTest, LinesBreakAtTheLastSpaceThatFits) {
    struct Case {
        std::string text;
        int start, xMax;
        int width, last;
    };
    const Case cases[] = {
        {"abc abc", 0, 50, 30, 3},
        {"abc abc", 4, 50, 30, 7},
        {"1234567", 0, 35, 30, 3},   // a long word is cut where it stops fitting
        {"1234567", 0, 5, 10, 1},    // but takes at least one glyph
        {"ab~cab", 0, 35, 20, 3},    // a character without a glyph ends a word
        {"abc", 0, 0, 0, 0},         // no room: nothing
    };
    for (const Case& c : cases) {
        int last = -1;
        EXPECT_EQ(font->getDrawStringPixelWidth(c.xMax, c.text, c.start, last), c.width) << c.text << " " << c.xMax;
        EXPECT_EQ(last, c.last) << c.text << " " << c.xMax;
    }
    EXPECT_EQ(GuiTextureFont::skipWhiteSpace("ab  c", 2), 4);
    EXPECT_EQ(GuiTextureFont::skipWhiteSpace("ab  ", 2), 4);
}

TEST_F(TextureFontTest, AParagraphTooHighForItsBoundIsTopAlignedAndClipped) {
    const std::string text = "abc abc abc abc abc";
    const Rect bound(10, 20, 50, 40);
    const Rect measured = font->getDrawParagraphRect(bound, text, 1, 1, 7);
    EXPECT_EQ(measured.height, 48);  // three lines begin below 40
    EXPECT_EQ(measured.y, 20);       // did not fit: stays at the top
    const auto glyphs = Draw([&] { font->drawParagraph(bound, text, 1, 1, 7); });
    ASSERT_EQ(glyphs.size(), 9u);
    EXPECT_EQ(glyphs[0].rect, Rect(20, 20, 10, 16));  // centred: (50 - 30) / 2
    EXPECT_EQ(glyphs[8].rect.y, 52);
    ASSERT_TRUE(glyphs[8].clipped);
    EXPECT_EQ(glyphs[8].clip.height, 8);  // what is left of the bound
    // A paragraph that fits is moved down by its code.
    EXPECT_EQ(font->getDrawParagraphRect(Rect(0, 0, 50, 100), "abc", 1, 1, 7), Rect(10, 84, 30, 16));
    // A zero scale measures nothing and draws nothing.
    EXPECT_EQ(font->getDrawParagraphRect(bound, text, 0, 1, 0), Rect(10, 20, 0, 0));
    EXPECT_TRUE(Draw([&] { font->drawParagraph(bound, text, 1, 0, 0); }).empty());
}

TEST_F(TextureFontTest, ANarrowBoundWithNoLineHeightEndsWithOneWarning) {
    const std::string text = "abc abc";
    const Rect narrow(0, 0, 0.5f, 40);
    {
        // Positive line height: lines are counted until the height is filled.
        engine::LogCapture log;
        EXPECT_EQ(font->getDrawParagraphRect(narrow, text, 1, 1, 0).height, 48);
        EXPECT_TRUE(Draw([&] { font->drawParagraph(narrow, text, 1, 1, 0); }).empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
    for (float lineHeight : {0.0f, -3.0f, 1e-30f}) {
        font->lineHeight = lineHeight;
        engine::LogCapture log;
        EXPECT_EQ(font->getDrawParagraphRect(narrow, text, 1, 1, 4), Rect(0, 0, 0, 0)) << lineHeight;
        EXPECT_TRUE(Draw([&] { font->drawParagraph(narrow, text, 1, 1, 4); }).empty()) << lineHeight;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "texture font"), 2) << lineHeight;  // one per call
    }
    // A bound that takes characters ends by using up the text.
    font->lineHeight = 0;
    EXPECT_EQ(Draw([&] { font->drawParagraph(Rect(0, 0, 50, 40), text, 1, 1, 0); }).size(), 6u);
}

}  // namespace
