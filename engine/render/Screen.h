#pragma once
// engine::Screen — the display's size in pixels and its density. Headless,
// 1280 × 720 at 320 dpi unless set; reset with each Application.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Sets the size (the runner's and tests' stand-in for a device).
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
