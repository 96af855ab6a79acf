/*
 * Draws a modal-style dialog in the immediate-mode GUI pass and, separately, wraps text to fit a
 * text widget. For the dialog, initInstance stores the content, then each OnGui pass fits the base
 * canvas to the screen, draws through drawGUI and acts on a non-zero result. The wrapper is static
 * and shares no state with the dialog; it uses the widget itself as its measuring tool,
 * overwriting its text as it goes.
 */
#include "campaign/hud/DialogMenu.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUI.h"
#include "engine/render/gui/GUIElement.h"

BD_REGISTER_TYPE(DialogMenu)

const engine::Vector2 DialogMenu::dialogSize{560, 300};
// Centres the box on the base canvas: (960 - 560) / 2 = 200 and (640 - 300) / 2 = 170. Changing
// dialogSize means working this out again.
const engine::Vector2 DialogMenu::defaultPos{200, 170};

void DialogMenu::Reflect(engine::TypeBuilder<DialogMenu>& type) {
    type.Base<engine::Component>()
        .Field("dialogButtonYesRect", &DialogMenu::dialogButtonYesRect)
        .Field("dialogButtonNoRect", &DialogMenu::dialogButtonNoRect)
        .Field("dialogButtonOkRect", &DialogMenu::dialogButtonOkRect)
        .Field("dialogStyle", &DialogMenu::dialogStyle)
        .Field("dialogOkButtonStyle", &DialogMenu::dialogOkButtonStyle)
        .Field("dialogYesButtonStyle", &DialogMenu::dialogYesButtonStyle)
        .Field("dialogNoButtonStyle", &DialogMenu::dialogNoButtonStyle)
        .Field("instDialogPos", &DialogMenu::instDialogPos)
        .Field("instDialogText", &DialogMenu::instDialogText)
        .Field("instButtonsType", &DialogMenu::instButtonsType);
}

void DialogMenu::initInstance(engine::Vector2 dialogPos, std::string dialogText, int buttonsType,
                              OnDialogDelegate buttonCallback) {
    instDialogPos = dialogPos;
    instDialogText = std::move(dialogText);
    instButtonsType = buttonsType;
    instButtonCallback = std::move(buttonCallback);
}

// Takes the smaller of the two axis scales and centres the canvas on the other axis. For 1920 x
// 1080 the height decides: scale 1080 / 640 = 1.6875, canvas width 1620, offset.x (1920 - 1620) /
// 2 = 150.
engine::Matrix4x4 DialogMenu::FitMatrix(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    float scale = 0;
    engine::Vector3 offset;
    // Cross-multiplying compares the two aspect ratios without dividing, so a zero height causes
    // no division here.
    if (h * BASE_GUI_WIDTH >= w * BASE_GUI_HEIGHT) {
        scale = w / BASE_GUI_WIDTH;
        offset.y = (h - BASE_GUI_HEIGHT * scale) / 2;
    } else {
        scale = h / BASE_GUI_HEIGHT;
        offset.x = (w - BASE_GUI_WIDTH * scale) / 2;
    }
    return engine::Matrix4x4::TRS(offset, engine::Quaternion::identity, engine::Vector3(scale, scale, 1));
}

int DialogMenu::drawGUI(engine::Vector2 dialogPos, std::string_view diagText, int buttonsType) {
    const engine::Rect box(dialogPos.x, dialogPos.y, dialogSize.x, dialogSize.y);
    engine::GUI::Box(box, diagText, dialogStyle);
    // Inside the group the button rectangles count from the box's corner: with the box at (200,
    // 170), the yes button at (95, 220) lands at (295, 390). Every BeginGroup needs the EndGroup
    // below, so no path may return in between.
    engine::GUI::BeginGroup(box);
    int result = 0;
    if (buttonsType == TYPE_YESNO) {
        // Both buttons are called before a result is picked, so a press on one never skips drawing
        // the other. Yes wins if both report a press.
        const bool no = engine::GUI::Button(dialogButtonNoRect, "", dialogNoButtonStyle);
        const bool yes = engine::GUI::Button(dialogButtonYesRect, "", dialogYesButtonStyle);
        result = yes ? RESULT_YES : no ? RESULT_NO : 0;
    } else if (buttonsType == TYPE_OK) {
        // RESULT_OK and RESULT_YES share the value 1, so a callback can treat both as acceptance.
        // With any other type no button is drawn and the result stays 0.
        result = engine::GUI::Button(dialogButtonOkRect, "", dialogOkButtonStyle) ? RESULT_OK : 0;
    }
    engine::GUI::EndGroup();
    return result;
}

