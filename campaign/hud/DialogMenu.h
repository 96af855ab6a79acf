#pragma once
// DialogMenu — an immediate-mode dialog box with no, yes or ok buttons on
// the engine's GUI pass, laid out on a 960 x 640 base canvas fitted into
// the screen with its proportions kept (bars on the long side). The first
// button press hands its result to the callback and destroys the dialog's
// object.
//
// setDialogText is the word wrapper the cut scenes share: it measures a
// text widget's screen rectangle, so the widget's own font size decides
// where lines break. The sample text the widget was authored with gives the
// width limit (its widest line) and the line limit (its LF count + 1);
// breaks fall at the last space or line end, a word wider than the line is
// cut where it passes the limit, and CR LF is one line end. The text is
// walked by UTF-8 code point, so a cut never splits a character.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/gui/IGuiHandler.h"

namespace engine {
class GUIText;
}

class DialogMenu : public engine::Component, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(DialogMenu)
public:
    static constexpr int BASE_GUI_WIDTH = 960;
    static constexpr int BASE_GUI_HEIGHT = 640;
    static constexpr int TYPE_OK = 1;
    static constexpr int TYPE_YESNO = 2;
    static constexpr int TYPE_NONE = 3;
    static constexpr int RESULT_YES = 1;
    static constexpr int RESULT_OK = 1;
    static constexpr int RESULT_NO = 2;
    using OnDialogDelegate = std::function<void(int)>;

    static const engine::Vector2 dialogSize;  // (560, 300) base units
    static const engine::Vector2 defaultPos;  // (200, 170) base units

    engine::Rect dialogButtonYesRect{95, 220, 131, 60};  // inside the dialog
    engine::Rect dialogButtonNoRect{335, 220, 131, 60};
    engine::Rect dialogButtonOkRect{215, 220, 131, 60};
    std::string dialogStyle = "box";                    // the dialog box's style
    std::string dialogOkButtonStyle = "button";
    std::string dialogYesButtonStyle = "button";
    std::string dialogNoButtonStyle = "button";
    engine::Vector2 instDialogPos = defaultPos;         // the box's corner, base units
    std::string instDialogText;                         // the text shown
    int instButtonsType = TYPE_NONE;                    // TYPE_OK, TYPE_YESNO or TYPE_NONE
    OnDialogDelegate instButtonCallback;                // hears the result of the first press

    void initInstance(engine::Vector2 dialogPos, std::string dialogText, int buttonsType,
                      OnDialogDelegate buttonCallback);
    // Draws the box and its buttons; the pressed button's result, else 0.
    int drawGUI(engine::Vector2 dialogPos, std::string_view diagText, int buttonsType);
    // The GUI matrix that fits the base canvas into a screen of that size.
    static engine::Matrix4x4 FitMatrix(int screenWidth, int screenHeight);
    // Wraps dialogText for textLine against testStr (see above); the widget
    // shows the result, which is also returned.
    static std::string setDialogText(engine::GUIText* textLine, std::string_view testStr,
                                     std::string_view dialogText);

    void OnGui() override;
};
