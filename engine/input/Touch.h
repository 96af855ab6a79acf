#pragma once
// engine::Touch — one finger on the screen, as Input reports it this frame.

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

// Began: the finger went down this frame; Moved: it moved this frame;
// Stationary: it is down and did not move; Ended: it lifted this frame;
// Canceled: the system took it away this frame. An Ended or Canceled touch
// shows for that one frame and is gone in the next.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int32_t { Direct = 0, Indirect = 1, Stylus = 2 };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int32_t fingerId = 0;              // stays the same while the finger is down
    Vector2 position;                  // screen pixels, origin bottom left
    Vector2 deltaPosition;             // moved since the previous frame
    float deltaTime = 0.0f;            // unscaled seconds since the touch last changed
    int32_t tapCount = 1;              // taps in a row at about this place (1 for a first tap)
    TouchPhase phase = TouchPhase::Began;  // what happened this frame
    TouchType type = TouchType::Direct;    // finger, indirect or stylus
};

}  // namespace engine
