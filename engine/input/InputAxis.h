#pragma once
// engine::InputAxis and engine::InputSettings — the named axes and buttons
// of the project (content/config/project.json, key "input"; docs/CONFIG.md).
//
// An axis is driven by keys (a negative and a positive key, each with an
// alternative), by the mouse's movement, or by a raw value a game pad
// reports for its name (InputDriver::SetAxisRaw). Several entries may
// share a name: the axis reads the value of largest magnitude among them.
// A button is read from every key of the entries of its name, negative and
// positive alike: "Horizontal" is held while left or right is, and goes
// down with either; "Submit" and "Cancel" are entries with only positive
// keys.
//
// Key axes move towards their target (-1, 0 or 1) by `sensitivity` units
// a second and fall back to 0 by `gravity` units a second, on unscaled
// time; with `snap` a press of the opposite key starts from 0. Values whose
// magnitude is below `dead` read as 0. Mouse axes read the pointer's
// movement in pixels times `sensitivity`, unsmoothed.

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

enum class InputAxisKind : int32_t { Keys = 0, MouseX = 1, MouseY = 2 };

struct InputAxis {
    std::string name;                       // the name GetAxis and GetButton take
    InputAxisKind kind = InputAxisKind::Keys;  // keys (and pad values) or mouse movement
    KeyCode negative = KeyCode::None;       // key towards -1
    KeyCode positive = KeyCode::None;       // key towards +1; a button's key
    KeyCode altNegative = KeyCode::None;    // second key towards -1
    KeyCode altPositive = KeyCode::None;    // second key towards +1; a button's second key
    float gravity = 3.0f;                   // units a second back to 0 with no key held
    float sensitivity = 3.0f;               // units a second towards a held key (mouse: pixels to units)
    float dead = 0.001f;                    // magnitudes below this read as 0
    bool snap = false;                      // an opposite press starts from 0
    bool invert = false;                    // the value's sign flipped
};

class InputSettings {
public:
    std::vector<InputAxis> axes;  // in file order

    // The eight axes the game reads when the project file names none:
    // Horizontal, Vertical, HorizontalFire, VerticalFire, Mouse X, Mouse Y,
    // Submit, Cancel (the same the shipped project file lists).
    static InputSettings Defaults();

    // Reads the "input" object of a project settings file. A missing file or
    // a file without "input" gives Defaults(); a malformed entry is an
    // error: false, `error` names the entry (its JSON pointer) and the
    // settings are left as they were.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);
};

}  // namespace engine
