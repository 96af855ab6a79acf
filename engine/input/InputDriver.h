#pragma once
// engine::InputDriver — the one way input enters the game: a test, the
// headless runner's script or a platform layer queues what the player did,
// and it becomes Input's state at the next frame's start.
//
// Queued events apply in order. A frame takes them up to the first one that
// would change again what already changed in that frame (a second change of
// one key, mouse button or finger, or a pointer move after its press or
// release); that one and everything behind it wait for the next frame. So a
// tap queued at once shows its press in one frame and its release in the
// next, and a press is seen where it happened.
//
// Scripts are checked as they are queued, against the state the queue will
// leave: a Began for a finger that is (or will be) down, a move or end of a
// finger that is not, a NaN or infinite position or scroll, a mouse button
// outside 0-2, an unknown axis: each logs an error, the event is dropped and
// the call returns false.

#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputDriver {
public:
    // Touches, by finger id.
    static bool BeginTouch(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    static bool MoveTouch(int fingerId, Vector2 position);
    static bool EndTouch(int fingerId, Vector2 position);
    static bool EndTouch(int fingerId);       // where the finger last was
    static bool CancelTouch(int fingerId);

    // The mouse.
    static bool MoveMouse(Vector2 position);
    static bool PressMouseButton(int button);
    static bool ReleaseMouseButton(int button);
    static bool Scroll(Vector2 delta);

    // Keys (a mouse button's key code presses that button).
    static bool PressKey(KeyCode key);
    static bool ReleaseKey(KeyCode key);
    // Typed text for Input::inputString (UTF-8; checked by who reads it).
    static void TypeText(std::string text);

    // The raw value a game pad reports for a named axis, clamped to [-1, 1];
    // it holds until set again.
    static bool SetAxisRaw(std::string_view axis, float value);

    // What the device has.
    static void SetMousePresent(bool present);
    static void SetTouchSupported(bool supported);

    // Events queued and not yet applied.
    static size_t pendingCount();
};

}  // namespace engine
