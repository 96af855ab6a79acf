// The main menu root: the menu music against the settings and their change
// events, the start-up popups held while the first menu tutorial is due,
// and the back key's exit confirmation.

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Application.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UIDriver.h"
#include "profile/services/pavik/PluginManager.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

class MainSceneTest : public MainMenuFixture {
protected:
    // The source's plays and stops, as "Play <clip>" and "Stop".
    static std::vector<std::string> MusicCalls() {
        std::vector<std::string> calls;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records()) {
            if (r.source != "/2DCanvas" || r.call == engine::AudioCall::PlayOneShot) continue;
            calls.push_back(r.call == engine::AudioCall::Play ? "Play " + r.clip : "Stop");
        }
        return calls;
    }
};

TEST_F(MainSceneTest, MusicOffAtStartThenOnThenAnotherType) {
    engine::Preferences::SetFloat(GameConfigManager::BGM_AUDIO_KEY, 0);
    engine::Preferences::SetFloat(GameConfigManager::BGM_TYPE_KEY, 0);
    engine::AudioRecorder::Clear();
    LoadMenuReady();
    engine::AudioSource* source = m_Scene->m_BGMSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(MusicCalls().empty());
    GameConfigManager* settings = GameConfigManager::I();
    settings->EnableBGM->Value(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(MusicCalls(), std::vector<std::string>{"Play MainBGM_New"});  // the clip set in the scene
    settings->BGMType->Value(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), m_Scene->m_MainBGM_Old.Get());
    EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"Play MainBGM_New", "Stop", "Play MainBGM_Old"}));
    // Music off while the older type is chosen; a type change forces it on.
    settings->EnableBGM->Value(false);
    EXPECT_FALSE(source->isPlaying());
    settings->BGMType->Value(0);
    EXPECT_TRUE(settings->EnableBGM->Value());
    EXPECT_EQ(source->clip(), m_Scene->m_MainBGM_New.Get());
    EXPECT_TRUE(source->isPlaying());
    // Button sounds follow the effects setting.
    const size_t before = engine::AudioRecorder::records().size();
    m_Scene->PlayButtonPositiveSound();
    settings->EnableSFX->Value(false);
    m_Scene->PlayButtonNegativeSound();
    ASSERT_EQ(engine::AudioRecorder::records().size(), before + 1);
    EXPECT_EQ(engine::AudioRecorder::records().back().clip, "ClickPositive");
}

TEST_F(MainSceneTest, StartUpPopupsWaitForTheFirstMenuTutorial) {
    for (const bool flag1 : {false, true}) {
        SCOPED_TRACE(flag1 ? "flag 1 set" : "flag 1 unset");
        TearDown();
        SetUp();
        MakeProfile([&](Inventory& inv) { inv.tutorFlags[1] = flag1 ? 1 : 0; });
        // The SDK asks for the real-name prompt.
        PluginManager::Instance()->OnPavikMinorsPlaytimeLimit("0");
        LoadMenu();
        PopupPanel* hub = PopupPanel::Instance();
        ASSERT_NE(hub, nullptr);
        bool prompted = false;
        const int cover = FramesUntil([&] { return !m_Scene->m_FadeOutImage; }, 200);
        // The cover holds 0.5 s, then fades for 1 s.
        EXPECT_GE(cover, 88);
        EXPECT_LE(cover, 94);
        for (int f = 0; f < 30; ++f) {
            Step();
            prompted = prompted || hub->IsAnyPopupDispay();
        }
        EXPECT_EQ(prompted, flag1);
        EXPECT_EQ(m_Scene->IsReady(), !flag1);
    }
}

TEST_F(MainSceneTest, TheBackKeyAsksToQuitAndOkQuits) {
    LoadMenuReady();
    Step(100);
    ASSERT_TRUE(m_Scene->IsReady());
    engine::Application::PressBackKey();
    Step();
    ConfirmPanel* confirm = PopupPanel::Instance()->GetConfirmPanel();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsDisplay());
    EXPECT_FALSE(m_Scene->IsReady());
    EXPECT_FALSE(engine::Application::isQuitting());
    // A click through the input module, as the player's.
    ASSERT_TRUE(engine::UIDriver::QueueClick("/2DCanvas/Popups/ConfirmPanel/Ok").ok);
    for (int i = 0; i < 5 && !engine::Application::hasQuit(); ++i) Step();
    EXPECT_TRUE(engine::Application::hasQuit());
}

}  // namespace
}  // namespace menus_test
