// The scanner's decoder on frames drawn from generated codes: found at
// several sizes and positions of the picture, nothing in a blank frame, and
// a frame whose pixel count belies its size is never read.

#include <gtest/gtest.h>

#include "QrCodeFrames.h"
#include "ui/popups/arena/QrDecoder.h"

namespace {

engine::CameraFrame Make(int w, int h, const std::string& text, int ppm = 4) {
    engine::CameraFrame f;
    f.width = w;
    f.height = h;
    f.pixels = qr_frames::Frame(w, h, text, ppm);
    return f;
}

TEST(QrDecoderTest, ReadsGeneratedCodesAtTheFrameSizesACameraGives) {
    struct Case {
        int w, h, ppm;
    };
    const Case cases[] = {{200, 200, 4}, {640, 480, 4}, {160, 120, 3}, {1280, 720, 6}, {64, 64, 2}};
    const Zestrun::QrDecoder decoder;
    for (const Case& c : cases) {
        const std::optional<std::string> text = decoder.Decode(Make(c.w, c.h, "gift-7Q2K-secret", c.ppm));
        EXPECT_EQ(text.value_or("<none>"), "gift-7Q2K-secret") << c.w << "x" << c.h << " at " << c.ppm;
    }
}

TEST(QrDecoderTest, FindsNothingWhereThereIsNoCodeOrNoHonestFrame) {
    const Zestrun::QrDecoder decoder;
    EXPECT_FALSE(decoder.Decode(Make(320, 240, "")));
    engine::CameraFrame lying = Make(200, 200, "gift");
    lying.width = 400;  // claims more pixels than it holds
    EXPECT_FALSE(decoder.Decode(lying));
    EXPECT_FALSE(decoder.Decode(engine::CameraFrame{}));
}

}  // namespace
