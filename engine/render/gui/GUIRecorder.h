#pragma once
// engine::GUIRecorder — what the last GUI pass drew, for tests and the
// headless runner: nothing reaches a screen, so the draws are the output.
//
// Each entry is one GUI call of the drawing pass, in call order, in screen
// pixels of GUI space (origin top left, y down), after the groups' offsets
// and the GUI matrix. `clip` is the visible part the enclosing groups
// allow; outside groups nothing is clipped. A new pass replaces the list.

#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

enum class GUIDrawKind : int32_t {
    Box = 0, Button = 1, Label = 2, Texture = 3, Group = 4, Toggle = 5, HorizontalSlider = 6, TextArea = 7
};
const char* GUIDrawKindName(GUIDrawKind kind);

struct GUIDraw {
    GUIDrawKind kind = GUIDrawKind::Box;  // which call drew it
    Rect rect;                            // where, in screen pixels of GUI space
    Rect clip;                            // the visible area the groups leave (when clipped)
    bool clipped = false;                 // inside a group: `clip` applies
    std::string text;                     // the text shown (boxes, buttons, labels)
    Ref<Texture2D> texture;               // the texture drawn (textures)
    std::string textureName;              // its name when drawn ("" for none)
    std::string style;                    // style name ("box", "button", "label" or the caller's)
    float value = 0;                      // a slider's value, a toggle's state (0 or 1), as drawn
    float left = 0, right = 0;            // a slider's range
};

class GUIRecorder {
public:
    // The draws of the last GUI pass of the current Application.
    static const std::vector<GUIDraw>& draws();
    // "Kind rect=(x,y,w,h) clip=(...) style text" lines, one per draw
    // (toggles and sliders add "value=v").
    static std::vector<std::string> Describe();
};

}  // namespace engine
