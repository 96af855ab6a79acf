#pragma once
// UIScript — plays the UI sample like a player would: a list of steps, each
// on a given frame of the script (counted from its start), given in content.
//
//   Click / Tap  press and release at the centre of an object's screen rect
//                through the raycasters and the input module; logs
//                "ui: clicked <path>" when the press reaches the control the
//                object belongs to (its click handler, else its press
//                handler), else "ui: <path> blocked by <what the ray hit>".
//   Drag         presses at an object's centre, moves by `delta` over
//                `frames` frames, releases in the next.
//   Key          presses a key and releases it in the next frame.
//   Type         queues typed text (logged only by its length).
//
// While it runs it also logs what the controls report ("ui: event ..."):
// clicks of buttons, toggles turning on or off, slider values and ended
// edits (a field's text only by its length: typed text is never logged).
// At the end of the run it logs the UI dump, a "ui: " line per active UI
// object (UIDriver::DumpTree). The same script gives the same lines on
// every run.
//
// OpenPanel and ClosePanel, called by name (the sample's buttons bind
// them), set the panel animator's "isHidden".

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

enum class UIScriptAction : int32_t { Click = 0, Tap = 1, Drag = 2, Key = 3, Type = 4 };
void Reflect(engine::EnumBuilder<UIScriptAction>& e);

struct UIScriptStep {
    BD_REFLECT_RECORD(UIScriptStep)
    int frame = 0;                                       // script frame it runs in (0: the first)
    UIScriptAction action = UIScriptAction::Click;       // what it does
    std::string path;                                    // the object aimed at (Click, Tap, Drag)
    engine::Vector2 delta;                               // Drag: how far the pointer moves, pixels
    int frames = 5;                                      // Drag: frames the move takes
    engine::KeyCode key = engine::KeyCode::None;         // Key: the key
    std::string text;                                    // Type: the text
};

class UIScript : public engine::Component {
    BD_REFLECT_OBJECT(UIScript)
public:
    std::vector<UIScriptStep> m_Steps;        // the script, by frame
    engine::Ref<engine::Animator> m_Panel;    // the panel's fade animator

    void OpenPanel();
    void ClosePanel();

    void OnStarted() override;
    void OnFrame() override;
    void OnAppQuit() override;

private:
    void Run(const UIScriptStep& step);
    void Listen();

    int m_Frame = 0;                  // script frames run so far
    // A drag under way.
    bool m_Dragging = false;          // the button is held for a drag
    engine::Vector2 m_DragFrom;       // where it was pressed
    engine::Vector2 m_DragBy;         // how far it goes
    int m_DragFrames = 0;             // frames the move takes
    int m_DragDone = 0;               // frames of it gone
};