void DialogMenu::OnGui() {
    // The matrix is shared GUI state, so it is put back after drawing, on the press path too.
    const engine::Matrix4x4 kept = engine::GUI::matrix();
    engine::GUI::SetMatrix(FitMatrix(engine::Screen::width(), engine::Screen::height()));
    const int result = drawGUI(instDialogPos, instDialogText, instButtonsType);
    if (result != 0) {
        // The callback runs before the object is destroyed, and it is optional; a press closes the
        // dialog either way.
        if (instButtonCallback) instButtonCallback(result);
        Destroy(gameObject());
    }
    engine::GUI::SetMatrix(kept);
}

namespace {

// Bytes of the UTF-8 code point that starts at text[i] (a stray byte
// counts as one), never past the end.
size_t CodePointLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0x41 is 1 byte, 0xE4 is 3. The clamp below keeps a sequence
    // cut short at the end of the text inside the view.
    const size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    return std::min(n, text.size() - i);
}

}  // namespace

std::string DialogMenu::setDialogText(engine::GUIText* textLine, std::string_view testStr, std::string_view dialogText) {
    if (textLine == nullptr) return std::string(dialogText);
    // The sample is put in the widget only to be measured; its width must be read before the loop
    // replaces the text.
    textLine->m_Text.assign(testStr);
    const float widthLimit = textLine->GetScreenRect().width;
    const int lineLimit = static_cast<int>(std::count(testStr.begin(), testStr.end(), '\n')) + 1;

    std::string result;
    size_t s = 0;
    int lines = 0;
    long b = -1;  // the last space or line end of this line, or none
    size_t i = 0;
    while (i < dialogText.size()) {
        const char c = dialogText[i];
        const size_t len = CodePointLength(dialogText, i);
        const bool lineEnd = c == '\n' || c == '\r';
        if (lineEnd || c == ' ') b = static_cast<long>(i);
        textLine->m_Text.assign(dialogText.substr(s, i + len - s));
        // Requiring i > s leaves at least one character on each line, so a character wider than
        // the limit cannot stall the loop.
        const bool wrap = !lineEnd && i > s && textLine->GetScreenRect().width > widthLimit;
        if (!lineEnd && !wrap) {
            i += len;
            continue;
        }
        // If five characters fit, "aaa bbb" overflows at i = 5 with b = 3, so "aaa" is emitted and
        // the next line starts at "bbb". Without a space in the line, the cut falls just before
        // the overflowing character.
        const size_t cut = lineEnd || b < 0 ? i : static_cast<size_t>(b);
        result.append(dialogText.substr(s, cut - s));
        result.push_back('\n');
        if (lineEnd) {
            s = i + (c == '\r' && i + 1 < dialogText.size() && dialogText[i + 1] == '\n' ? 2 : 1);
        } else {
            // Spaces at a wrap are dropped so the new line does not start with them; after an
            // explicit line end they are kept.
            s = cut;
            while (s < dialogText.size() && dialogText[s] == ' ') ++s;
        }
        b = -1;
        // Scanning goes back to the start of the new line, so the characters after the break are
        // measured again as part of it.
        i = s;
        if (++lines >= lineLimit) break;
    }
    // The tail that never overflowed is added only while lines remain. Once the limit is reached
    // the rest is dropped, and the result then ends in a line feed.
    if (s < dialogText.size() && lines < lineLimit) result.append(dialogText.substr(s));
    textLine->m_Text = result;
    return result;
}
