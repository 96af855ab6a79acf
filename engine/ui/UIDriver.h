#pragma once
// engine::UIDriver — how tests and scripts drive and read the UI.
//
// Paths are object paths from a root ("/Canvas/Panel/Close"); Find sees
// inactive objects too. Click and Tap aim at the centre of the object's
// screen rect and go through the raycasters and the input module like a
// player's press: a blocker on top takes the click, the module's hooks and
// the controls' sounds take part. Click, Tap, Drag and PressKey queue the
// input and step frames until it has been processed; QueueClick, QueueTap
// and Type only queue (for scripts that step frames themselves). A path
// that is missing, inactive or whose centre lies off the screen gives an
// error result, logs one error and queues nothing.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What Read gives for one object.
struct UIReadout {
    bool found = false;             // the path names an object
    bool active = false;            // active in the hierarchy
    float alpha = 1.0f;             // effective group alpha
    bool interactable = true;       // effective group interactable (and the control's own flag)
    std::optional<std::string> text;     // a UIText's text
    std::optional<std::string> image;    // an Image's sprite or a RawImage's texture name ("" when none)
    std::optional<float> fill;           // an Image's fill amount
    std::optional<Color> color;          // the first graphic's colour
    std::optional<bool> on;              // a Toggle's state
    Rect screenRect;                // in screen pixels, origin bottom left
};

// The outcome of a click, tap or drag.
struct UIPressResult {
    bool ok = false;          // the input was queued (and, unless queued only, processed)
    std::string error;        // why not
    std::string hitPath;      // the first object the raycast hit at the point ("" for none)
    std::string clickedPath;  // the object whose click handler takes the release ("" for none)
    Vector2 point;            // the screen point aimed at
};

class UIDriver {
public:
    // Frames Click, Tap, Drag and PressKey step, each this long.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static GameObject* Find(const std::string& path);
    static UIReadout Read(const std::string& path);
    // The screen rect of a UI object (empty for one without a RectTransform).
    static Rect ScreenRect(const GameObject* go);

    static UIPressResult Click(const std::string& path);
    static UIPressResult Tap(const std::string& path, int fingerId = 0);
    // Whether a click on `path` would reach it now, without pressing: the
    // object is active, interactable and the topmost raycast hit at its
    // centre is it or an object inside it. `ok` says so; `error` says why
    // not ("... is covered by <hit>"); `hitPath` is the hit. Logs nothing.
    static UIPressResult HitTest(const std::string& path);
    static UIPressResult QueueClick(const std::string& path);
    static UIPressResult QueueTap(const std::string& path, int fingerId = 0);
    // Presses at the centre of `path`, moves by `delta` in `steps` frames, releases.
    static UIPressResult Drag(const std::string& path, const Vector2& delta, int steps = 5);
    // Presses and releases a key over two frames.
    static void PressKey(KeyCode key);
    // Queues typed text for the next frame.
    static void Type(const std::string& text);
    // Calls the object's button press (or flips its toggle) directly, without
    // raycast or module; false with one error when there is none.
    static bool InvokeClick(const std::string& path);
    // One line per active object under every root that has a canvas, in tree
    // order: "<path> alpha=1.00 interactable=true" plus text="..." and on=...
    // value=... for sliders and scroll bars (size=... too), position=(x, y)
    // for scroll views (normalized). An input field's text (its own and its
    // label's) shows only as a count of code points: typed text is never logged.
    static std::vector<std::string> DumpTree();

private:
    // The centre of `path` and the first raycast hit there, or why there is none.
    static UIPressResult Locate(const std::string& path);
    // Locate, logging the error.
    static UIPressResult Aim(const std::string& path);
};

}  // namespace engine
