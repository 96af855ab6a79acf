/*
 * Counts one frame per call and returns the average rate over the period when a display is due.
 */
#include "debug/FrameRateCount.h"

#include "foundation/text/CompositeFormat.h"

namespace debugtools {

std::optional<std::string> FrameRateCount::Count(float now) {
    ++frameCounted;
    const float elapsed = now - lastSecRealTimer;
    if (elapsed < 1.0f || frameCounted < kMinFrames) return std::nullopt;
    // 90 frames in 1.5 s give "60.0 fps".
    std::string text = CompositeFormat::Format("{0:F1} fps", frameCounted / elapsed);
    lastSecRealTimer = now;
    frameCounted = 0;
    return text;
}

}  // namespace debugtools
