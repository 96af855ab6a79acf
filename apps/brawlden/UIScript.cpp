/*
 * Replays m_Steps against the UI by frame number, sending clicks, drags, keys and text through the
 * UI and input drivers. OnStarted first hooks log listeners to the controls, so the effects of the
 * steps appear in the log beside the steps themselves. OnFrame advances a drag under way, then
 * runs the steps due on m_Frame and counts the frame. Run carries out a step at once, except for a
 * drag, whose state it leaves in the m_Drag fields for later frames to finish. When the
 * application quits, the UI tree is dumped to the same log.
 */
#include "UIScript.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDriver.h"

BD_REGISTER_TYPE(UIScriptAction)
BD_REGISTER_TYPE(UIScriptStep)
BD_REGISTER_TYPE(UIScript)

void Reflect(engine::EnumBuilder<UIScriptAction>& e) {
    e.Value("Click", UIScriptAction::Click)
        .Value("Tap", UIScriptAction::Tap)
        .Value("Drag", UIScriptAction::Drag)
        .Value("Key", UIScriptAction::Key)
        .Value("Type", UIScriptAction::Type);
}

void UIScriptStep::Reflect(engine::TypeBuilder<UIScriptStep>& type) {
    type.Field("frame", &UIScriptStep::frame)
        .Field("action", &UIScriptStep::action)
        .Field("path", &UIScriptStep::path)
        .Field("delta", &UIScriptStep::delta)
        .Field("frames", &UIScriptStep::frames)
        .Field("key", &UIScriptStep::key)
        .Field("text", &UIScriptStep::text);
}

void UIScript::Reflect(engine::TypeBuilder<UIScript>& type) {
    type.Base<engine::Component>()
        .Field("m_Steps", &UIScript::m_Steps)
        .Field("m_Panel", &UIScript::m_Panel)
        .Method("OpenPanel", &UIScript::OpenPanel)
        .Method("ClosePanel", &UIScript::ClosePanel);
}

namespace {

void Say(const std::string& line) { engine::Log::Info("ui: " + line); }

// The control a press on `go` goes to: its click handler, else its press handler.
engine::GameObject* PressHandler(engine::GameObject* go) {
    if (!go) return nullptr;
    // The click handler has priority; the press handler is the fallback for controls that react to
    // the press alone. Null means that nothing would take the press.
    if (engine::GameObject* h = engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(go)) return h;
    return engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(go);
}

std::string Number(float v) {
    char buf[32];
    // Two fixed decimals keep the log lines in one form: 0.5 is written as 0.50.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

void UIScript::OpenPanel() {
    // An unset or destroyed animator makes this a no-op, and the same holds for ClosePanel.
    if (engine::Animator* a = m_Panel.Get()) a->SetBool("isHidden", false);
}

void UIScript::ClosePanel() {
    if (engine::Animator* a = m_Panel.Get()) a->SetBool("isHidden", true);
}

// Every control of the scene reports to the log. The listeners capture only
// the path, so none outlives anything it reads.
void UIScript::Listen() {
    // This runs once, at the start, over the roots of the active scene, so controls created later
    // are not reported.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
            const std::string path = b->gameObject()->GetPath();
            b->onClick().AddListener(engine::Delegate<void()>([path] { Say("event " + path + " onClick"); }));
        }
        for (engine::Toggle* t : root->GetComponentsInChildren<engine::Toggle>(true)) {
            const std::string path = t->gameObject()->GetPath();
            t->onValueChanged().AddListener(engine::Delegate<void(bool)>(
                [path](bool on) { Say("event " + path + (on ? " on" : " off")); }));
        }
        for (engine::Slider* s : root->GetComponentsInChildren<engine::Slider>(true)) {
            const std::string path = s->gameObject()->GetPath();
            s->onValueChanged().AddListener(
                engine::Delegate<void(float)>([path](float v) { Say("event " + path + " value " + Number(v)); }));
        }
        for (engine::InputField* f : root->GetComponentsInChildren<engine::InputField>(true)) {
            const std::string path = f->gameObject()->GetPath();
            f->onEndEdit().AddListener(engine::Delegate<void(std::string)>([path](std::string text) {
                // Only the length is logged, which keeps what was typed out of the log.
                Say("event " + path + " ended editing with " +
                    std::to_string(engine::InputField::CodePointCount(text)) + " code points");
            }));
        }
    }
}

