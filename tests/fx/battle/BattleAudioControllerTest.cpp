// The battle's music and effect player: found on the driver's root object,
// music and effects on one source, each silenced by its own setting.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "fx/battle/BattleAudioController.h"
#include "tests/engine/io/TempFolder.h"

namespace {

// Each test drives a BattleAudioController by direct calls and by writes to the two settings, then
// compares the AudioRecorder's log with the exact list of calls expected. The settings are stored
// preferences shared through GameConfigManager, so set-up points them at a temporary folder and
// tear-down resets them. The controller follows changes of the music setting only once a frame has
// run, so tests that skip StepFrame see just the effect of their direct calls.
class BattleAudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two settings are stored preferences: keep them in this test's folder.
        engine::Folders::SetPersistentDataPath(m_Data.Path());
        // Comes after the path is set, so that the preferences start afresh for the new folder.
        engine::Preferences::Reset();
        m_App = std::make_unique<engine::Application>();
        m_Music = std::make_unique<engine::AudioClip>(30.0f);
        m_Music->SetName("Theme");
        m_Hit = std::make_unique<engine::AudioClip>(0.3f);
        m_Hit->SetName("Hit");
    }
    void TearDown() override {
        m_Music.reset();
        m_Hit.reset();
        m_App.reset();
        // Reset once the application is gone and before the path is cleared, so the next test does
        // not start with the values written here.
        engine::Preferences::Reset();
        engine::Folders::SetPersistentDataPath({});
    }
    BattleAudioController* Player() {
        engine::GameObject* root = engine::GameObject::Create("BattleLogicController");
        // The source is there before the player is added, which makes it the one the player uses;
        // the object's name is the one findInstance looks for.
        root->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        return root->AddComponent<BattleAudioController>();
    }
    static void Settings(bool bgm, bool sfx) {
        // Writing a setting raises its change event, even with an unchanged value, so a controller
        // that has had its first frame may react right here and add records.
        GameConfigManager::I()->EnableBGM->Value(bgm);
        GameConfigManager::I()->EnableSFX->Value(sfx);
    }
    // "Play Theme loop v0.50", "Stop", "Shot Hit": what the recorder heard.
    static std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records()) {
            char volume[16];
            // Two decimals make the volume comparable as text, so no float tolerance is needed; it
            // is shown for Play only.
            std::snprintf(volume, sizeof volume, "v%.2f", r.volume);
            switch (r.call) {
            case engine::AudioCall::Stop: out.push_back("Stop"); break;
            case engine::AudioCall::PlayOneShot: out.push_back("Shot " + r.clip); break;
            case engine::AudioCall::Play:
                out.push_back("Play " + r.clip + (r.loop ? " loop " : " once ") + volume);
                break;
            // Other kinds of record are left out, so the expected lists hold only starts, stops
            // and one-shots.
            default: break;
            }
        }
        return out;
    }

    // Declared first and therefore destroyed last, so the folder is still there while the other
    // members go.
    engine::testing::TempFolder m_Data;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::AudioClip> m_Music;
    std::unique_ptr<engine::AudioClip> m_Hit;
};

TEST_F(BattleAudioControllerTest, IsFoundOnlyOnTheRootObjectOfTheDriver) {
    EXPECT_EQ(BattleAudioController::findInstance(), nullptr);
    engine::GameObject* holder = engine::GameObject::Create("Level");
    engine::GameObject::Create("BattleLogicController", holder->transform())->AddComponent<BattleAudioController>();
    EXPECT_EQ(BattleAudioController::findInstance(), nullptr);  // not the root object
    engine::GameObject* root = engine::GameObject::Create("BattleLogicController");
    EXPECT_EQ(BattleAudioController::findInstance(), nullptr);  // the root object without a player
    // The nested namesake with its own player still exists, so the next check also shows that the
    // root object is preferred to it.
    auto* player = root->AddComponent<BattleAudioController>();
    EXPECT_EQ(BattleAudioController::findInstance(), player);
}

