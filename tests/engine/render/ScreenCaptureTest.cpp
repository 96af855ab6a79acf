// Screen captures: a valid PNG of the screen's size times the super size,
// inside the persistent-data folder; refused names and sizes write nothing.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/io/TempFolder.h"

using namespace engine;

namespace {

// Points the persistent-data folder at a temporary one, takes captures into it and reads the files
// back with libpng. Log captures count the errors that refusals write.
class ScreenCaptureTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so m_Temp has its path even though it is declared
    // last.
    ScreenCaptureTest() { Folders::SetPersistentDataPath(m_Temp.Path()); }
    // The body runs before the members are destroyed, so the setting is reset while the temporary
    // folder still exists.
    ~ScreenCaptureTest() override { Folders::Reset(); }

    Application app;
    LogCapture log;
    engine::testing::TempFolder m_Temp;
};

TEST_F(ScreenCaptureTest, APictureOfTheScreenTimesTheSuperSizeIsWrittenInsideTheDataFolder) {
    ASSERT_TRUE(Screen::SetResolution(320, 200));
    struct Row {
        const char* name;
        int superSize;
    };
    for (const Row& r : {Row{"png/2026-12-27 101500.png", 1}, Row{"cards/Hero.png", 2}}) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(ScreenCapture::CaptureScreenshot(r.name, r.superSize));
        png_image image{};
        // libpng requires the version to be set, and the rest of the struct zeroed, before the
        // read begins.
        image.version = PNG_IMAGE_VERSION;
        const std::string file = (m_Temp / r.name).string();
        ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
        EXPECT_EQ(image.width, 320u * r.superSize);
        EXPECT_EQ(image.height, 200u * r.superSize);
        // The format has to be chosen before PNG_IMAGE_SIZE, which depends on it: 320 * 200 * 3 =
        // 192000 bytes for the first row.
        image.format = PNG_FORMAT_RGB;
        // Filled with 0xAB so that the zeros checked below must come from the decoded picture and
        // not from a fresh buffer.
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image), 0xAB);
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](png_byte b) { return b == 0; }));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ScreenCaptureTest, RefusedNamesAndSizesWriteNothingAndNameThePicture) {
    struct Row {
        // A std::string, because the name with a null character inside needs its length of 7
        // given; as plain text it would end after the a.
        std::string name;
        int superSize;
    };
    const Row rows[] = {{"../outside.png", 1}, {"cards/../../x.png", 1}, {"/tmp/abs.png", 1}, {"", 1},
                        {std::string("a\0b.png", 7), 1}, {"zero.png", 0}, {"huge.png", 13}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name + " x" + std::to_string(r.superSize));
        // A new capture for each row, so the count of one error belongs to this call alone.
        LogCapture one;
        EXPECT_FALSE(ScreenCapture::CaptureScreenshot(r.name, r.superSize));
        EXPECT_EQ(one.Count(LogLevel::Error, "ScreenCapture"), 1);
    }
    // Empty also means that no subfolder was left behind, as the row beginning with cards/ might
    // have done.
    EXPECT_TRUE(std::filesystem::is_empty(m_Temp.Path()));
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path().parent_path() / "outside.png"));
}

}  // namespace
