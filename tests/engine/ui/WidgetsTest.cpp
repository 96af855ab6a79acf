// Sliders, scroll bars and text fields through the module and UIDriver:
// values from presses, drags and keys in every direction, the handle's
// place, field limits counted in code points and bad UTF-8.

#include <cmath>

#include "WidgetBuilders.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/ui/UIDriver.h"

namespace ui_test {
namespace {

using engine::ScrollbarDirection;
using engine::SliderDirection;

// Builds widgets with the WidgetBuilders helpers, drives them with simulated pointer and key
// input, and compares values, change reports and handle anchors with figures worked out from the
// layout. The screen is 1280 × 720 and canvas (0, 0) is screen (640, 360), so a 200 long track at
// the centre runs 100 pixels to each side of it, and the expected numbers rest on that. Tests that
// loop over cases destroy their widget at the end of each round, because the next is built in the
// same spot. Text fields are checked for content, edit reports and what reaches the log.
struct SliderCase {
    const char* name;
    SliderDirection dir;
    float min, max;
    bool whole;
    engine::Vector2 press;  // screen point
    float expected;
};

TEST_F(ModuleFixture, ASliderPressJumpsToThePressedPointInEachDirection) {
    // Horizontal tracks span screen x 540..740 at y 360; vertical ones y 260..460 at x 640.
    const SliderCase cases[] = {
        {"left to right", SliderDirection::LeftToRight, 0, 1, false, {590, 360}, 0.25f},
        {"right to left", SliderDirection::RightToLeft, 0, 1, false, {590, 360}, 0.75f},
        {"bottom to top", SliderDirection::BottomToTop, 0, 1, false, {640, 310}, 0.25f},
        {"top to bottom", SliderDirection::TopToBottom, 0, 1, false, {640, 310}, 0.75f},
        {"a range", SliderDirection::LeftToRight, 10, 20, false, {640, 360}, 15.0f},
        {"whole, half to even down", SliderDirection::LeftToRight, 10, 20, true, {590, 360}, 12.0f},
        {"whole, half to even up", SliderDirection::LeftToRight, 10, 20, true, {610, 360}, 14.0f},
        {"past the end clamps", SliderDirection::LeftToRight, 0, 1, false, {739, 360}, 0.995f},
    };
    for (const SliderCase& c : cases) {
        const bool vertical = c.dir == SliderDirection::BottomToTop || c.dir == SliderDirection::TopToBottom;
        // The track is 200 long along its own axis either way, so the same fractions hold for both
        // orientations.
        engine::Slider* slider = MakeSlider(m_Canvas, c.dir, vertical ? engine::Vector2{20, 200} : engine::Vector2{200, 20});
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Puts the handle at the end where the value is lowest, away from the pressed points. A
        // press on the handle would grip it instead of jumping.
        slider->SetValueWithoutNotify(c.min);
        std::vector<float> reported;
        // The listener refers to `reported`, which lives for one round; the slider is destroyed
        // before the vector goes.
        slider->onValueChanged().AddListener(engine::Delegate<void(float)>([&](float v) { reported.push_back(v); }));
        ClickAt(c.press.x, c.press.y);
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f) << c.name;
        // Press and release together report one change. This stops the test on failure because
        // `reported[0]` is read next.
        ASSERT_EQ(reported.size(), 1u) << c.name;
        EXPECT_EQ(reported[0], slider->value()) << c.name;
        // The handle sits at the value, the fill reaches it.
        const float nv = slider->normalizedValue();
        const int axis = vertical ? 1 : 0;
        const bool reversed = c.dir == SliderDirection::RightToLeft || c.dir == SliderDirection::TopToBottom;
        // Anchors follow the value, not the pressed point. Right to left at 0.75 puts the handle
        // at 0.25 and the fill from 0.25 to 1; the whole number 12 on 10 to 20 puts the handle at
        // 0.2, though the press was at 0.25.
        EXPECT_FLOAT_EQ(slider->m_HandleRect->anchorMin()[axis], reversed ? 1 - nv : nv) << c.name;
        EXPECT_FLOAT_EQ(slider->m_FillRect->anchorMin()[axis], reversed ? 1 - nv : 0) << c.name;
        EXPECT_FLOAT_EQ(slider->m_FillRect->anchorMax()[axis], reversed ? 1 : nv) << c.name;
        engine::Object::DestroyImmediate(slider->gameObject());
        Run();
    }
}

TEST_F(ModuleFixture, ASliderHandleKeepsItsGripAndKeysStepAlongItsOwnAxisOnly) {
    engine::Slider* slider = MakeSlider(m_Canvas, SliderDirection::LeftToRight);
    ClickAt(590, 360);  // 0.25: the handle's centre is now at x 590
    // The grip below relies on the handle standing at x 590, so the test stops if this is off.
    ASSERT_FLOAT_EQ(slider->value(), 0.25f);
    // Pressed 5 px right of the handle's centre and dragged to 645: the
    // handle's centre follows to 640, not to the pointer.
    MouseTo(595, 360);
    Press();
    Run();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "a press on the handle does not jump";
    MouseTo(645, 360);
    Run();
    Release();
    Run();
    // The 5 pixel offset of the grip is kept: 645 − 5 = 640, and (640 − 540) / 200 = 0.5.
    EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);

