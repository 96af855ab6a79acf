#pragma once
// The count both FPSTextMesh copies keep: frames drawn since the last
// display and the real time of that display. A display is due once at
// least a second has passed and at least kMinFrames were counted, so a
// slow rate keeps counting past the second.

#include <optional>
#include <string>

namespace debugtools {

struct FrameRateCount {
    static constexpr int kMinFrames = 5;  // frames a display needs at least

    int frameCounted = 0;         // frames since the last display
    float lastSecRealTimer = 0;   // real time of the last display

    void Start(float now) {
        frameCounted = 0;
        lastSecRealTimer = now;
    }
    // One drawn frame at real time `now`; the text to show when a display is due.
    std::optional<std::string> Count(float now);
};

}  // namespace debugtools
