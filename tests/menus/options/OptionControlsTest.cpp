// The options screen's setting controls over the real preferences file in
// a temporary folder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "campaign/config/GameConfigManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "menus/options/UIOptionControls.h"

namespace {

// Drives the music, sound effect, skill zoom and camera zoom controls against GameConfigManager
// without a scene, and checks what the toggles show and what gets written. Each test starts on an
// empty temporary folder, and calling Start again stands for a new run over the same folder.
// Toggles are wired while their control is inactive, since enabling is when a control shows the
// stored values. Where a test calls WatchChanges, edits of five settings are recorded as text in
// one shared list, so exact writes can be compared, including none.
class OptionControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-options-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        Start();
    }
    void TearDown() override {
        // The Application goes first, so it is gone before its folder is deleted; the error code
        // keeps a failed removal from throwing.
        m_App.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }
    // A fresh Application over the same data folder.
    void Start() {
        // Assigning alone would build the new Application while the old one is still alive; the
        // reset ends the old one first.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        engine::Folders::SetPersistentDataPath(m_Data.string());
    }
    static void Step() { engine::Application::StepFrame(1.0 / 60.0); }

    static engine::Toggle* NewToggle(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        return go->AddComponent<engine::Toggle>();
    }
    // A control on an inactive object, its toggles made, then enabled.
    template <class C, class F>
    static C* Control(F wire) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Control");
        go->SetActive(false);
        C* c = go->AddComponent<C>();
        wire(*c, go);
        go->SetActive(true);
        return c;
    }
    static UIOptionBGM* Bgm() {
        return Control<UIOptionBGM>([](UIOptionBGM& c, engine::GameObject* go) {
            c.m_BGM_OldBGM = NewToggle(go, "Old");
            c.m_BGM_Off = NewToggle(go, "Off");
            c.m_BGM_NewBGM = NewToggle(go, "New");
        });
    }
    // Every change event of the settings, as "<key> <value>".
    static std::vector<std::string>& Changes() {
        static std::vector<std::string> changes;
        return changes;
    }
    static void WatchChanges() {
        Changes().clear();
        GameConfigManager* c = GameConfigManager::I();
        // Generic because the settings hold different value types; going through double gives them
        // one text form, so a stored 1 reads "1.000000" whatever its type. The handlers hang on
        // the values of the current GameConfigManager.
        auto watch = [](auto& value) {
            auto* v = value.get();
            v->editEvent.Add(engine::Delegate<void()>([v] {
                Changes().push_back(v->Key() + " " + std::to_string(static_cast<double>(v->Value())));
            }));
        };
        watch(c->EnableBGM);
        watch(c->BGMType);
        watch(c->EnableSFX);
        watch(c->EnableSkillSlowMotion);
        watch(c->CameraZoomLevel);
    }

    std::filesystem::path m_Data;
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(OptionControlsTest, EnablingShowsTheStoredValuesWithoutWritingAny) {
    struct Case {
        bool music;
        int type;
        bool off, old, fresh;  // the three music toggles shown
    };
    // Music off wins over the type: {false, 1} lights only the off toggle although type 1 is
    // stored. With music on, type 1 lights the old toggle and type 0 the new one.
    const Case cases[] = {
        {true, 0, false, false, true},
        {true, 1, false, true, false},
        {false, 1, true, false, false},
        {false, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.type));
        Start();
        // Stored before WatchChanges attaches its handlers, so whatever turns up in Changes()
        // comes from the controls and not from these writes.
        engine::Preferences::SetFloat(GameConfigManager::BGM_AUDIO_KEY, c.music ? 1.0f : 0.0f);
        engine::Preferences::SetFloat(GameConfigManager::BGM_TYPE_KEY, static_cast<float>(c.type));
        engine::Preferences::SetFloat(GameConfigManager::SFX_AUDIO_KEY, c.music ? 0.0f : 1.0f);
        engine::Preferences::SetFloat(GameConfigManager::SKILL_ZOOM_TYPE_KEY, c.music ? 1.0f : 0.0f);
        WatchChanges();
        UIOptionBGM* bgm = Bgm();
        auto* sfx = Control<UIOptionSFX>([](UIOptionSFX& s, engine::GameObject* go) {
            s.m_SFX_On = NewToggle(go, "On");
            s.m_SFX_Off = NewToggle(go, "Off");
        });
        auto* zoom = Control<UIOptionSkillZoomType>([](UIOptionSkillZoomType& z, engine::GameObject* go) {
            z.m_SkillZoomModeNormal = NewToggle(go, "Normal");
            z.m_SkillZoomModeTest = NewToggle(go, "Test");
        });
        EXPECT_EQ(bgm->m_BGM_Off->isOn(), c.off);
        EXPECT_EQ(bgm->m_BGM_OldBGM->isOn(), c.old);
        EXPECT_EQ(bgm->m_BGM_NewBGM->isOn(), c.fresh);
        EXPECT_EQ(sfx->m_SFX_On->isOn(), !c.music);
        EXPECT_EQ(sfx->m_SFX_Off->isOn(), c.music);
        EXPECT_EQ(zoom->m_SkillZoomModeTest->isOn(), c.music);
        EXPECT_EQ(zoom->m_SkillZoomModeNormal->isOn(), !c.music);
        // The message is built only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Changes().empty()) << Changes().front();
    }
}