    // Selected by the press: right and left step a tenth, up navigates.
    ASSERT_EQ(m_System->currentSelectedGameObject(), slider->gameObject());
    engine::UIDriver::PressKey(engine::KeyCode::RightArrow);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
    engine::UIDriver::PressKey(engine::KeyCode::LeftArrow);
    engine::UIDriver::PressKey(engine::KeyCode::LeftArrow);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    // The selection has to stay on the slider through this key, since the arrow keys further down
    // are meant for it.
    engine::UIDriver::PressKey(engine::KeyCode::UpArrow);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f) << "a move across the axis changes nothing";

    // Reversed, right lowers the value; whole numbers step by one.
    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Comes after the maximum is raised, as 5 lies outside the 0 to 1 range the slider had until
    // then.
    slider->SetValue(5);
    engine::UIDriver::PressKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(slider->value(), 4.0f);

    // Not interactable: neither presses nor keys change it.
    slider->SetInteractable(false);
    // On the reversed track this point stands for (740 − 700) / 200 × 10 = 2, so a press that got
    // through would show.
    ClickAt(700, 360);
    engine::UIDriver::PressKey(engine::KeyCode::LeftArrow);
    EXPECT_EQ(slider->value(), 4.0f);
}

TEST_F(ModuleFixture, AScrollbarHandleSpansSizeAtItsValueInEachDirection) {
    struct Case {
        ScrollbarDirection dir;
        float value, size;
        int steps;
        // For a reversed direction `lo` and `hi` are still measured from the left or bottom edge,
        // so value 0 at size 0.25 gives 0.75 to 1.
        float lo, hi, value2;  // the handle's anchors along the axis, the value kept
    };
    // The handle starts at value × (1 − size) and is `size` long: 0.5 × 0.75 = 0.375, up to 0.625.
    // Five steps leave four intervals, so 0.3 × 4 = 1.2 snaps to 1, which is 0.25, and 0.375 × 4 =
    // 1.5 snaps to 2, which is 0.5. Size 0 in those rows makes both anchors equal the value.
    const Case cases[] = {
        {ScrollbarDirection::BottomToTop, 0.0f, 0.25f, 0, 0.0f, 0.25f, 0.0f},
        {ScrollbarDirection::BottomToTop, 1.0f, 0.25f, 0, 0.75f, 1.0f, 1.0f},
        {ScrollbarDirection::BottomToTop, 0.5f, 0.25f, 0, 0.375f, 0.625f, 0.5f},
        {ScrollbarDirection::TopToBottom, 0.0f, 0.25f, 0, 0.75f, 1.0f, 0.0f},
        {ScrollbarDirection::TopToBottom, 1.0f, 0.25f, 0, 0.0f, 0.25f, 1.0f},
        {ScrollbarDirection::LeftToRight, 0.5f, 0.5f, 0, 0.25f, 0.75f, 0.5f},
        {ScrollbarDirection::RightToLeft, 0.0f, 0.5f, 0, 0.5f, 1.0f, 0.0f},
        {ScrollbarDirection::LeftToRight, 2.0f, 1.5f, 0, 0.0f, 1.0f, 1.0f},      // both clamped
        {ScrollbarDirection::LeftToRight, 0.3f, 0.0f, 5, 0.25f, 0.25f, 0.25f},   // snapped to a quarter
        {ScrollbarDirection::LeftToRight, 0.375f, 0.0f, 5, 0.5f, 0.5f, 0.5f},    // 1.5 steps: to even
    };
    for (const Case& c : cases) {
        engine::Scrollbar* bar = MakeScrollbar(m_Canvas, c.dir);
        // Steps and size are set before the value, so SetValue meets the final settings.
        bar->SetNumberOfSteps(c.steps);
        bar->SetSize(c.size);
        bar->SetValue(c.value);
        const int axis = bar->axis();
        const engine::RectTransform* handle = bar->m_HandleRect.Get();
        EXPECT_FLOAT_EQ(handle->anchorMin()[axis], c.lo) << static_cast<int>(c.dir) << " " << c.value;
        EXPECT_FLOAT_EQ(handle->anchorMax()[axis], c.hi) << static_cast<int>(c.dir) << " " << c.value;
        EXPECT_FLOAT_EQ(bar->value(), c.value2);
        // MakeScrollbar stretches the handle from 0 to 1 on both axes, and the bar may only
        // rewrite the anchors along its own.
        EXPECT_EQ(handle->anchorMin()[1 - axis], 0.0f) << "the other axis is the author's";
        engine::Object::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(ModuleFixture, AScrollbarHandleDragsUnderThePointerAndATrackPressPagesOnce) {
    // Track y 260..460; handle 50 high at value 0: y 260..310.
    engine::Scrollbar* bar = MakeScrollbar(m_Canvas, ScrollbarDirection::BottomToTop);
    std::vector<float> reported;
    bar->onValueChanged().AddListener(engine::Delegate<void(float)>([&](float v) { reported.push_back(v); }));
    // A handle of 50 on a track of 200 has 150 of free travel, which is what turns a drag of 75
    // into half the range.
    const engine::UIPressResult r = engine::UIDriver::Drag("/Canvas/Bar/Handle", {0, 75});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f) << "the handle moved as far as the pointer: 75 of 150";
    // A drag may report more than once on its way, so only the last report is compared with the
    // value.
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), bar->value());

    // Above the handle (now 335..385): one page up, by its size.
    ClickAt(640, 450);
    // Centring the handle on y 450 would need (450 − 25 − 260) / 150 = 1.1, further than one page,
    // so the full 0.25 is added.
    EXPECT_NEAR(bar->value(), 0.75f, 1e-5f);
    // Pages stop where the handle would sit centred on the press: from the
    // top, pressing at y 330 (that centred place is value 0.3) pages to
    // 0.75, 0.5, then only to 0.3; a press on the handle then grips it.
    bar->SetValue(1.0f);  // handle 410..460
    // The centred place is (330 − 25 − 260) / 150 = 0.3. From 0.5 a full page would reach 0.25 and
    // is cut short at 0.3; there the handle covers y 305 to 355, so the fourth press lands on it
    // and moves nothing.
    for (const float expected : {0.75f, 0.5f, 0.3f, 0.3f}) {
        ClickAt(640, 330);
        EXPECT_NEAR(bar->value(), expected, 1e-5f);
    }
}

