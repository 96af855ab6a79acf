// The campaign and arena settings over the stored preferences: defaults,
// conversions, writes and events, the unlocked list, the login credential
// in the protected store, and both managers across a scene change and a
// restart.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene/SceneManager.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Preferences.h"
#include "campaign/config/GameConfigManager.h"
#include "profile/settings/JOYSTICK_MODE.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

// Each test runs against preferences emptied in set-up, then reaches the managers through their
// I() accessors and compares what their settings report with what the store holds. Data goes both
// ways: a test either plants raw keys before asking a manager for them, or assigns through a
// setting and reads the key back. The preferences are static state shared by the tests, so the
// fixture resets them around each one. Restart tests must go through RestartRun, which keeps
// flush, restart and reset in that order.
class Settings : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        engine::Preferences::Reset();
        // This empties the protected credential store as well, which the credential test relies on
        // and checks at its end.
        engine::Preferences::DeleteAll();
    }
    void TearDown() override {
        engine::Preferences::Reset();
        InventoryFixture::TearDown();
    }
    // Quits and starts the engine again over the same folder.
    void RestartRun() {
        // The flush has to come first, so that assigned values are in the file before the engine
        // goes down; the reset afterwards makes later reads depend on what was saved.
        engine::Preferences::Flush();
        Restart();
        engine::Preferences::Reset();
    }
    // Reads the raw bytes, bypassing the preferences API; a file that cannot be opened gives an
    // empty string.
    std::string FileText(const char* name) const {
        std::ifstream in(m_Data / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Settings, EmptyPreferencesGiveTheDefaults) {
    GameConfigManager* c = GameConfigManager::I();
    EXPECT_TRUE(c->EnableBGM->Value());
    EXPECT_TRUE(c->EnableSFX->Value());
    EXPECT_TRUE(c->EnableSkillSlowMotion->Value());
    EXPECT_EQ(c->CameraZoomLevel->Value(), 0.0f);
    EXPECT_TRUE(c->NormalOpenMemberCard3Panel->Value());
    EXPECT_TRUE(c->FristOpenBindAccountPanel->Value());
    EXPECT_EQ(c->BGMType->Value(), 0);
    Zestrun::GameConfigManager* a = Zestrun::GameConfigManager::I();
    EXPECT_EQ(a->BGMLevel->Value(), 1.0f);
    EXPECT_EQ(a->SFXLevel->Value(), 1.0f);
    EXPECT_EQ(a->JoystickMode->Value(), int(Zestrun::JOYSTICK_MODE::FREE_MODE));
    // Three settings are checked through one sum, 0 + 0 + 0.
    EXPECT_EQ(a->AutoAimMode->Value() + a->OutlineMode->Value() + a->AutoAimTips->Value(), 0);
    EXPECT_TRUE(a->m_UnlockCharList.empty());
    EXPECT_EQ(a->LoginCredential->Value(), "");
    EXPECT_FALSE(engine::Preferences::HasKey("BGMusic"));  // nothing written before an assignment
}

TEST_F(Settings, StoredNumbersConvertAndOddValuesNeverThrow) {
    struct Case {
        float stored;
        bool asBool;
        int asInt;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // As a bool, anything but zero is true, including -0.2 and NaN. As an int, halves round to the
    // even neighbour (0.5 to 0, 1.5 and 2.5 both to 2), values out of range stop at the int
    // limits, and NaN gives 0.
    const Case cases[] = {{0.f, false, 0},  {1.f, true, 1},   {0.5f, true, 0},         {1.5f, true, 2},
                          {2.5f, true, 2},  {-2.5f, true, -2}, {-0.2f, true, 0},        {1e20f, true, INT32_MAX},
                          {-inf, true, INT32_MIN}, {std::nanf(""), true, 0}};
    for (const Case& c : cases) {
        engine::Preferences::SetFloat("BGMusic", c.stored);
        engine::Preferences::SetFloat("BGMType", c.stored);
        GCValue<bool> music("BGMusic", 1.f);
        GCValue<int> type("BGMType", 0.f);
        EXPECT_EQ(music.Value(), c.asBool) << c.stored;
        EXPECT_EQ(type.Value(), c.asInt) << c.stored;
    }
    engine::Preferences::SetString("BGMType", "loud");  // a text under a number key reads as the default
    // The default of 3 differs from the 0 left by the last case, so the result can only come from
    // the constructor argument.
    EXPECT_EQ(GCValue<int>("BGMType", 3.f).Value(), 3);
}

TEST_F(Settings, EveryAssignmentWritesThenRaises) {
    GameConfigManager* c = GameConfigManager::I();
    std::vector<float> seen;  // the stored value when each subscriber runs
    // The fallback of -1 would show up in the list if the event were raised before the key was
    // written.
    c->EnableBGM->editEvent.Add(engine::Delegate<void()>([&] { seen.push_back(engine::Preferences::GetFloat("BGMusic", -1)); }));
    c->EnableBGM->Value(true);  // unchanged: still written and raised
    c->EnableBGM->Value(false);
    EXPECT_EQ(seen, (std::vector<float>{1.f, 0.f}));
    c->BGMType->Value(1);
    EXPECT_EQ(engine::Preferences::GetFloat("BGMType"), 1.f);
}

TEST_F(Settings, TheUnlockedListSkipsJunkAndKeepsItsOrder) {
    // Traced by entry: 5 is taken, x dropped, the second 5 ignored as a duplicate, 7 taken despite
    // its spaces, -3 and +4 taken, ++8 refused, the long number refused as too big for an int, and
    // empty entries skipped. That leaves 5, 7, -3, 4.
    engine::Preferences::SetString("UNLOCK_CHAR_LIST_KEY", "5;x;5; 7 ;-3;+4;++8;99999999999;;");
    Zestrun::GameConfigManager* a = Zestrun::GameConfigManager::I();
    EXPECT_TRUE(a->IsUnlockChar(5) && a->IsUnlockChar(7) && a->IsUnlockChar(-3) && a->IsUnlockChar(4));
    EXPECT_FALSE(a->IsUnlockChar(8));
    EXPECT_FALSE(a->IsUnlockChar(1));
    EXPECT_EQ(a->m_UnlockCharList.size(), 4u);
    // Saving rewrites the whole key in clean form, with the new id last and a semicolon after each
    // entry; saving an id already present changes nothing.
    a->SaveUnlockList(9);
    EXPECT_EQ(engine::Preferences::GetString("UNLOCK_CHAR_LIST_KEY"), "5;7;-3;4;9;");
    a->SaveUnlockList(5);
    EXPECT_EQ(engine::Preferences::GetString("UNLOCK_CHAR_LIST_KEY"), "5;7;-3;4;9;");
}

TEST_F(Settings, TheLoginCredentialLivesOnlyInTheProtectedStore) {
    engine::Preferences::SetString("LoginCredential", "old-secret");  // left by an earlier version
    Zestrun::GameConfigManager* a = Zestrun::GameConfigManager::I();
    // By the time this value has been read, the plain-text key has been moved: it is gone from the
    // preferences and present in the credential store.
    EXPECT_EQ(a->LoginCredential->Value(), "old-secret");
    EXPECT_FALSE(engine::Preferences::HasKey("LoginCredential"));
    EXPECT_EQ(engine::CredentialStore::Get("LoginCredential"), "old-secret");
    a->LoginCredential->Value("new-secret");
    EXPECT_EQ(engine::CredentialStore::Get("LoginCredential"), "new-secret");
    engine::Preferences::Flush();
    // Both credentials contain this word, so one search covers the migrated value and the newly
    // assigned one.
    EXPECT_EQ(FileText(engine::Preferences::kFileName).find("secret"), std::string::npos);
    engine::Preferences::DeleteAll();
    EXPECT_FALSE(engine::CredentialStore::Has("LoginCredential"));
}

TEST_F(Settings, ValuesSurviveASceneChangeAndARestart) {
    GameConfigManager* before = GameConfigManager::I();
    before->EnableSFX->Value(false);
    before->CameraZoomLevel->Value(0.3f);
    Zestrun::GameConfigManager::I()->JoystickMode->Value(int(Zestrun::JOYSTICK_MODE::FIXCENTER_MODE));
    Zestrun::GameConfigManager::I()->LoginCredential->Value("kept");
    engine::SceneManager::LoadScene("StartPageScene");
    Frame();
    EXPECT_FALSE(GameConfigManager::IsValid());  // the component went with the scene
    // I() supplies a new component here, so the values below must come from the store; the old
    // pointer must not be used past the scene change.
    GameConfigManager* after = GameConfigManager::I();
    EXPECT_FALSE(after->EnableSFX->Value());
    EXPECT_EQ(after->CameraZoomLevel->Value(), 0.3f);

    RestartRun();
    EXPECT_FALSE(GameConfigManager::I()->EnableSFX->Value());
    // The literal 1 pins the stored number of FIXCENTER_MODE, so renumbering the enum, which would
    // change the meaning of saved settings, fails here.
    EXPECT_EQ(Zestrun::GameConfigManager::I()->JoystickMode->Value(), 1);
    EXPECT_EQ(Zestrun::GameConfigManager::I()->LoginCredential->Value(), "kept");
}

}  // namespace
}  // namespace profile_test
