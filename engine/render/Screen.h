#pragma once
// engine::Screen — the display's size in pixels and its density. Headless,
// 1280 × 720 at 320 dpi unless set; reset with each Application.
//
// Tests and the runner (`brawlden --screen 1920x1080@480`) stand in for a
// device with SetResolution. A size below 1 pixel, or a density that is
// negative or not a number, is refused with an error and changes nothing;
// a density of 0 is one the device does not report.
//
// sleepTimeout is how long the idle device waits before it dims, in seconds,
// or one of the SleepTimeout values; headless nothing sleeps, it is only
// kept and read back (SystemSetting unless set, with each Application).

#include <string_view>

namespace engine {

// The special values of Screen::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;     // the device never dims while the game runs
    static constexpr int SystemSetting = -2;  // the device's own setting applies
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;     // pixels across, unless set
    static constexpr int kDefaultHeight = 720;     // pixels up, unless set
    static constexpr float kDefaultDpi = 320.0f;   // dots per inch, unless set

    static int width();
    static int height();
    static float dpi();
    // Sets the size and density; false (logged) when refused.
    static bool SetResolution(int width, int height, float dpi);
    // Sets the size and keeps the density.
    static bool SetResolution(int width, int height);
    static bool SetDpi(float dpi);

    static int sleepTimeout();
    // Seconds (0 or more) or a SleepTimeout value; false (logged) for any
    // other negative number, which changes nothing.
    static bool SetSleepTimeout(int timeout);

    // Reads "WIDTHxHEIGHT" or "WIDTHxHEIGHT@DPI" (decimal integers; a
    // density may have a fraction). False, changing nothing, for any other
    // text, a size below 1 or above 100000, or a density that is not a
    // number of 0 or more; `dpi` is left alone when the text gives none.
    static bool ParseResolution(std::string_view text, int& width, int& height, float& dpi);
};

}  // namespace engine