void UIScript::OnStarted() { Listen(); }

void UIScript::Run(const UIScriptStep& step) {
    switch (step.action) {
        case UIScriptAction::Click:
        case UIScriptAction::Tap: {
            const engine::UIPressResult r = step.action == UIScriptAction::Click ? engine::UIDriver::QueueClick(step.path)
                                                                                 : engine::UIDriver::QueueTap(step.path);
            if (!r.ok) return;  // UIDriver logged why
            // Clicked when what the ray hit hands the press to the same
            // control as the object aimed at would.
            engine::GameObject* handler = PressHandler(engine::UIDriver::Find(step.path));
            // Handlers are compared rather than objects: if the ray lands on a button's label and
            // both lead to the button, it counts as clicked. An aimed-at object with no handler at
            // all is reported as blocked, even if the ray hit it.
            if (handler && handler == PressHandler(engine::UIDriver::Find(r.hitPath)))
                Say("clicked " + step.path);
            else
                Say(step.path + " blocked by " + (r.hitPath.empty() ? std::string("nothing") : r.hitPath));
            break;
        }
        case UIScriptAction::Drag: {
            // There is one set of drag fields and one mouse button, so a second drag is refused
            // and the first goes on undisturbed.
            if (m_Dragging) {
                engine::Log::Error("UIScript: a drag at frame " + std::to_string(step.frame) +
                                   " starts before the last one ended");
                return;
            }
            engine::GameObject* go = engine::UIDriver::Find(step.path);
            // An inactive object is refused as well, before the button is pressed, so a failed
            // drag leaves no button held.
            if (!go || !go->activeInHierarchy()) {
                engine::Log::Error("UIScript: nothing to drag at " + step.path);
                return;
            }
            m_DragFrom = engine::UIDriver::ScreenRect(go).center();
            // The offset and length are copied, so the later frames of the drag don't need the
            // step again.
            m_DragBy = step.delta;
            // At least one frame, because OnFrame divides by this number.
            m_DragFrames = std::max(1, step.frames);
            m_DragDone = 0;
            m_Dragging = true;
            // The pointer must be over the object before the button goes down, or the press would
            // land wherever the mouse was.
            engine::InputDriver::MoveMouse(m_DragFrom);
            engine::InputDriver::PressMouseButton(0);
            Say("dragged " + step.path + " by (" + Number(step.delta.x) + ", " + Number(step.delta.y) + ")");
            break;
        }
        case UIScriptAction::Key:
            engine::InputDriver::PressKey(step.key);
            engine::InputDriver::ReleaseKey(step.key);
            Say("key " + engine::TypeOf<engine::KeyCode>()->EnumName(static_cast<int64_t>(step.key)));
            break;
        case UIScriptAction::Type:
            engine::UIDriver::Type(step.text);
            // The count is taken after the text is made valid UTF-8, so it can differ from a count
            // of the raw string.
            Say("typed " + std::to_string(engine::InputField::CodePointCount(engine::InputField::MakeValidUtf8(step.text))) +
                " code points");
            break;
    }
}

void UIScript::OnFrame() {
    // A drag in progress moves one step a frame, then lets go.
    if (m_Dragging) {
        // The position is worked out from the start each time, so no rounding builds up. For a
        // drag of 5 frames started on frame 10, frames 11 to 15 move to 0.2, 0.4, 0.6, 0.8 and 1.0
        // of the way, and frame 16 releases the button.
        if (m_DragDone < m_DragFrames) {
            ++m_DragDone;
            const float t = static_cast<float>(m_DragDone) / static_cast<float>(m_DragFrames);
            engine::InputDriver::MoveMouse(m_DragFrom + m_DragBy * t);
        } else {
            engine::InputDriver::ReleaseMouseButton(0);
            m_Dragging = false;
        }
    }
    // The whole list is scanned, so the steps need not be sorted; those sharing a frame run in
    // list order. Since the drag was handled above, a new drag may start on the very frame that
    // releases the last one.
    for (const UIScriptStep& step : m_Steps)
        if (step.frame == m_Frame) Run(step);
    // Counted after the steps have run, so a step with frame 0 runs on the first call.
    ++m_Frame;
}

void UIScript::OnAppQuit() {
    for (const std::string& line : engine::UIDriver::DumpTree()) Say(line);
}
