#pragma once
// engine::GUIDriver — presses GUI buttons for tests and scripts.
//
// A press at a point (screen pixels of GUI space: origin top left, y down)
// lands in the next GUI pass: the first button drawn in it whose rect and
// clip both hold the point returns true, once; later buttons under the
// same point do not. A press that hits no button is dropped. A point that
// is not a number is refused with an error.

#include <cstddef>

#include "engine/math/Vector2.h"

namespace engine {

class GUIDriver {
public:
    static bool Press(Vector2 guiPoint);
    // The same at a screen point (pixels, origin bottom left, as Input and
    // cameras give them): GUI y is the screen height minus screen y.
    static bool PressAtScreenPoint(Vector2 screenPoint);
    static size_t pendingCount();
};

}  // namespace engine
