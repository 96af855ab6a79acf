// A mixer keeps its exposed parameters by name and records their changes;
// a source seeks, plays after a delay and names its mixer group.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

using namespace engine;

namespace {

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixer* Mixer() {
        auto m = std::make_unique<AudioMixer>();
        m->SetName("Mixer");
        m->m_ExposedParameters = {{"BGMVolume", 0}, {"SFXVolume", -3}};
        return static_cast<AudioMixer*>(AssetStore::Adopt(std::move(m)));
    }
    AudioSource* Source(float clipLength, bool loop) {
        auto c = std::make_unique<AudioClip>(clipLength);
        c->SetName("Hum");
        auto* src = GameObject::Create("Box")->AddComponent<AudioSource>();
        src->SetClip(static_cast<AudioClip*>(AssetStore::Adopt(std::move(c))));
        src->m_Loop = loop;
        return src;
    }
    // Game time moves at most a third of a second a frame: long waits take several.
    static void Advance(double seconds) {
        for (; seconds > 1e-6; seconds -= 0.25) Application::StepFrame(std::min(seconds, 0.25));
    }
    Application app;
};

TEST_F(AudioMixerTest, ExposedParametersAreSetReadAndRecordedAndAnUnknownNameWarnsOnce) {
    AudioMixer* mixer = Mixer();
    LogCapture log;
    float v = 99;
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", v));
    EXPECT_FLOAT_EQ(v, -3);
    Advance(0.5);
    EXPECT_TRUE(mixer->SetFloat("BGMVolume", -12.04f));
    ASSERT_TRUE(mixer->GetFloat("BGMVolume", v));
    EXPECT_FLOAT_EQ(v, -12.04f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(mixer->SetFloat("MasterVolume", 1));
        EXPECT_FALSE(mixer->GetFloat("MasterVolume", v));
    }
    EXPECT_FLOAT_EQ(v, -12.04f);  // left as it was
    EXPECT_EQ(log.Count(LogLevel::Warning, "MasterVolume"), 1);
    const auto& records = AudioRecorder::records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].call, AudioCall::SetFloat);
    EXPECT_EQ(records[0].source, "Mixer");
    EXPECT_EQ(records[0].clip, "BGMVolume");
    EXPECT_FLOAT_EQ(records[0].volume, -12.04f);
    EXPECT_NEAR(records[0].time, 0.5f, 1e-4f);
}

TEST_F(AudioMixerTest, SeekingMovesThePositionAndTheClipsEnd) {
    struct Row {
        bool loop;
        float pitch, seekTo, after;  // seek, then step `after` seconds
        bool playing;
        float position;
    };
    const Row rows[] = {
        {false, 1, 3.0f, 0.5f, true, 3.5f},   // 4 s clip: ends 1 s after the seek
        {false, 1, 3.0f, 1.5f, false, 0.0f},  // past the end
        {false, 2, 2.0f, 0.5f, true, 3.0f},   // pitch 2 counts double
        {true, 1, 3.5f, 1.0f, true, 0.5f},    // a loop wraps
        {false, 1, 9.0f, 0.0f, false, 0.0f},  // clamped to the clip's end: over
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seekTo);
        AudioSource* src = Source(4, r.loop);
        src->m_Pitch = r.pitch;
        src->Play();
        Application::StepFrame(0.25);
        src->SetTime(r.seekTo);
        Advance(r.after);
        EXPECT_EQ(src->isPlaying(), r.playing);
        if (r.playing && r.after > 0) EXPECT_NEAR(src->time(), r.position, 1e-3f);
        src->Stop();
        Object::DestroyImmediate(src->gameObject());
    }
    AudioSource* looped = Source(4, true);
    looped->Play();
    Advance(1);
    {
        LogCapture log;
        looped->SetTime(std::nanf(""));
        EXPECT_EQ(log.Count(LogLevel::Error, "finite"), 1);
    }
    EXPECT_NEAR(looped->time(), 1.0f, 1e-3f);  // left where it was
    AudioSource* stopped = Source(4, false);
    stopped->SetTime(1);  // a stopped source does not start by seeking
    EXPECT_FALSE(stopped->isPlaying());
}

TEST_F(AudioMixerTest, ADelayedPlayCountsAsPlayingAtOnceAndRunsItsLengthFromItsStart) {
    AudioSource* src = Source(1, false);
    src->PlayDelayed(0.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0);
    EXPECT_FLOAT_EQ(AudioRecorder::records().back().position, -0.5f);
    Advance(0.75);
    EXPECT_NEAR(src->time(), 0.25f, 1e-3f);
    Advance(0.7);  // 1.45 s after the call, 0.95 s after its start
    EXPECT_TRUE(src->isPlaying());
    Application::StepFrame(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioMixerTest, ASourceReachesItsMixerThroughItsGroup) {
    AudioMixer* mixer = Mixer();
    auto g = std::make_unique<AudioMixerGroup>();
    g->m_AudioMixer = mixer;
    auto* group = static_cast<AudioMixerGroup*>(AssetStore::Adopt(std::move(g)));
    AudioSource* src = Source(1, false);
    EXPECT_EQ(src->outputAudioMixerGroup.Get(), nullptr);
    src->outputAudioMixerGroup = group;
    EXPECT_EQ(src->outputAudioMixerGroup->audioMixer(), mixer);
}

}  // namespace
