/*
 * Turns each call about the player's actions into an InputModule::Event and hands it to the
 * current module's queue. Make fills in the common fields, the calls add what their kind needs,
 * and the local Queue passes the event on. Input does not change at this point: the module checks
 * the event at once and applies it at a later frame's start. A true result therefore means
 * accepted, not yet visible.
 */
#include "engine/input/InputDriver.h"

#include "engine/core/app/Log.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {

using Kind = InputModule::EventKind;

// Obtain may create the module, so a script can queue input before the game has read any.
bool Queue(InputModule::Event e) {
    InputModule* m = InputModule::Obtain();
    if (!m) {
        Log::Error("input: no running Application to take the event; it is dropped");
        return false;
    }
    return m->Queue(std::move(e));
}

// For touches id is the finger id; for keys and mouse buttons it is the key code.
InputModule::Event Make(Kind kind, int32_t id = 0, Vector2 position = {}) {
    InputModule::Event e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    return e;
}

// The module checks only that a key code is in range, so the button number is checked here, before
// it turns into a code.
bool MouseKey(int button, bool press) {
    if (button < 0 || button > 2) {
        Log::Error("input: mouse button " + std::to_string(button) + " is not 0, 1 or 2; the event is dropped");
        return false;
    }
    return Queue(Make(press ? Kind::KeyDown : Kind::KeyUp, static_cast<int32_t>(KeyCode::Mouse0) + button));
}

}  // namespace

bool InputDriver::BeginTouch(int fingerId, Vector2 position, TouchType type) {
    InputModule::Event e = Make(Kind::TouchBegin, fingerId, position);
    e.type = type;
    return Queue(std::move(e));
}

bool InputDriver::MoveTouch(int fingerId, Vector2 position) { return Queue(Make(Kind::TouchMove, fingerId, position)); }

bool InputDriver::EndTouch(int fingerId, Vector2 position) { return Queue(Make(Kind::TouchEnd, fingerId, position)); }

bool InputDriver::EndTouch(int fingerId) {
    InputModule::Event e = Make(Kind::TouchEnd, fingerId);
    // With hasPosition off, Apply keeps the touch's last position and does not read the zero that
    // Make filled in.
    e.hasPosition = false;
    return Queue(std::move(e));
}

bool InputDriver::CancelTouch(int fingerId) {
    InputModule::Event e = Make(Kind::TouchCancel, fingerId);
    e.hasPosition = false;
    return Queue(std::move(e));
}

bool InputDriver::MoveMouse(Vector2 position) { return Queue(Make(Kind::MouseMove, 0, position)); }
bool InputDriver::PressMouseButton(int button) { return MouseKey(button, true); }
bool InputDriver::ReleaseMouseButton(int button) { return MouseKey(button, false); }
// The delta travels in the event's position field, from which Apply adds it to scrollDelta.
bool InputDriver::Scroll(Vector2 delta) { return Queue(Make(Kind::Scroll, 0, delta)); }

bool InputDriver::PressKey(KeyCode key) { return Queue(Make(Kind::KeyDown, static_cast<int32_t>(key))); }
bool InputDriver::ReleaseKey(KeyCode key) { return Queue(Make(Kind::KeyUp, static_cast<int32_t>(key))); }

void InputDriver::TypeText(std::string text) {
    InputModule::Event e = Make(Kind::Text);
    e.text = std::move(text);
    Queue(std::move(e));
}

bool InputDriver::SetAxisRaw(std::string_view axis, float value) {
    InputModule::Event e = Make(Kind::AxisRaw);
    // The text field carries the axis name here, not typed text.
    e.text = std::string(axis);
    e.value = value;
    return Queue(std::move(e));
}

void InputDriver::SetMousePresent(bool present) {
    InputModule::Event e = Make(Kind::MousePresent);
    e.flag = present;
    Queue(std::move(e));
}

void InputDriver::SetTouchSupported(bool supported) {
    InputModule::Event e = Make(Kind::TouchSupported);
    e.flag = supported;
    Queue(std::move(e));
}

size_t InputDriver::pendingCount() {
    // Find rather than Obtain, so merely asking for the count does not create a module.
    InputModule* m = InputModule::Find();
    return m ? m->pendingCount() : 0;
}

}  // namespace engine
