// A source wrapped by ConfigControlledSFX follows the campaign's effect
// switch: muted and stopped while it is off, resumed where it would have
// got to once it is on again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "fx/sfx/ConfigControlledSFX.h"
#include "tests/fx/SettingsFixture.h"

namespace {

// Puts a source and its wrapper through the effect switch and judges them by the source's state
// and by the calls kept in the audio recorder. A test flips the switch, lets frames pass with
// Advance, flips it back and compares the position with what clip length, pitch and elapsed time
// give. The switch and the recording outlast a table row, so each row sets the switch first,
// counts plays as a difference and destroys its object at the end.
class ConfigControlledSFXTest : public fxtest::SettingsFixture {
protected:
    void TearDown() override {
        // Sources are given plain pointers to the clips, so the base teardown runs first and the
        // clips are freed after it.
        SettingsFixture::TearDown();
        m_Clips.clear();
    }
    engine::AudioClip* Clip(float length) {
        // The fixture owns the clip. The returned pointer stays valid when the vector grows, since
        // only the unique_ptr moves.
        m_Clips.push_back(std::make_unique<engine::AudioClip>(length));
        m_Clips.back()->SetName("Hum");
        return m_Clips.back().get();
    }
    // An active object "Box" with a source (not playing on awake) and the wrapper.
    ConfigControlledSFX* Wrapped(float clipLength, bool loop, float pitch = 1) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        auto* src = go->AddComponent<engine::AudioSource>();
        src->m_PlayOnAwake = false;
        src->SetClip(Clip(clipLength));
        src->m_Loop = loop;
        src->m_Pitch = pitch;
        // Nothing here sets targetAudio: the tests expect the wrapper to find the source itself,
        // so the source is added and set up first.
        return go->AddComponent<ConfigControlledSFX>();
    }
    static void Sfx(bool on) { GameConfigManager::I()->EnableSFX->Value(on); }
    // Real and game time move together here; a frame moves at most 0.25 s.
    static void Advance(double seconds) {
        // 3.0 s becomes 12 frames; 0.6 s becomes 0.25, 0.25 and 0.1. The 1e-6 limit keeps a
        // rounding remainder from adding a frame.
        for (; seconds > 1e-6; seconds -= 0.25) engine::Application::StepFrame(std::min(seconds, 0.25));
    }
    // Counts over the whole recording, earlier rows included, so callers subtract a count taken
    // before.
    static int Plays() {
        return static_cast<int>(std::count_if(engine::AudioRecorder::records().begin(), engine::AudioRecorder::records().end(),
                                              [](const engine::AudioRecord& r) { return r.call == engine::AudioCall::Play; }));
    }

    std::vector<std::unique_ptr<engine::AudioClip>> m_Clips;
};

