// Audio sources record what they play, with time and volume, and count as
// playing for their clip's length.

#include <gtest/gtest.h>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

using namespace engine;

namespace {

// Holds the application that the clips, objects and recorder calls of each test run under.
class AudioSourceTest : public ::testing::Test {
protected:
    // The asset store takes ownership of the clip, and the returned pointer is only borrowed.
    AudioClip* Clip(const std::string& name, float length) {
        auto c = std::make_unique<AudioClip>(length);
        c->SetName(name);
        return static_cast<AudioClip*>(AssetStore::Adopt(std::move(c)));
    }
    Application app;
};

TEST_F(AudioSourceTest, CallsAreRecordedWithTimeAndVolumeAndPlayingLastsTheClip) {
    GameObject* go = GameObject::Create("Gun");
    // Inactive until clip and volume are set, so that playing on awake finds both.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(Clip("Shot", 0.5f));
    src->SetVolume(0.8f);
    go->SetActive(true);  // play on awake
    EXPECT_TRUE(src->isPlaying());
    Application::StepFrame(0.25);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
    // Recorded at source volume times call volume, 0.8 × 0.5 = 0.40. The source keeps its own
    // clip: the later Play names Shot again.
    src->PlayOneShot(Clip("Shell", 0.1f), 0.5f);
    Application::StepFrame(0.3);
    EXPECT_FALSE(src->isPlaying());  // 0.55 s > 0.5 s
    src->m_Loop = true;
    src->Play();
    // A frame moves game time by at most a third of a second, so Stop is recorded at 0.55 + 0.33 =
    // 0.88 and not at 2.55.
    Application::StepFrame(2);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    std::vector<std::string> lines;
    for (const AudioRecord& r : AudioRecorder::records()) lines.push_back(AudioRecorder::Describe(r));
    EXPECT_EQ(lines, (std::vector<std::string>{"Play Shot /Gun 0.00 v0.80", "PlayOneShot Shell /Gun 0.25 v0.40",
                                               "Play Shot /Gun 0.55 v0.80", "Stop Shot /Gun 0.88 v0.80"}));
    // Each record knows its frame, whether the source looped, and whether it was a one-shot.
    struct Expected {
        int frame;
        bool loop, oneShot;
    };
    // The frame is the number of steps taken before the call. The loop flag is the one in force at
    // the call, so the first Play keeps false although m_Loop is set later.
    const std::vector<Expected> expected = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, false}};
    ASSERT_EQ(AudioRecorder::records().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const AudioRecord& r = AudioRecorder::records()[i];
        EXPECT_EQ(r.frame, expected[i].frame) << i;
        EXPECT_EQ(r.loop, expected[i].loop) << i;
        EXPECT_EQ(r.oneShot(), expected[i].oneShot) << i;
    }
}

TEST_F(AudioSourceTest, ANegativeClipLengthIsAContentError) {
    try {
        AssetStore::BuildDocument(R"({"assets": [{"type": "AudioClip", "fields": {"m_Length": -2}}]})", "Sfx/Bad.json",
                                  "Sfx/Bad");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The pointer leads to the very field, not just to the asset that holds it.
        EXPECT_EQ(e.Pointer(), "/assets/0/fields/m_Length");
    }
}

}  // namespace
