// The dialog box on the GUI pass (its fit into 4:3, 3:2 and 16:9 screens,
// its buttons through the driver) and the word wrapper over a GUIText's
// fixed metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/hud/DialogMenu.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIDriver.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/render/gui/GUIRecorder.h"

namespace {

using engine::GUIDrawKind;
using engine::GUIRecorder;
using engine::Rect;

// A text widget whose ASCII code points are 5 pixels wide (font size 10).
engine::GUIText* Widget() {
    auto* text = engine::GameObject::Create("Line")->AddComponent<engine::GUIText>();
    text->m_FontSize = 10;
    return text;
}

struct WrapCase {
    const char* name;
    std::string sample;
    std::string text;
    std::string expected;
};

class DialogWrap : public ::testing::TestWithParam<WrapCase> {
protected:
    engine::Application app;
};

TEST_P(DialogWrap, BreaksByTheSamplesWidthAndLineCount) {
    const WrapCase& c = GetParam();
    engine::GUIText* widget = Widget();
    const std::string result = DialogMenu::setDialogText(widget, c.sample, c.text);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(widget->m_Text, c.expected);  // the widget shows the result
}

// Ten ASCII characters make the 50-pixel line of "0123456789"; CJK
// characters are 10 pixels, five to that line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogWrap,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "0123456789\n0123456789", "hello", "hello"},
        WrapCase{"BreaksAtTheLastSpace", "0123456789\n0123456789", "hello world foo", "hello\nworld foo"},
        WrapCase{"ALineMayFillTheWidthExactly", "0123456789\n0123456789", "abcdefghij klm", "abcdefghij\nklm"},
        // The space that passes the limit is the break: the spaces before it stay
        // on the line, those after it are skipped.
        WrapCase{"SpacesAfterABreakAreSkipped", "0123456789\n0123456789", "abcdefgh    xy", "abcdefgh  \nxy"},
        WrapCase{"AWordWiderThanALineIsCutAtTheLimit", "0123456789\n0123456789", "abcdefghijklmno",
                 "abcdefghij\nklmno"},
        WrapCase{"CutAfterTheSamplesLineCount", "0123456789", "aaa bbb ccc ddd", "aaa bbb\n"},
        WrapCase{"LineFeedsEndLines", "0123456789\n0\n0", "ab\ncd", "ab\ncd"},
        WrapCase{"CrLfIsOneLineEnd", "0123456789\n0\n0", "ab\r\ncd", "ab\ncd"},
        WrapCase{"ALoneCrEndsALine", "0123456789\n0\n0", "ab\r\rcd", "ab\n\ncd"},
        WrapCase{"AnEmptySampleGivesOneCharacterALine", "\n\n", "abcd", "a\nb\nc\n"},
        WrapCase{"AnEmptySampleOfOneLine", "", "abc", "a\n"},
        WrapCase{"AnEmptyText", "0123456789", "", ""},
        WrapCase{"MultiByteCharactersAreNeverSplit", "0123456789\n0123456789", "中文字符测试", "中文字符测\n试"}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(DialogWrapWidget, NoWidgetGivesTheTextUnchanged) {
    engine::Application app;
    EXPECT_EQ(DialogMenu::setDialogText(nullptr, "0123", "a b c d e f"), "a b c d e f");
}

struct FitCase {
    const char* name;
    int width, height;
    Rect box;  // where the box at (200, 170), 560 x 300 lands, in screen pixels
};

class DialogScreen : public ::testing::Test {
protected:
    DialogMenu* Dialog(int buttons) {
        auto* dialog = engine::GameObject::Create("Dialog")->AddComponent<DialogMenu>();
        dialog->initInstance(DialogMenu::defaultPos, "Quit?", buttons, [this](int r) { results.push_back(r); });
        return dialog;
    }
    engine::Application app;
    std::vector<int> results;
};

class DialogFit : public DialogScreen, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DialogFit, TheBaseCanvasIsScaledToTheScreenAndCentredOnTheLongSide) {
    const FitCase& c = GetParam();
    ASSERT_TRUE(engine::Screen::SetResolution(c.width, c.height));
    Dialog(DialogMenu::TYPE_YESNO);
    engine::Application::StepFrame(0.02);
    const std::vector<engine::GUIDraw>& draws = GUIRecorder::draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].kind, GUIDrawKind::Box);
    EXPECT_EQ(draws[0].text, "Quit?");
    EXPECT_NEAR(draws[0].rect.x, c.box.x, 1e-3);
    EXPECT_NEAR(draws[0].rect.y, c.box.y, 1e-3);
    EXPECT_NEAR(draws[0].rect.width, c.box.width, 1e-3);
    EXPECT_NEAR(draws[0].rect.height, c.box.height, 1e-3);
    // The no button is drawn before the yes button, both inside the box.
    std::vector<Rect> buttons;
    for (const engine::GUIDraw& d : draws)
        if (d.kind == GUIDrawKind::Button) buttons.push_back(d.rect);
    ASSERT_EQ(buttons.size(), 2u);
    const float scale = c.box.width / DialogMenu::dialogSize.x;
    EXPECT_NEAR(buttons[0].x, c.box.x + 335 * scale, 1e-3);
    EXPECT_NEAR(buttons[1].x, c.box.x + 95 * scale, 1e-3);
    EXPECT_NEAR(buttons[1].y, c.box.y + 220 * scale, 1e-3);
}