// Copies keep every authored value, and references into the copied tree
// (handles, fills, contents, labels) point into the copy.
TEST_F(ModuleFixture, CopiedWidgetsPointIntoTheirCopies) {
    engine::Slider* slider = MakeSlider(m_Canvas, SliderDirection::TopToBottom, {20, 200});
    // Raised before SetValue(4), which the initial range of 0 to 1 would not hold.
    slider->SetMaxValue(10);
    slider->SetValue(4);
    engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
    scroll->m_MovementType = engine::MovementType::Clamped;
    engine::InputField* field = MakeField(m_Canvas);
    field->SetCharacterLimit(7);
    field->SetText("copied");

    auto* s2 = engine::Instantiate(slider->gameObject(), m_Canvas->transform())->GetComponent<engine::Slider>();
    EXPECT_EQ(s2->value(), 4.0f);
    EXPECT_EQ(s2->direction(), SliderDirection::TopToBottom);
    // A reference copied as it stands would lead to the first slider's handle, whose parent is
    // that slider's transform and not the copy's.
    EXPECT_EQ(s2->m_HandleRect->gameObject()->transform()->parent(), s2->transform());
    EXPECT_EQ(s2->m_FillRect->gameObject()->transform()->parent(), s2->transform());
    auto* r2 = engine::Instantiate(scroll->gameObject(), m_Canvas->transform())->GetComponent<engine::ScrollRect>();
    EXPECT_EQ(r2->content()->parent(), r2->transform());
    EXPECT_EQ(r2->m_MovementType, engine::MovementType::Clamped);
    auto* f2 = engine::Instantiate(field->gameObject(), m_Canvas->transform())->GetComponent<engine::InputField>();
    EXPECT_EQ(f2->text(), "copied");
    EXPECT_EQ(f2->characterLimit(), 7);
    EXPECT_EQ(f2->textComponent()->transform()->parent(), f2->transform());
    EXPECT_EQ(f2->textComponent()->text(), "copied");
}

