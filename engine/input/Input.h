#pragma once
// engine::Input — what the player does this frame: touches, the mouse,
// keys, and the project's named axes and buttons.
//
// Every value is the state taken at this frame's start (InputModule.h): it
// does not change while the frame runs, and only InputDriver changes it.
// "Down" and "up" are true in the one frame in which the key, button or
// touch changed. Escape is the device back key: Application::PressBackKey
// makes it go down (and Cancel with it) in the next frame and up in the one
// after.
//
// Named axes and buttons come from content/config/project.json (see
// InputAxis.h and docs/CONFIG.md). An unknown name logs one error per name
// for the Application's life and reads 0 or false.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    // --- touches --------------------------------------------------------
    // Fingers down this frame (and those that lifted this frame), in the
    // order they went down.
    static int touchCount();
    // The touch at `index` (0 to touchCount() - 1); another index throws
    // ArgumentOutOfRangeException.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    // The device reports touches (true on Android unless a driver said otherwise).
    static bool touchSupported();
    // When on, the first finger down also drives mouse button 0 and
    // mousePosition. On when the platform is Android, off otherwise, until set.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // --- mouse ----------------------------------------------------------
    // A mouse is attached (true unless the platform is Android, until a driver says).
    static bool mousePresent();
    // Screen pixels, origin bottom left.
    static Vector2 mousePosition();
    // Wheel movement this frame (y: the usual wheel).
    static Vector2 mouseScrollDelta();
    // Buttons 0 (left), 1 (right), 2 (middle); any other reads false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // --- keys -----------------------------------------------------------
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Some key or mouse button is held / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8, as the driver gave it; never logged).
    static std::string inputString();

    // --- named axes and buttons -----------------------------------------
    // Smoothed value in [-1, 1] (mouse axes: movement times sensitivity).
    static float GetAxis(std::string_view name);
    // Unsmoothed: -1, 0 or 1 for keys, a pad's value past its dead zone.
    static float GetAxisRaw(std::string_view name);
    // A key of the named button (negative or positive) is held / went down / went up.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

}  // namespace engine