// 4:3 is taller than the base: full width, bars above and below; 16:9 is
// wider: full height, bars on both sides; 3:2 is the base itself.
INSTANTIATE_TEST_SUITE_P(
    Screens, DialogFit,
    ::testing::Values(FitCase{"FourByThree", 1024, 768, Rect(200 * 1024 / 960.0f, 128 / 3.0f + 170 * 1024 / 960.0f,
                                                              560 * 1024 / 960.0f, 300 * 1024 / 960.0f)},
                      FitCase{"ThreeByTwo", 960, 640, Rect(200, 170, 560, 300)},
                      FitCase{"SixteenByNine", 1280, 720, Rect(100 + 200 * 1.125f, 170 * 1.125f, 560 * 1.125f,
                                                               300 * 1.125f)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

struct PressCase {
    const char* name;
    int buttons;
    engine::Vector2 point;  // base units inside the 960 x 640 screen
    int result;             // 0: no press lands
};

TEST_F(DialogScreen, ThePressedButtonsResultReachesTheCallbackAndTheDialogGoes) {
    const PressCase cases[] = {
        {"yes", DialogMenu::TYPE_YESNO, {200 + 95 + 10, 170 + 220 + 10}, DialogMenu::RESULT_YES},
        {"no", DialogMenu::TYPE_YESNO, {200 + 335 + 10, 170 + 220 + 10}, DialogMenu::RESULT_NO},
        {"ok", DialogMenu::TYPE_OK, {200 + 215 + 10, 170 + 220 + 10}, DialogMenu::RESULT_OK},
        {"none has no button", DialogMenu::TYPE_NONE, {200 + 215 + 10, 170 + 220 + 10}, 0},
        {"beside the buttons", DialogMenu::TYPE_YESNO, {200 + 10, 170 + 10}, 0},
    };
    ASSERT_TRUE(engine::Screen::SetResolution(960, 640));
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        engine::Ref<DialogMenu> dialog(Dialog(c.buttons));
        engine::Application::StepFrame(0.02);
        engine::GUIDriver::Press(c.point);
        engine::Application::StepFrame(0.02);
        if (c.result == 0) {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(dialog);
            engine::Object::Destroy(dialog->gameObject());
        } else {
            EXPECT_EQ(results, std::vector<int>{c.result});
            EXPECT_FALSE(dialog);  // destroyed after its first press
        }
        engine::Application::StepFrame(0.02);
        // A later press finds no dialog to answer it.
        engine::GUIDriver::Press(c.point);
        engine::Application::StepFrame(0.02);
        EXPECT_LE(results.size(), 1u);
    }
}

}  // namespace
