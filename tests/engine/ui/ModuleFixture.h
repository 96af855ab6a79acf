/*
 * Drives UI input through whole frames and journals which object heard which event. SetUp builds
 * an overlay canvas, then an event system object with an input module; tests place recorders with
 * MakeTarget, queue mouse input, and call Run to step frames until the driver has consumed it.
 * Handlers on the recorders all end in Log, which appends to the one shared journal and may fire a
 * one-shot action in the middle of an event. Tests then compare the journal, whole through Events
 * or for one object through Of, so the order of events is checked as well as their presence.
 */
#pragma once
// An event system with the standalone module over an overlay canvas, and a
// component that records every UI event it hears (and can run an action
// inside one, for the probes).

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/ICancelHandler.h"
#include "engine/core/events/IDeselectHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IDropHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/events/IInitializePotentialDragHandler.h"
#include "engine/core/events/IMoveHandler.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/core/events/IPointerEnterHandler.h"
#include "engine/core/events/IPointerExitHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/events/IScrollHandler.h"
#include "engine/core/events/ISelectHandler.h"
#include "engine/core/events/ISubmitHandler.h"
#include "engine/core/events/IUpdateSelectedHandler.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIBehaviour.h"

namespace ui_test {

// The journal every Recorder writes to: "Object:Event".
std::vector<std::string>& Events();

// Inherits no drag interface, so a plain recorder is not a drag handler; objects that should be
// draggable take DragRecorder instead.
class Recorder : public engine::UIBehaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IDropHandler,
                 public engine::IScrollHandler,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler,
                 public engine::IMoveHandler,
                 public engine::ISubmitHandler,
                 public engine::ICancelHandler {
public:
    // Run inside the named event, once.
    std::string actOn;
    // Gets the pointer data of the event, or null for Select, Deselect, Submit, Cancel and the
    // moves, which are logged without any.
    std::function<void(engine::PointerEventData*)> action;
    int lastClickCount = 0;

    // The entry is written before the action runs, so events that the action itself causes stand
    // after it in the journal.
    void Log(const char* what, engine::PointerEventData* data = nullptr) {
        Events().push_back(gameObject()->GetName() + ":" + what);
        if (actOn == what && action) {
            // Cleared before the call: if the action makes the same event fire again on this
            // object, the inner Log only records it and does not recurse.
            actOn.clear();
            action(data);
        }
    }
    void OnPointerEnter(engine::PointerEventData& d) override { Log("Enter", &d); }
    void OnPointerExit(engine::PointerEventData& d) override { Log("Exit", &d); }
    void OnPointerDown(engine::PointerEventData& d) override { Log("Down", &d); }
    void OnPointerUp(engine::PointerEventData& d) override { Log("Up", &d); }
    void OnPointerClick(engine::PointerEventData& d) override {
        // Stored before Log so that an action run inside Click already sees the new count.
        lastClickCount = d.clickCount;
        Log("Click", &d);
    }
    void OnDrop(engine::PointerEventData& d) override { Log("Drop", &d); }
    void OnScroll(engine::PointerEventData& d) override { Log("Scroll", &d); }
    void OnSelect(engine::BaseEventData&) override { Log("Select"); }
    void OnDeselect(engine::BaseEventData&) override { Log("Deselect"); }
    void OnMove(engine::AxisEventData& d) override {
        // Down is the fallback: a direction that is not Left, Right or Up is journalled as
        // MoveDown.
        Log(d.moveDir == engine::MoveDirection::Left    ? "MoveLeft"
            : d.moveDir == engine::MoveDirection::Right ? "MoveRight"
            : d.moveDir == engine::MoveDirection::Up    ? "MoveUp"
                                                        : "MoveDown");
    }
    void OnSubmit(engine::BaseEventData&) override { Log("Submit"); }
    void OnCancel(engine::BaseEventData&) override { Log("Cancel"); }
};

// A recorder that is also a drag target.
class DragRecorder : public Recorder,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnInitializePotentialDrag(engine::PointerEventData& d) override { Log("PotentialDrag", &d); }
    void OnBeginDrag(engine::PointerEventData& d) override { Log("BeginDrag", &d); }
    void OnDrag(engine::PointerEventData& d) override { Log("Drag", &d); }
    void OnEndDrag(engine::PointerEventData& d) override { Log("EndDrag", &d); }
};

class ModuleFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The journal is static and outlives a test, so entries of the previous test must go
        // before this one starts.
        Events().clear();
        m_Canvas = MakeCanvas();
        m_SystemObject = engine::GameObject::Create("EventSystem");
        m_System = m_SystemObject->AddComponent<engine::EventSystem>();
        AddModule();
    }
    // Called last in SetUp, so an override finds the canvas and the event system in place and can
    // add a different module to m_SystemObject.
    virtual void AddModule() { m_SystemObject->AddComponent<engine::StandaloneInputModule>(); }

    // A recorder on a new image at a canvas-local position (the screen
    // centre is canvas (0, 0): screen (640, 360)).
    Recorder* MakeTarget(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                         engine::GameObject* parent = nullptr, bool drags = false) {
        // With no parent given the image goes on the fixture's canvas; with one, `at` is relative
        // to that parent and not to the canvas.
        engine::GameObject* go = MakeImage(name, parent ? parent : m_Canvas, at, size);
        Recorder* r = drags ? go->AddComponent<DragRecorder>() : go->AddComponent<Recorder>();
        return r;
    }
    // Steps frames until the driver's queue is empty (each frame `dt`).
    static void Run(double dt = 0.02) {
        // At least one frame runs even with an empty queue, which is how tests let a change
        // without input take effect. The guard ends the loop after 100 frames if the queue never
        // drains.
        int guard = 0;
        do {
            engine::Application::StepFrame(dt);
        } while (engine::InputDriver::pendingCount() > 0 && ++guard < 100);
    }
    // The three helpers below only hand input to the driver; the UI reacts when a later Run steps
    // a frame.
    static void MouseTo(float x, float y) { engine::InputDriver::MoveMouse({x, y}); }
    static void Press() { engine::InputDriver::PressMouseButton(0); }
    static void Release() { engine::InputDriver::ReleaseMouseButton(0); }
    static void ClickAt(float x, float y) {
        MouseTo(x, y);
        Press();
        Release();
        Run();
    }
    // The recorded events of one object, in order.
    static std::vector<std::string> Of(const std::string& name) {
        std::vector<std::string> out;
        // rfind with position 0 is a prefix test, and the colon keeps "A" from matching
        // "AB:Enter". For name "A" the entry "A:Enter" gives substr(2), "Enter".
        for (const std::string& e : Events())
            if (e.rfind(name + ":", 0) == 0) out.push_back(e.substr(name.size() + 1));
        return out;
    }

    // Null until SetUp has run.
    engine::GameObject* m_Canvas = nullptr;
    engine::GameObject* m_SystemObject = nullptr;
    engine::EventSystem* m_System = nullptr;
};

using Strings = std::vector<std::string>;

}  // namespace ui_test
