/*
 * Holds the screen size, density and sleep time-out as static values and guards every change to
 * them. The shorter SetResolution and SetDpi fill in the current values and go through the
 * three-argument SetResolution, so one check covers them all. ParseResolution only reads text into
 * the caller's variables and does not touch the stored screen.
 */
#include "engine/render/Screen.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"

namespace engine {

namespace {
Static<int> s_Width(Screen::kDefaultWidth);    // pixels across
Static<int> s_Height(Screen::kDefaultHeight);  // pixels up
Static<float> s_Dpi(Screen::kDefaultDpi);      // dots per inch
Static<int> s_SleepTimeout(SleepTimeout::SystemSetting);  // seconds, or a SleepTimeout value

// 0 is a density the device does not report (scalers fall back on their own).
bool DpiValid(float dpi) { return std::isfinite(dpi) && dpi >= 0.0f; }
}  // namespace

int Screen::width() { return *s_Width; }
int Screen::height() { return *s_Height; }
float Screen::dpi() { return *s_Dpi; }

bool Screen::SetResolution(int width, int height, float dpi) {
    // All three values are tested before any is stored, so a refused call cannot leave a new width
    // beside an old height.
    if (width < 1 || height < 1 || !DpiValid(dpi)) {
        Log::Error("Screen: " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(dpi) +
                   " dpi is refused (the size needs at least 1 pixel each way, the density a number of 0 (unknown) or more)");
        return false;
    }
    s_Width = width;
    s_Height = height;
    s_Dpi = dpi;
    return true;
}

bool Screen::SetResolution(int width, int height) { return SetResolution(width, height, *s_Dpi); }

bool Screen::SetDpi(float dpi) { return SetResolution(*s_Width, *s_Height, dpi); }

int Screen::sleepTimeout() { return *s_SleepTimeout; }

bool Screen::SetSleepTimeout(int timeout) {
    // SystemSetting, -2, is the lowest accepted value: -1 and 0 pass, -3 is refused.
    if (timeout < SleepTimeout::SystemSetting) {
        Log::Error("Screen: sleep time-out " + std::to_string(timeout) +
                   " is refused (seconds, or -1 never sleep, or -2 the system setting)");
        return false;
    }
    s_SleepTimeout = timeout;
    return true;
}

bool Screen::ParseResolution(std::string_view text, int& width, int& height, float& dpi) {
    constexpr int kMaxPixels = 100000;  // larger than any display; keeps w × h far from overflow
    auto readInt = [](std::string_view t, int& out) {
        // Requiring a leading digit turns away empty text and a minus sign before from_chars sees
        // them.
        if (t.empty() || t.front() < '0' || t.front() > '9') return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        // The end pointer must reach the end of the text, otherwise "720p" would be read as 720.
        return r.ec == std::errc() && r.ptr == t.data() + t.size() && out >= 1 && out <= kMaxPixels;
    };
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    // The search starts at the x, so an earlier '@' stays in the width text and fails there. For
    // "1920x1080@480", x is 4 and at is 9, which leaves the four characters "1080" for the height.
    const size_t at = text.find('@', x);
    int w = 0, h = 0;
    if (!readInt(text.substr(0, x), w)) return false;
    if (!readInt(text.substr(x + 1, at == std::string_view::npos ? std::string_view::npos : at - x - 1), h))
        return false;
    float d = dpi;
    if (at != std::string_view::npos) {
        const std::string_view t = text.substr(at + 1);
        // The digit test also refuses "inf" and "nan", which from_chars would accept for a float.
        if (t.empty() || t.front() < '0' || t.front() > '9') return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !DpiValid(d)) return false;
    }
    // The outputs are written only after every part has parsed, which keeps the caller's values
    // intact on failure.
    width = w;
    height = h;
    dpi = d;
    return true;
}

}  // namespace engine
