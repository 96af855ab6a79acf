// The screen stand-in: the default size, sizes set by tests and by the
// runner's --screen text, and what is refused.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/render/Screen.h"

using engine::Screen;

namespace {

// Checks the screen's size, density and sleep time-out, mostly by tables of inputs with the
// expected outcome. Screen is reached through static calls, so its state is shared; a new
// Application puts the defaults back. Tests that change it therefore build one for each case. A
// refusal has to leave the old values in place and log exactly one error.
struct ResolutionCase {
    int width, height;
    float dpi;
    bool accepted;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Width and height must be at least 1, while a dpi of 0 is accepted and only negative or NaN ones
// are refused.
const std::vector<ResolutionCase> kResolutions = {
    {1920, 1080, 480, true}, {1, 1, 0.5f, true},    {0, 720, 320, false},    {1280, 0, 320, false},
    {-5, 720, 320, false},   {1280, 720, 0, true},  {1280, 720, kNaN, false}, {1280, 720, -1, false},
};

TEST(ScreenTest, SetResolutionTakesSensibleSizesAndRefusesTheRest) {
    for (const ResolutionCase& c : kResolutions) {
        engine::Application app;
        engine::LogCapture log;
        // Checked before each change, this also shows that the previous case's size did not carry
        // over.
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        EXPECT_EQ(Screen::dpi(), 320.0f);
        EXPECT_EQ(Screen::SetResolution(c.width, c.height, c.dpi), c.accepted) << c.width << "x" << c.height;
        EXPECT_EQ(Screen::width(), c.accepted ? c.width : 1280);
        EXPECT_EQ(Screen::height(), c.accepted ? c.height : 720);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused"), c.accepted ? 0 : 1);
    }
}

TEST(ScreenTest, EachApplicationStartsAtTheDefault) {
    {
        // The inner block ends this application before the next one is built, so the two never
        // overlap.
        engine::Application app;
        ASSERT_TRUE(Screen::SetResolution(640, 480));
        ASSERT_TRUE(Screen::SetDpi(160));
        EXPECT_EQ(Screen::width(), 640);
        EXPECT_EQ(Screen::dpi(), 160.0f);
    }
    engine::Application app;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::dpi(), 320.0f);
}

struct ParseCase {
    const char* text;
    bool ok;
    int width, height;
    float dpi;  // 320 when the text gives none
};

// The whole text has to match: a trailing space, a leading plus or an @ with no number after it is
// refused, as is a width of 100001.
const std::vector<ParseCase> kParses = {
    {"1920x1080@480", true, 1920, 1080, 480}, {"800x600", true, 800, 600, 320}, {"1x1@1.5", true, 1, 1, 1.5f},
    {"0x1080@480", false, 0, 0, 0},           {"1920x0", false, 0, 0, 0},       {"-1x5", false, 0, 0, 0},
    {"1920x1080@0", true, 1920, 1080, 0},         {"1920x1080@", false, 0, 0, 0},   {"1920x1080@nan", false, 0, 0, 0},
    {"1920*1080", false, 0, 0, 0},            {"x1080", false, 0, 0, 0},        {"1920x1080 ", false, 0, 0, 0},
    {"+1920x1080", false, 0, 0, 0},           {"100001x10", false, 0, 0, 0},    {"", false, 0, 0, 0},
};

TEST(ScreenTest, ParseResolutionReadsTheRunnersText) {
    for (const ParseCase& c : kParses) {
        // Values no row expects: after a refused text they must still be there, which shows that a
        // failed parse writes none of its outputs, dpi included.
        int w = -7, h = -7;
        float dpi = 320;
        EXPECT_EQ(Screen::ParseResolution(c.text, w, h, dpi), c.ok) << c.text;
        EXPECT_EQ(w, c.ok ? c.width : -7) << c.text;
        EXPECT_EQ(h, c.ok ? c.height : -7) << c.text;
        EXPECT_EQ(dpi, c.ok ? c.dpi : 320.0f) << c.text;
    }
}

}  // namespace

// The sleep time-out is kept per application and read back; the two special
// values and any number of seconds are taken, other negatives refused.
TEST(ScreenTest, SleepTimeoutIsKeptPerApplicationAndRefusesUnknownNegatives) {
    struct Case {
        int timeout;
        bool accepted;
    };
    const Case cases[] = {{engine::SleepTimeout::NeverSleep, true}, {engine::SleepTimeout::SystemSetting, true},
                          {0, true}, {30, true}, {-3, false}, {std::numeric_limits<int>::min(), false}};
    for (const Case& c : cases) {
        engine::Application app;
        engine::LogCapture log;
        EXPECT_EQ(Screen::sleepTimeout(), -2) << "the system setting unless set";
        // Moves the value off its default first, so that a refusal can be told from a reset: it
        // must leave 15, not -2.
        ASSERT_TRUE(Screen::SetSleepTimeout(15));
        EXPECT_EQ(Screen::SetSleepTimeout(c.timeout), c.accepted) << c.timeout;
        EXPECT_EQ(Screen::sleepTimeout(), c.accepted ? c.timeout : 15) << c.timeout;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused"), c.accepted ? 0 : 1) << c.timeout;
    }
}