// --- text fields ------------------------------------------------------------------

struct FieldCase {
    const char* name;
    // 0 means no limit, as the "plain" case shows; otherwise it counts code points, not bytes.
    int limit;
    // Keys are written as control characters: \b is backspace and \n is return.
    std::string typed;
    std::string expected;
    // When false, the edit must also have reported its end once, with `expected` as the text.
    bool stillEditing;
};

TEST_F(ModuleFixture, AFieldTakesTypedTextByCodePointsAndMakesBadUtf8Valid) {
    // U+FFFD, the Unicode replacement character, in its three UTF-8 bytes.
    const std::string fffd = "\xEF\xBF\xBD";
    // A cut sequence whose bytes so far are a valid start becomes one replacement, while bytes
    // that can't begin or continue a character are replaced one by one: E2 82 gives one, ED A0 80
    // gives three. Literals such as "a\xFF" "b" are split because a hex escape takes in all hex
    // digits that follow, and b is one.
    const FieldCase cases[] = {
        {"plain", 0, "hello", "hello", true},
        {"limit cuts", 3, "hello", "hel", true},
        {"limit counts code points", 3, "h\xC3\xA9llo", "h\xC3\xA9l", true},
        {"four-byte points count one", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
        {"a stray byte", 0, "a\xFF" "b", "a" + fffd + "b", true},
        {"a cut sequence is one", 0, "a\xE2\x82", "a" + fffd, true},
        {"an over-long form, per byte", 0, "\xC0\xAF", fffd + fffd, true},
        {"an encoded surrogate, per byte", 0, "\xED\xA0\x80", fffd + fffd + fffd, true},
        {"a replacement counts one", 2, "\xFFxyz", fffd + "x", true},
        {"backspace takes a whole code point", 0, "ab\xC3\xA9\b", "ab", true},
        {"backspace on empty", 0, "\b\bq", "q", true},
        {"control characters dropped", 0, "a\tb\x01" "c", "abc", true},
        {"return ends the edit", 0, "ab\ncd", "ab", false},
    };
    for (const FieldCase& c : cases) {
        engine::InputField* field = MakeField(m_Canvas);
        field->SetCharacterLimit(c.limit);
        std::vector<std::string> changes, ends;
        field->onValueChanged().AddListener(
            engine::Delegate<void(std::string)>([&](std::string s) { changes.push_back(s); }));
        field->onEndEdit().AddListener(engine::Delegate<void(std::string)>([&](std::string s) { ends.push_back(s); }));
        ClickAt(640, 360);
        ASSERT_TRUE(field->isFocused()) << c.name << ": a press selects and starts editing";
        // Comes after the click, since a field that is not being edited ignores typing.
        engine::UIDriver::Type(c.typed);
        Run();
        EXPECT_EQ(field->text(), c.expected) << c.name;
        EXPECT_EQ(field->textComponent()->text(), c.expected) << c.name;
        EXPECT_EQ(field->isFocused(), c.stillEditing) << c.name;
        // All characters typed at once make a single report holding the final text: "hello" at
        // limit 3 reports "hel" and none of the steps before it.
        EXPECT_EQ(changes, std::vector<std::string>{c.expected}) << c.name << ": one report for the frame";
        // Return ends the edit in the middle of the typed string, so "ab\ncd" reports "ab" and the
        // rest is dropped.
        EXPECT_EQ(ends, c.stillEditing ? std::vector<std::string>{} : std::vector<std::string>{c.expected}) << c.name;
        engine::Object::DestroyImmediate(field->gameObject());
        Run();
    }
}

TEST_F(ModuleFixture, AFieldEditsOnlyWhileSelectedEndsOnDeselectAndCutsToANewLimit) {
    engine::InputField* field = MakeField(m_Canvas, {0, 100});
    engine::InputField* other = MakeField(m_Canvas, {0, -100});
    // MakeField names both objects "Field"; the new name gives this one a path of its own.
    other->gameObject()->SetName("Other");
    // The hint is an image in the middle of the field, so the click at (640, 460) lands on it and
    // has to pass up to the field.
    auto* placeholder = MakeImage("Hint", field->gameObject(), {0, 0}, {10, 10})->GetComponent<engine::Image>();
    field->m_Placeholder = engine::Ref<engine::Graphic>(placeholder);
    std::vector<std::string> ends;
    field->onEndEdit().AddListener(engine::Delegate<void(std::string)>([&](std::string s) { ends.push_back(s); }));

    // The final texts checked below also show that this is not held back and delivered once a
    // field is selected.
    engine::UIDriver::Type("lost");
    Run();
    EXPECT_EQ(field->text(), "") << "not selected: typing goes nowhere";
    ClickAt(640, 460);
    engine::UIDriver::Type("\xE6\x88\xB0\xE8\xBB\x8Ax");
    Run();
    EXPECT_FALSE(placeholder->enabled());
    // Submit while typing is used by the field: it does not restart anything.
    engine::UIDriver::PressKey(engine::KeyCode::Backspace);
    // The backspace removes the x and leaves two characters of three bytes each.
    EXPECT_EQ(field->text(), "\xE6\x88\xB0\xE8\xBB\x8A");
    ClickAt(640, 260);  // the other field
    // Selecting the other field deselects this one, which ends its edit with exactly one report.
    EXPECT_EQ(ends, std::vector<std::string>{"\xE6\x88\xB0\xE8\xBB\x8A"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());

    field->SetCharacterLimit(1);
    // A lower limit cuts text already in the field, at a code point boundary: three bytes stay,
    // not one.
    EXPECT_EQ(field->text(), "\xE6\x88\xB0");
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
    // Code sets text through the same rules.
    field->SetCharacterLimit(0);
    // The limit had to be lifted first, or a limit of 1 would leave only "o".
    field->SetText("ok\x80");
    EXPECT_EQ(field->text(), "ok\xEF\xBF\xBD");
}

TEST_F(ModuleFixture, TypedTextIsNeverLoggedAndTheDumpShowsOnlyItsLength) {
    engine::InputField* field = MakeField(m_Canvas);
    // Created before the first input, so it sees whatever the click, the typing and the end of the
    // edit log.
    engine::LogCapture log;
    ClickAt(640, 360);
    engine::UIDriver::Type("hunter2\xFF");
    Run();
    // Ends the edit, so the log check covers that path as well as the typing.
    engine::UIDriver::PressKey(engine::KeyCode::Return);
    ASSERT_EQ(field->text(), "hunter2\xEF\xBF\xBD");
    for (const std::string& line : engine::UIDriver::DumpTree()) {
        EXPECT_EQ(line.find("hunter"), std::string::npos) << line;
        // `rfind` at position 0 is a starts-with test, and the space at the end of the prefix
        // keeps the child's line out. The count is 7 typed characters plus one replacement, though
        // the text is 10 bytes long.
        if (line.rfind("/Canvas/Field ", 0) == 0) EXPECT_NE(line.find("input=<8 code points>"), std::string::npos) << line;
        // The label holds the same text as the field. An ordinary UIText is dumped with its words,
        // so a field's label has to be masked too.
        if (line.rfind("/Canvas/Field/Text ", 0) == 0) EXPECT_NE(line.find("text=<8 code points>"), std::string::npos) << line;
    }
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("hunter"), std::string::npos) << e.text;
}

}  // namespace
}  // namespace ui_test
