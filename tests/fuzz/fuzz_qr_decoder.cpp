// Fuzzes the QR scanner's decoder with camera frames whose stated size need
// not match their pixels. Input: width and height (16-bit signed, little
// end first), a mode byte, a count byte, then the picture. Mode bits 0-1:
// the picture as RGBA pixels (0), one bit a pixel, set = black (1), or one
// grey byte a pixel (2); bit 2: the frame holds width x height + count
// (signed) pixels instead of width x height. Missing picture bytes are
// white. A frame whose pixel count is not its size finds nothing; any frame
// gives a text or nothing, without reading past its pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/CameraDevice.h"
#include "ui/popups/arena/QrDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    engine::CameraFrame frame;
    frame.width = static_cast<int16_t>(data[0] | (data[1] << 8));
    frame.height = static_cast<int16_t>(data[2] | (data[3] << 8));
    const uint8_t mode = data[4];
    const int count = static_cast<int8_t>(data[5]);
    const uint8_t* picture = data + 6;
    const size_t bytes = size - 6;
    // At most 512 x 512 pixels stated, so one decode stays short.
    if (frame.width > 512 || frame.height > 512) return 0;
    long long pixels = frame.width > 0 && frame.height > 0 ? static_cast<long long>(frame.width) * frame.height : 0;
    if (mode & 4) pixels += count;
    if (pixels < 0) pixels = 0;
    const engine::Color32 white(255, 255, 255, 255);
    frame.pixels.assign(static_cast<size_t>(pixels), white);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        switch (mode & 3) {
            case 0:
                if (4 * i + 3 < bytes) {
                    const uint8_t* p = picture + 4 * i;
                    frame.pixels[i] = engine::Color32(p[0], p[1], p[2], p[3]);
                }
                break;
            case 1:
                if (i / 8 < bytes && (picture[i / 8] >> (7 - i % 8) & 1))
                    frame.pixels[i] = engine::Color32(0, 0, 0, 255);
                break;
            default:
                if (i < bytes) frame.pixels[i] = engine::Color32(picture[i], picture[i], picture[i], 255);
                break;
        }
    }
    const bool honest = frame.width > 0 && frame.height > 0 &&
                        frame.pixels.size() == static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    static const Zestrun::QrDecoder decoder;
    const std::optional<std::string> text = decoder.Decode(frame);
    if (text && !honest) std::abort();
    return 0;
}
