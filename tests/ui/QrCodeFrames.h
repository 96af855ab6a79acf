#pragma once
// Camera frames for the QR scanner's tests and benchmark: a code made with
// qrcodegen, drawn black on white at a few pixels a module with the quiet
// zone around it, into an RGBA frame whose rows run from the bottom as a
// camera delivers them.

#include <qrcodegen/qrcodegen.hpp>

#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace qr_frames {

// A width x height frame, white, with the code of `text` centred (empty
// text: no code at all).
inline std::vector<engine::Color32> Frame(int width, int height, const std::string& text, int pixelsPerModule = 4) {
    const engine::Color32 white(255, 255, 255, 255);
    const engine::Color32 black(0, 0, 0, 255);
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), white);
    if (text.empty()) return pixels;
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
    const int side = code.getSize() * pixelsPerModule;
    const int left = (width - side) / 2;
    const int top = (height - side) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!code.getModule(x / pixelsPerModule, y / pixelsPerModule)) continue;
            const int px = left + x;
            const int rowFromTop = top + y;
            if (px < 0 || px >= width || rowFromTop < 0 || rowFromTop >= height) continue;
            const int rowFromBottom = height - 1 - rowFromTop;
            pixels[static_cast<size_t>(rowFromBottom) * static_cast<size_t>(width) + static_cast<size_t>(px)] = black;
        }
    }
    return pixels;
}

}  // namespace qr_frames
