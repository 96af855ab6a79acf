// Text metrics: ½ em per code point below 128, 1 em above, 1.2 em lines,
// tags counting nothing, wrapping at the rect's width.

#include <string>

#include "UIFixture.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

TEST_F(UIFixture, TextPreferredSizesFollowTheFixedMetrics) {
    struct Case {
        const char* name;
        const char* text;
        bool rich;
        engine::HorizontalWrapMode wrap;
        float width;      // rect width
        float expectW;    // preferred width
        float expectH;    // preferred height
    };
    using W = engine::HorizontalWrapMode;
    const Case cases[] = {
        {"ascii", "Play", true, W::Overflow, 100, 20, 12},
        {"empty", "", true, W::Overflow, 100, 0, 12},
        {"two-byte and three-byte code points", "\xC3\xA9\xE2\x82\xAC", true, W::Overflow, 100, 20, 12},
        {"longest line, two lines", "ab\nabcd", true, W::Overflow, 100, 20, 24},
        {"tags count nothing", "<b>Go</b> <color=#ff0000>on</color>", true, W::Overflow, 100, 25, 12},
        {"tags are text without rich text", "<b>Go</b>", false, W::Overflow, 100, 45, 12},
        {"an unknown tag is text", "<x>", true, W::Overflow, 100, 15, 12},
        {"bad UTF-8 byte is one wide point", "a\xFF", true, W::Overflow, 100, 15, 12},
        {"wraps at spaces", "aaaa bbbb cccc", true, W::Wrap, 50, 70, 24},
        {"wraps every word", "aaaa bbbb cccc", true, W::Wrap, 40, 70, 36},
        {"a long word breaks by code point", "aaaaaaaaaaaa", true, W::Wrap, 25, 60, 36},
        {"no wrap when overflowing", "aaaa bbbb cccc", true, W::Overflow, 50, 70, 12},
        {"a long word breaks between wide code points", "ab\xE2\x82\xAC\xE2\x82\xAC" "c", true, W::Wrap, 15, 35, 36},
        {"the next word joins a broken word's rest", "aaaaaaa bb", true, W::Wrap, 25, 50, 24},
        {"spaces in a row are kept", "aa  bb", true, W::Wrap, 25, 30, 24},
    };
    engine::GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        engine::GameObject* go = MakeRect(c.name, canvas, {0, 0}, {c.width, 100});
        auto* text = go->AddComponent<engine::UIText>();
        text->SetFontSize(10);
        text->SetText(c.text);
        text->SetSupportRichText(c.rich);
        text->SetHorizontalOverflow(c.wrap);
        EXPECT_FLOAT_EQ(text->preferredWidth(), c.expectW) << c.name;
        EXPECT_FLOAT_EQ(text->preferredHeight(), c.expectH) << c.name;
    }
}

// A long word breaks into lines with work linear in its length: the
// wrapper reads each code point a few times, whatever the word's length (it
// took seconds a frame when each cut measured the rest of the word again,
// quadratic work). Counted, not timed, so a loaded machine cannot fail it.
TEST_F(UIFixture, AVeryLongWordWrapsInLinearTime) {
    engine::GameObject* canvas = MakeCanvas();
    for (const size_t length : {6400u, 64000u}) {
        SCOPED_TRACE(length);
        engine::GameObject* go = MakeRect("Long", canvas, {0, 0}, {100, 100});
        auto* text = go->AddComponent<engine::UIText>();
        text->SetFontSize(10);
        text->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
        text->SetText(std::string(length, 'a'));  // 20 code points a line
        const uint64_t before = engine::UIText::WrapMeasuredCodePoints();
        EXPECT_FLOAT_EQ(text->preferredHeight(), static_cast<float>(length / 20 * 12));
        const uint64_t counted = engine::UIText::WrapMeasuredCodePoints() - before;
        text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
        engine::Application::StepFrame(1.0 / 60.0);
        EXPECT_EQ(text->mesh().vertexCount(), length * 4u);
        const uint64_t meshed = engine::UIText::WrapMeasuredCodePoints() - before - counted;
        // Once for the word, once for each cut and the check that stops it.
        EXPECT_GE(counted, length) << "the counter counts nothing";
        EXPECT_LE(counted, 3 * length) << "lines counted for the layout";
        EXPECT_LE(meshed, 3 * length) << "lines wrapped for the mesh";
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(UIFixture, TextMeshHasAQuadPerShownCodePointAndTruncatesLines) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* go = MakeRect("Label", canvas, {0, 0}, {100, 26});
    auto* text = go->AddComponent<engine::UIText>();
    text->SetFontSize(10);
    text->SetText("ab c\nde\nfg");  // three lines of 12; the rect holds two
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(text->mesh().vertexCount(), 5u * 4u) << "a, b, c, d, e; the space and the third line drop";
    text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(text->mesh().vertexCount(), 7u * 4u);
    // Upper left: the first quad starts at the rect's left and top.
    EXPECT_FLOAT_EQ(text->mesh().vertices[1].position.x, -50);
    EXPECT_FLOAT_EQ(text->mesh().vertices[1].position.y, 13);
}

}  // namespace
}  // namespace ui_test
