#pragma once
// engine::ScreenCapture — saves the screen as a PNG file.
//
// Nothing is drawn headless, so the picture is blank (black): what a
// capture gives is a valid PNG of the screen's size times `superSize`, in
// the right place. `path` is a name inside the persistent-data folder and
// goes through the same check as every other name joined to a folder
// (ResolveInsideFolder: no "..", not absolute, no NUL); a refused name, a
// `superSize` below 1 or a picture wider or taller than kMaxSide is an
// error logged with the name, and nothing is written. The file is written
// atomically (AtomicWrite), its missing folders created.

#include <string_view>

namespace engine {

class ScreenCapture {
public:
    static constexpr int kMaxSide = 16384;  // pixels either way at most

    // True when the file was written.
    static bool CaptureScreenshot(std::string_view path, int superSize = 1);
};

}  // namespace engine