TEST_F(BattleAudioControllerTest, MusicStopsWhatPlayedAndStartsOnlyWhileBackgroundMusicIsOn) {
    struct Case {
        bool bgm, withClip, loop;
        std::vector<std::string> heard;  // after the earlier music was stopped
        bool playing;
    };
    // The last two rows give the same log for different reasons: the earlier music is stopped
    // first, and only then does the off setting or the missing clip prevent a new start.
    const Case cases[] = {
        {true, true, true, {"Stop", "Play Theme loop v0.50"}, true},
        {true, true, false, {"Stop", "Play Theme once v0.50"}, true},
        {false, true, true, {"Stop"}, false},
        {true, false, true, {"Stop"}, false},
    };
    BattleAudioController* player = Player();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("bgm ") + (c.bgm ? "on" : "off") + (c.withClip ? ", clip" : ", no clip"));
        // The row with the music off leaves the setting off, so it is switched on again; otherwise
        // the next row would have no earlier music to stop.
        Settings(true, true);
        player->PlayMusic(m_Music.get(), true);  // earlier music running
        Settings(c.bgm, true);
        // Cleared after the settings are written and right before the call under test, so the
        // start of the earlier music is not counted.
        engine::AudioRecorder::Clear();
        player->PlayMusic(c.withClip ? m_Music.get() : nullptr, c.loop);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(player->m_AudioSource->isPlaying(), c.playing);
    }
}

TEST_F(BattleAudioControllerTest, EffectsPlayOnceOverTheMusicOnlyWhileSoundEffectsAreOn) {
    BattleAudioController* player = Player();
    Settings(true, true);
    player->PlayMusic(m_Music.get(), true);
    engine::AudioRecorder::Clear();
    player->PlaySFX(m_Hit.get());
    player->PlaySFX(m_Hit.get());
    player->PlaySFX(nullptr);
    Settings(true, false);
    player->PlaySFX(m_Hit.get());
    // Four calls leave two records: the null clip and the call with effects off add nothing, and
    // no Stop shows that a second effect does not cut the first.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Shot Hit", "Shot Hit"}));
    EXPECT_TRUE(player->m_AudioSource->isPlaying());  // the music goes on
    // A one-shot does not take the place of the source's clip, so the music can still be restarted
    // from it later.
    EXPECT_EQ(player->m_AudioSource->clip(), m_Music.get());
}

TEST_F(BattleAudioControllerTest, MusicSetUpWhileOffFollowsTheSettingFromTheFirstFrameUntilDestroy) {
    BattleAudioController* player = Player();
    Settings(false, true);
    // Nothing sounds, but the clip and the loop flag are kept; the "Play Theme loop" expected
    // below comes from this call.
    player->PlayMusic(m_Music.get(), true);
    engine::Application::StepFrame(0.02);  // the first frame joins the setting's change event
    EXPECT_FALSE(player->m_AudioSource->isPlaying());
    engine::AudioRecorder::Clear();
    Settings(true, true);
    Settings(true, true);  // raised again while playing: nothing more
    EXPECT_TRUE(player->m_AudioSource->isPlaying());
    Settings(false, true);
    // The first switch to on starts the kept music, the repeated one finds it playing and adds
    // nothing, and the switch to off stops it.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Play Theme loop v0.50", "Stop"}));
    // Ends the link to the setting while the player can still be read, which the last check relies
    // on.
    player->Destroy();
    Settings(true, true);
    EXPECT_FALSE(player->m_AudioSource->isPlaying());
}

TEST_F(BattleAudioControllerTest, APlayerWithoutASourceGetsOneOnItsObject) {
    auto* player = engine::GameObject::Create("BattleLogicController")->AddComponent<BattleAudioController>();
    Settings(true, true);
    engine::AudioRecorder::Clear();
    player->PlaySFX(m_Hit.get());
    ASSERT_EQ(engine::AudioRecorder::records().size(), 1u);
    // The path of a root object is its name after one slash, so this shows that the new source was
    // put on the player's own object.
    EXPECT_EQ(engine::AudioRecorder::records()[0].source, "/BattleLogicController");
    EXPECT_EQ(player->m_AudioSource.Get(), player->gameObject()->GetComponent<engine::AudioSource>());
}

}  // namespace

namespace {

// The settings holder outlives a controller destroyed within the scene: the
// next change of the music setting must not reach the freed controller.
TEST_F(BattleAudioControllerTest, AControllerWhoseObjectIsDestroyedNoLongerHearsTheMusicSetting) {
    Settings(true, true);
    BattleAudioController* player = Player();
    engine::Application::StepFrame(0.02);  // its first frame subscribes it
    player->PlayMusic(m_Music.get(), true);
    // Here the whole object is destroyed, without a call to the player's own Destroy, so the link
    // must also end on this route.
    engine::Object::Destroy(player->gameObject());
    engine::Application::StepFrame(0.02);
    // Counted after the frame that carries out the destruction, so a stop logged on the way out
    // does not matter. From here on the player pointer must not be used.
    const size_t before = engine::AudioRecorder::records().size();
    Settings(false, true);
    Settings(true, true);
    EXPECT_EQ(engine::AudioRecorder::records().size(), before);
}

}  // namespace
