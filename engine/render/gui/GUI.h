#pragma once
// engine::GUI — immediate-mode GUI calls, made from IGuiHandler::OnGui.
//
// Rects are in GUI space: pixels, origin top left, y down, relative to the
// innermost group. BeginGroup(rect) moves the origin to the rect's corner
// and clips everything inside it to the rect; groups nest and must be
// closed in the same OnGui (those left open are closed with an error).
// `matrix` maps GUI space to the screen after the groups (scale and
// translation; a rotation gives the bounding box). Calls outside a GUI
// pass log an error once per Application and do nothing.

#include <string>
#include <string_view>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

enum class GUIEventType : int32_t { Layout = 0, Press = 1, Repaint = 2, Ignore = 3 };

class GUI {
public:
    static Matrix4x4 matrix();
    static void SetMatrix(const Matrix4x4& m);
    // What the current call of OnGui is for.
    static GUIEventType eventType();

    static void BeginGroup(const Rect& rect, std::string_view text = {}, std::string_view style = {});
    static void EndGroup();
    static void Box(const Rect& rect, std::string_view text, std::string_view style = "box");
    // True in the press pass when a GUIDriver press lands on it.
    static bool Button(const Rect& rect, std::string_view text, std::string_view style = "button");
    static void Label(const Rect& rect, std::string_view text, std::string_view style = "label");
    static void DrawTexture(const Rect& rect, Texture2D* texture);
    // A check box: in the press pass a press landing on it returns the
    // value flipped; otherwise the value as given.
    static bool Toggle(const Rect& rect, bool value, std::string_view text, std::string_view style = "toggle");
    // A slider between `left` and `right` (either order): in the press pass
    // a press landing on it returns the value at the press's x across the
    // rect; otherwise the value held within the range. A value that is not
    // a number reads as `left`.
    static float HorizontalSlider(const Rect& rect, float value, float left, float right,
                                  std::string_view style = "horizontalslider");
    // A text area showing `text`; typing does not reach it headless, so it
    // returns the text as given.
    static std::string TextArea(const Rect& rect, std::string_view text, std::string_view style = "textarea");
};

}  // namespace engine
