// The map text reader and writer, the stored maps and the translated reads.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/io/Preferences.h"
#include "ui/input/InputMapper.h"

namespace {

using Map = InputMapper::Map;

// Checks how input names are mapped to engine names, from the text form up to reading an axis. The
// text tests call loadDictionary and saveDictionary on maps of their own and need no engine. The
// stored tests run with an Application and empty preferences, where entries come from saved text
// or from the setters, and the translated reads then pass the mapped name to the engine.
TEST(InputMapperText, ReadsEntriesByTheMapTextRules) {
    struct Case {
        const char* text;
        Map expected;
    };
    const Case cases[] = {
        {"", {}},
        {"Fire=(Jump);", {{"Fire", "Jump"}}},
        {"Fire=(Jump", {{"Fire", "Jump"}}},                                  // no closing ");"
        {"Fire=(Jump)", {{"Fire", "Jump)"}}},                                // half a ");" is target text
        {"=(Jump);Fire=(Jump);", {}},                                        // a leading "=(": an empty name ends it
        {"Fire=(Jump);stray text", {{"Fire", "Jump"}}},                      // a trailing piece without "=("
        {"Fire=(Jump);Run=(Dash);", {{"Fire", "Jump"}, {"Run", "Dash"}}},
        {"Fire=(Jump);Fire=(Dash);", {{"Fire", "Dash"}}},                    // a repeated name: the last wins
        {"Fire=(a=(b);", {{"Fire", "a=(b"}}},                                // a target may hold "=("
        {"Fire=();", {{"Fire", ""}}},                                        // an empty target
        {"Fire=(Jump);;", {{"Fire", "Jump"}}},                               // ";" without "=(" is ignored
        {"xFire=(Jump);", {{"xFire", "Jump"}}},                              // text before "=(" is the name
    };
    // Every case gets a new map, because loadDictionary adds to the one it is given and earlier
    // entries would spoil the comparison.
    for (const Case& c : cases) {
        Map map;
        InputMapper::loadDictionary(map, c.text);
        EXPECT_EQ(map, c.expected) << c.text;
    }
}

// Entries are written in name order, so "Fire" comes first though it was listed last. An empty
// target survives the round trip; a target holding ");" would not, as the reader ends the entry
// there.
TEST(InputMapperText, WritesWhatItReads) {
    EXPECT_EQ(InputMapper::saveDictionary({}), "");
    const Map map{{"Horizontal", "Pad X"}, {"Vertical", "Pad Y"}, {"Fire", ""}};
    const std::string text = InputMapper::saveDictionary(map);
    EXPECT_EQ(text, "Fire=();Horizontal=(Pad X);Vertical=(Pad Y);");
    Map back;
    InputMapper::loadDictionary(back, text);
    EXPECT_EQ(back, map);
}

// A name already in the map gets the new target and the others stay, so a caller that wants just
// the text's entries must pass an empty map.
TEST(InputMapperText, ReadingAddsToTheMapItIsGiven) {
    Map map{{"Keep", "Me"}, {"Fire", "Old"}};
    InputMapper::loadDictionary(map, "Fire=(New);");
    EXPECT_EQ(map, (Map{{"Keep", "Me"}, {"Fire", "New"}}));
}

// Preferences outlive a single call, so the fixture clears them on both sides of a test and does
// so while the engine exists.
class InputMapperStored : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        engine::Preferences::DeleteAll();
    }
    // The preferences are cleared first and the engine is released last, the reverse of SetUp.
    void TearDown() override {
        engine::Preferences::DeleteAll();
        m_App.reset();
    }
    std::unique_ptr<engine::Application> m_App;
};

// The texts are stored before the first translate call, since that call is what reads them; the
// axis and button maps have separate keys.
TEST_F(InputMapperStored, ReadsBothStoredMapsOnFirstUse) {
    engine::Preferences::SetString(InputMapper::kAxisKey, "Move=(Horizontal);");
    engine::Preferences::SetString(InputMapper::kButtonKey, "Jump=(Submit);");
    EXPECT_EQ(InputMapper::translateAxis("Move"), "Horizontal");
    EXPECT_EQ(InputMapper::translateAxis("Vertical"), "Vertical") << "an unmapped name reads unchanged";
    EXPECT_EQ(InputMapper::translateButton("Jump"), "Submit");
    EXPECT_EQ(InputMapper::ButtonMapStorage(), "Jump=(Submit);");
}

TEST_F(InputMapperStored, SettingAnEntryStoresTheWholeMapOnlyWhenAsked) {
    // With false the entry lives in memory alone. The next call stores the whole map, so "Move"
    // reaches the preferences together with "Aim".
    InputMapper::setTranslateAxis("Move", "Horizontal", false);
    EXPECT_FALSE(engine::Preferences::HasKey(InputMapper::kAxisKey));
    InputMapper::setTranslateAxis("Aim", "HorizontalFire", true);
    EXPECT_EQ(engine::Preferences::GetString(InputMapper::kAxisKey), "Aim=(HorizontalFire);Move=(Horizontal);");
    InputMapper::setTranslateButton("Jump", "Submit", true);
    EXPECT_EQ(InputMapper::ButtonMapStorage(), "Jump=(Submit);");
    InputMapper::setDeviceDefaultAxisMap();  // does nothing
    InputMapper::setDeviceDefaultButtonMap();
    EXPECT_EQ(InputMapper::axisMap().size(), 2u);
    EXPECT_EQ(InputMapper::buttonMap().size(), 1u);
}

TEST_F(InputMapperStored, ReadsTheEngineUnderTheTranslatedName) {
    InputMapper::setTranslateAxis("Move", "Horizontal", false);
    engine::InputDriver::SetAxisRaw("Horizontal", 0.5f);
    // The driver's value is read after a frame has run.
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(InputMapper::GetAxisRaw("Move"), 0.5f);
    // Compared with the engine's own reading in the same frame, not with 0.5, so the test does not
    // depend on how GetAxis treats the raw value.
    EXPECT_FLOAT_EQ(InputMapper::GetAxis("Move"), engine::Input::GetAxis("Horizontal"));
    EXPECT_FLOAT_EQ(InputMapper::GetAxisRaw("Vertical"), 0.0f);
}

}  // namespace