TEST_F(ConfigControlledSFXTest, ASoundMutedWhilePlayingResumesWhereItWouldHaveGot) {
    struct Row {
        const char* name;
        float length;
        bool loop;
        float pitch, playFor, offFor;
        bool resumes;
        float position;
    };
    // The expected position is (playFor + offFor) x pitch, wrapped at the length when looping: 3.0
    // + 2.5 = 5.5, less 4 is 1.5. Without looping, 5.5 lies past the end at 4 and nothing resumes.
    // At pitch 2, (1.5 + 1.0) x 2 = 5.0 of 8.
    const Row rows[] = {
        {"looping, 3.0 s in, 2.5 s off", 4, true, 1, 3.0f, 2.5f, true, 1.5f},
        {"not looping: it would have ended", 4, false, 1, 3.0f, 2.5f, false, 0},
        {"not looping, still within the clip", 4, false, 1, 2.0f, 1.0f, true, 3.0f},
        {"pitch 2 counts the time off double", 8, false, 2, 1.5f, 1.0f, true, 5.0f},
        {"an empty looping clip starts from its beginning", 0, true, 1, 1.0f, 1.0f, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Sfx(true);
        ConfigControlledSFX* sfx = Wrapped(r.length, r.loop, r.pitch);
        engine::AudioSource* src = sfx->targetAudio.Get();
        ASSERT_NE(src, nullptr);
        sfx->Play();
        Advance(r.playFor);
        // Opened before the switch goes off, so errors from both the stop and the resume are
        // counted, also for the clip of length 0.
        engine::LogCapture log;
        Sfx(false);
        EXPECT_FALSE(src->isPlaying());
        EXPECT_TRUE(src->m_Mute);
        EXPECT_TRUE(sfx->soundMuteByConfig);
        // The switch's stop and resume are recorded at the volume then heard.
        EXPECT_EQ(engine::AudioRecorder::records().back().call, engine::AudioCall::Stop);
        // Volume 0 shows that the mute was set before the stop; the other order would record the
        // stop at an audible volume.
        EXPECT_EQ(engine::AudioRecorder::records().back().volume, 0);
        Advance(r.offFor);
        const int playsBefore = Plays();
        Sfx(true);
        EXPECT_FALSE(src->m_Mute);
        EXPECT_FALSE(sfx->soundMuteByConfig);
        EXPECT_EQ(Plays() - playsBefore, r.resumes ? 1 : 0);
        // No frame is stepped after the switch comes on, so the current frame number tells the
        // resumed play from the one that began the row.
        for (const engine::AudioRecord& rec : engine::AudioRecorder::records())
            if (rec.call == engine::AudioCall::Play && rec.frame == engine::Time::frameCount())
                EXPECT_EQ(rec.volume, 1) << "the resumed play";
        EXPECT_EQ(src->isPlaying(), r.resumes);
        if (r.resumes) EXPECT_NEAR(src->time(), r.position, 1e-3f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        engine::Object::DestroyImmediate(sfx->gameObject());
    }
}

TEST_F(ConfigControlledSFXTest, PlayWhileOffStartsFromTheBeginningShiftedOnceOnOrNotAtAllPastItsEnd) {
    struct Row {
        bool loop;
        float offFor;
        bool resumes;
        float position;
    };
    // The clip lasts 4 s: after 1 s off it starts at 1.0, after 5 s off it is over, and looping it
    // has reached 5 - 4 = 1.0.
    const Row rows[] = {{false, 1.0f, true, 1.0f}, {false, 5.0f, false, 0}, {true, 5.0f, true, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offFor);
        Sfx(false);
        ConfigControlledSFX* sfx = Wrapped(4, r.loop);
        const int playsBefore = Plays();
        sfx->Play();
        EXPECT_EQ(Plays(), playsBefore);  // nothing starts while off
        EXPECT_TRUE(sfx->soundMuteByConfig);
        Advance(r.offFor);
        Sfx(true);
        EXPECT_EQ(sfx->targetAudio->isPlaying(), r.resumes);
        if (r.resumes) EXPECT_NEAR(sfx->targetAudio->time(), r.position, 1e-3f);
        engine::Object::DestroyImmediate(sfx->gameObject());
    }
}

TEST_F(ConfigControlledSFXTest, StopAndOneShotsFollowTheSwitchAndHidingRestoresTheSource) {
    Sfx(false);
    ConfigControlledSFX* sfx = Wrapped(4, true);
    engine::AudioSource* src = sfx->targetAudio.Get();
    engine::AudioClip* shot = Clip(0.2f);
    sfx->PlayOneShot(shot);
    sfx->Play();
    sfx->Stop();  // a stopped sound is not resumed
    Sfx(true);
    EXPECT_FALSE(src->isPlaying());
    sfx->PlayOneShot(shot);
    // Only the shot asked for with the switch on may count; the earlier one is dropped, not kept
    // for later.
    int oneShots = 0;
    for (const engine::AudioRecord& r : engine::AudioRecorder::records()) oneShots += r.oneShot();
    EXPECT_EQ(oneShots, 1);

    // Shown while off: a source that plays on awake is kept from starting,
    // then resumed from the time that passed; hiding gives back its settings.
    engine::GameObject* go = engine::GameObject::Create("Awake");
    // Kept inactive while it is put together, so that source and wrapper are first enabled with
    // the switch already off.
    go->SetActive(false);
    auto* awake = go->AddComponent<engine::AudioSource>();
    awake->SetClip(Clip(4));
    auto* wrapper = go->AddComponent<ConfigControlledSFX>();
    Sfx(false);
    go->SetActive(true);
    EXPECT_FALSE(awake->isPlaying());
    EXPECT_TRUE(awake->m_Mute);
    EXPECT_FALSE(awake->m_PlayOnAwake);
    Advance(0.5);
    Sfx(true);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_NEAR(awake->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(awake->m_PlayOnAwake);
    Sfx(false);
    // The switch is still off, so only the disabling can undo the mute and bring back
    // play-on-awake.
    wrapper->SetEnabled(false);
    EXPECT_FALSE(awake->m_Mute);
    EXPECT_TRUE(awake->m_PlayOnAwake);
    EXPECT_FALSE(wrapper->soundMuteByConfig);
    Sfx(true);  // no longer subscribed: nothing resumes
    EXPECT_FALSE(awake->isPlaying());
}

}  // namespace
