#pragma once
// PNG bodies for tests, written with libpng's simplified writer: a picture
// of w x h pixels, given top row first as PNG stores them.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Color32.h"

namespace png_test {

// The PNG of `rows` (w x h RGBA pixels, top row first) written in `format`
// (PNG_FORMAT_RGBA, PNG_FORMAT_RGB, PNG_FORMAT_GRAY, ...); empty on failure.
inline std::vector<uint8_t> Encode(int w, int h, const std::vector<engine::Color32>& rows,
                                   png_uint_32 format = PNG_FORMAT_RGBA) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // The writer takes the pixels in `format`: convert RGBA first.
    std::vector<uint8_t> pixels;
    const bool color = (format & PNG_FORMAT_FLAG_COLOR) != 0, alpha = (format & PNG_FORMAT_FLAG_ALPHA) != 0;
    for (const engine::Color32& c : rows) {
        if (color) {
            pixels.insert(pixels.end(), {c.r, c.g, c.b});
        } else {
            pixels.push_back(c.g);
        }
        if (alpha) pixels.push_back(c.a);
    }
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// A w x h picture of one colour.
inline std::vector<uint8_t> Plain(int w, int h, engine::Color32 c = {10, 20, 30, 255}) {
    return Encode(w, h, std::vector<engine::Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), c));
}

}  // namespace png_test