TEST_F(OptionControlsTest, EachToggleWritesItsKeyAndClickedSettingsReadBackInTheNextRun) {
    WatchChanges();
    UIOptionBGM* bgm = Bgm();
    auto* sfx = Control<UIOptionSFX>([](UIOptionSFX& s, engine::GameObject* go) {
        s.m_SFX_On = NewToggle(go, "On");
        s.m_SFX_Off = NewToggle(go, "Off");
    });
    auto* zoom = Control<UIOptionSkillZoomType>([](UIOptionSkillZoomType& z, engine::GameObject* go) {
        z.m_SkillZoomModeNormal = NewToggle(go, "Normal");
        z.m_SkillZoomModeTest = NewToggle(go, "Test");
    });
    struct Case {
        engine::Toggle* toggle;
        bool on;
        std::vector<std::string> changes;
    };
    // The order matters, as each row starts from what the rows before it left: the old music can
    // be turned off in the fourth row because the third turned it on.
    const Case cases[] = {
        {bgm->m_BGM_Off.Get(), true, {"BGMusic 0.000000"}},
        {bgm->m_BGM_Off.Get(), false, {}},  // turning music-off off does nothing by itself
        {bgm->m_BGM_OldBGM.Get(), true, {"BGMType 1.000000"}},
        {bgm->m_BGM_OldBGM.Get(), false, {"BGMType 0.000000"}},
        {sfx->m_SFX_On.Get(), false, {"SoundEffect 0.000000"}},
        {zoom->m_SkillZoomModeTest.Get(), false, {"BattleSkillZoom 0.000000"}},
        {sfx->m_SFX_Off.Get(), true, {}},  // only the "on" toggles carry handlers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle->gameObject()->GetName() + (c.on ? " on" : " off"));
        // Emptied per row, so the exact comparison also catches a write to a second key, such as
        // music being switched back on along with the type.
        Changes().clear();
        c.toggle->SetIsOn(c.on);
        EXPECT_EQ(Changes(), c.changes);
    }
    // The table left the type at 0, which is also what an empty folder gives, so it is set to 1
    // again to prove that the next run read the file.
    bgm->m_BGM_OldBGM->SetIsOn(true);
    Step();  // the end of the frame writes the preferences file
    Start();
    GameConfigManager* config = GameConfigManager::I();
    EXPECT_FALSE(config->EnableBGM->Value());
    EXPECT_EQ(config->BGMType->Value(), 1);
    EXPECT_FALSE(config->EnableSFX->Value());
    EXPECT_FALSE(config->EnableSkillSlowMotion->Value());
}

TEST_F(OptionControlsTest, DisabledControlsWriteNothing) {
    WatchChanges();
    UIOptionBGM* bgm = Bgm();
    bgm->gameObject()->SetActive(false);
    bgm->m_BGM_Off->SetIsOn(true);
    bgm->m_BGM_OldBGM->SetIsOn(true);
    EXPECT_TRUE(Changes().empty());
    bgm->gameObject()->SetActive(true);  // shows the stored values again, attached once, not twice
    EXPECT_FALSE(bgm->m_BGM_Off->isOn());
    EXPECT_FALSE(bgm->m_BGM_OldBGM->isOn());
    EXPECT_TRUE(bgm->m_BGM_NewBGM->isOn());
    bgm->m_BGM_OldBGM->SetIsOn(true);
    // The list was not emptied since WatchChanges, so this one entry also shows that enabling the
    // control again wrote nothing.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"BGMType 1.000000"}));
}

TEST_F(OptionControlsTest, ZoomStepsByATenthWithinZeroAndOne) {
    auto* zoom = engine::GameObject::Create("Zoom")->AddComponent<UIOptionCameraZoom>();
    GCValue<float>& level = *GameConfigManager::I()->CameraZoomLevel;
    // Adding 0.1f ten times need not give exactly 1, hence the tolerance; the eleventh step is
    // compared exactly because there the limit sets the value.
    for (int i = 0; i < 10; ++i) zoom->ZoomAway();
    EXPECT_NEAR(level.Value(), 1.0f, 1e-6f) << "ten steps from 0 reach 1";
    zoom->ZoomAway();
    EXPECT_EQ(level.Value(), 1.0f) << "and further steps keep 1";
    struct Case {
        float stored;
        bool away;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The step comes before the limit: 3.0 close gives 2.9 and then 1, not 0.9, and -2.0 away
    // gives -1.9 and then 0. A value that is not finite counts as 0, so NaN away ends at 0.1, and
    // infinity close goes to -0.1 and ends at 0.
    const Case cases[] = {
        {0.0f, false, 0.0f},   {0.5f, true, 0.6f},    {0.5f, false, 0.4f}, {nan, true, 0.1f},
        {inf, false, 0.0f},    {-inf, true, 0.1f},    {3.0f, false, 1.0f}, {-2.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.away ? " away" : " close"));
        level.Value(c.stored);
        if (c.away) zoom->ZoomAway();
        else zoom->ZoomClose();
        EXPECT_NEAR(level.Value(), c.expected, 1e-6f);
    }
}

}  // namespace
