// The arena's sound manager: made on first use, one per run, none once it
// has been destroyed; levels reach its mixer in decibels; music is not
// restarted by its own clip and effects play one at a time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "tests/fx/SettingsFixture.h"

namespace {

using Zestrun::AudioMixerGroupManager;

// The manager is watched from two sides: the float parameters that end up in its mixer, and the
// calls the AudioRecorder logged for each source. Placed wires a manager by hand to the fixture's
// own mixer and group, while other tests let I() make one or instantiate the content's template.
// Stored levels are written before the first StepFrame, as that frame carries them to the mixer.
// Clips are locals of the tests, so the sources must let go of them before a test returns.
class AudioMixerGroupManagerTest : public fxtest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        m_Mixer.SetName("Mixer");
        // The names are the ones the manager writes to. Both start at 0, so the stored levels of
        // 0.5 and 0.1 show up as a change.
        m_Mixer.m_ExposedParameters = {{"BGMVolume", 0}, {"SFXVolume", 0}};
        // The sources are given only the group, so the group has to lead on to the mixer.
        m_Group.m_AudioMixer = engine::Ref<engine::AudioMixer>(&m_Mixer);
    }
    // A placed manager with both sources routed to the mixer's group.
    AudioMixerGroupManager* Placed() {
        engine::GameObject* go = engine::GameObject::Create("Sounds");
        auto* bgm = go->AddComponent<engine::AudioSource>();
        // The effect source sits on an object of its own because Heard tells sources apart by
        // object path; on one object the two logs would run together.
        auto* sfx = engine::GameObject::Create("SFX")->AddComponent<engine::AudioSource>();
        for (engine::AudioSource* s : {bgm, sfx}) {
            // A source that started by itself would add a record that the manager did not cause.
            s->m_PlayOnAwake = false;
            s->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(&m_Group);
        }
        auto* m = go->AddComponent<AudioMixerGroupManager>();
        // Both sources are assigned before any frame runs, so the manager has them when its first
        // frame applies the levels.
        m->m_AudioSource_BGM = engine::Ref<engine::AudioSource>(bgm);
        m->m_AudioSource_SFX = engine::Ref<engine::AudioSource>(sfx);
        return m;
    }
    float Param(const char* name) {
        // Far outside the range of the levels, so if GetFloat writes nothing the comparison fails
        // instead of passing on a plausible 0.
        float v = 1e9f;
        m_Mixer.GetFloat(name, v);
        return v;
    }
    // "Play Theme", "Stop Theme", "PlayOneShot Click": what the recorder heard on a source.
    static std::vector<std::string> Heard(const engine::AudioSource* on) {
        // The call's enumerator is used as the index, so these names must stay in the order of the
        // enumeration.
        static const char* const kNames[] = {"Play", "PlayOneShot", "Stop", "Seek", "SetFloat"};
        std::vector<std::string> out;
        // A record without a clip keeps the separating space, which is why the expected lists
        // contain "Stop " with nothing after it.
        for (const engine::AudioRecord& r : engine::AudioRecorder::records())
            if (r.source == on->gameObject()->GetPath()) out.push_back(std::string(kNames[static_cast<int>(r.call)]) + " " + r.clip);
        return out;
    }

    engine::AudioMixer m_Mixer;
    engine::AudioMixerGroup m_Group;
};

TEST_F(AudioMixerGroupManagerTest, IsMadeOnFirstUseAndNotBroughtBackOnceDestroyed) {
    EXPECT_FALSE(AudioMixerGroupManager::IsInited());
    AudioMixerGroupManager* m = AudioMixerGroupManager::I();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->GetName(), engine::TypeOf<AudioMixerGroupManager>()->FullName());
    EXPECT_EQ(AudioMixerGroupManager::I(), m);
    EXPECT_TRUE(AudioMixerGroupManager::IsInited());
    EXPECT_FALSE(AudioMixerGroupManager::IsDestroy());
    // The immediate form is used so that the destroyed state can be read at once, without running
    // a frame.
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_TRUE(AudioMixerGroupManager::IsDestroy());
    EXPECT_EQ(AudioMixerGroupManager::I(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("AudioMixerGroupManager"), nullptr);
}

TEST_F(AudioMixerGroupManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    AudioMixerGroupManager* first = Placed();
    auto* second = engine::GameObject::Create("Other")->AddComponent<AudioMixerGroupManager>();
    (void)second;
    // The second manager is looked for only after a frame, which gives its removal time to take
    // effect.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
    EXPECT_EQ(AudioMixerGroupManager::I(), first);
    // The second manager's removal must not count as the end of the one in use, or I() would
    // return null from then on.
    EXPECT_FALSE(AudioMixerGroupManager::IsDestroy());
}

TEST_F(AudioMixerGroupManagerTest, LevelsBecomeFortyTimesTheirLogarithmInDecibels) {
    struct Row {
        float linear, decibels;
    };
    // For 0.5 the logarithm to base 10 is -0.30103, times 40 gives -12.0412; for 0.1 it is -1,
    // which gives -40. Zero and negative levels have no logarithm and get the floor of -120.
    for (const Row& r : {Row{1, 0}, Row{0.5f, -12.0412f}, Row{0.1f, -40}, Row{0, -120}, Row{-1, -120}})
        EXPECT_NEAR(AudioMixerGroupManager::LinearToExpoValue(r.linear), r.decibels, 1e-3f) << r.linear;
}

TEST_F(AudioMixerGroupManagerTest, TheStoredLevelsReachTheMixerBeforeTheFirstFrameAndSettersFollow) {
    Zestrun::GameConfigManager::I()->BGMLevel->Value(0.5f);
    Zestrun::GameConfigManager::I()->SFXLevel->Value(0.1f);
    AudioMixerGroupManager* m = Placed();
    engine::Application::StepFrame(0.02);
    EXPECT_NEAR(Param("BGMVolume"), -12.0412f, 1e-3f);
    EXPECT_NEAR(Param("SFXVolume"), -40, 1e-3f);
    m->SetSFXVolume(0);
    // The parameter stood at -12.0412 after the first frame, so reading 0 afterwards shows that
    // the setter wrote it.
    m->SetBGMVolume(1);
    EXPECT_NEAR(Param("SFXVolume"), -120, 1e-3f);
    EXPECT_NEAR(Param("BGMVolume"), 0, 1e-3f);
}

TEST_F(AudioMixerGroupManagerTest, MusicKeepsItsClipAndEffectsPlayOneAtATime) {
    AudioMixerGroupManager* m = Placed();
    engine::AudioClip theme(60), battle(60), hit(0.3f), click(0.1f);
    theme.SetName("Theme");
    battle.SetName("Battle");
    hit.SetName("Hit");
    click.SetName("Click");
    m->PlayBGM(&theme, true);
    // Stopped by the test itself, so that the next call meets the same clip on a silent source.
    m->m_AudioSource_BGM->Stop();
    m->PlayBGM(&theme, true);   // its own clip: nothing, even stopped
    m->PlayBGM(nullptr, true);  // no clip: the music is left alone
    m->PlayBGM(&battle, false);
    // The first call stops a source that has no clip yet and then plays Theme. One "Stop Theme" is
    // the test's own; the other comes from the change to Battle, which stops the old clip before
    // the new one is set.
    EXPECT_EQ(Heard(m->m_AudioSource_BGM.Get()),
              (std::vector<std::string>{"Stop ", "Play Theme", "Stop Theme", "Stop Theme", "Play Battle"}));
    EXPECT_FALSE(m->m_AudioSource_BGM->m_Loop);

    m->PlaySFX(&hit);
    m->m_ConfirmButtonSound = engine::Ref<engine::AudioClip>(&click);
    m->PlayBtnSound();
    m->PlayCancelBtnSound();  // no cancel clip: nothing
    m->PlaySFX(nullptr);      // stops the effect all the same
    // Hit starts after a stop of the empty source. The button click is a one-shot and leaves Hit
    // running, so no stop stands between them; the null effect then stops Hit and starts nothing.
    EXPECT_EQ(Heard(m->m_AudioSource_SFX.Get()),
              (std::vector<std::string>{"Stop ", "Play Hit", "PlayOneShot Click", "Stop Hit"}));
    EXPECT_FALSE(m->m_AudioSource_SFX->isPlaying());
    // The sources and the manager outlive the local clips, so their references are dropped before
    // the clips go out of scope.
    m->m_AudioSource_BGM->SetClip(nullptr);
    m->m_AudioSource_SFX->SetClip(nullptr);
    m->m_ConfirmButtonSound = engine::Ref<engine::AudioClip>();
}

TEST_F(AudioMixerGroupManagerTest, AManagerMadeOnUseGetsTwoSourcesOfItsOwn) {
    AudioMixerGroupManager* m = AudioMixerGroupManager::I();
    engine::AudioClip theme(60), hit(0.3f);
    m->PlayBGM(&theme, true);
    m->PlaySFX(&hit);
    ASSERT_TRUE(m->m_AudioSource_BGM && m->m_AudioSource_SFX);
    // Playing an effect stops its source first, so a shared source would cut the music off.
    EXPECT_NE(m->m_AudioSource_BGM.Get(), m->m_AudioSource_SFX.Get());
    EXPECT_TRUE(m->m_AudioSource_BGM->isPlaying());
    m->m_AudioSource_BGM->SetClip(nullptr);
    m->m_AudioSource_SFX->SetClip(nullptr);
}

}  // namespace

namespace {

// The game's own template: music and effects each routed to their group of
// the content's mixer, which exposes both levels, and the two button clips.
TEST_F(AudioMixerGroupManagerTest, TheContentTemplateRoutesEachSourceToItsGroupOfTheMixer) {
    engine::ContentLoader loader(BD_CONTENT_DIR);
    // Has to come before Resources::Load, which finds the template through the installed content.
    loader.Install();
    Zestrun::GameConfigManager::I()->BGMLevel->Value(0.5f);
    Zestrun::GameConfigManager::I()->SFXLevel->Value(0.1f);
    engine::GameObject* tmpl = engine::Resources::Load("zestrun/Audio/AudioMixerGroupManager");
    ASSERT_NE(tmpl, nullptr);
    // Placed in the scene before the first call to I(), which would otherwise make a manager
    // without the template's routing and clips.
    engine::Instantiate(tmpl);
    engine::Application::StepFrame(0.02);
    AudioMixerGroupManager* m = AudioMixerGroupManager::I();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->m_AudioSource_BGM && m->m_AudioSource_SFX);
    EXPECT_NE(m->m_AudioSource_BGM.Get(), m->m_AudioSource_SFX.Get());
    engine::AudioMixerGroup* music = m->m_AudioSource_BGM->outputAudioMixerGroup.Get();
    engine::AudioMixerGroup* effects = m->m_AudioSource_SFX->outputAudioMixerGroup.Get();
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->GetName(), "BGM");
    EXPECT_EQ(effects->GetName(), "SFX");
    ASSERT_TRUE(music->audioMixer());
    // Each group leads to the same mixer, so both parameters can be read through the music group
    // below.
    EXPECT_EQ(music->audioMixer(), effects->audioMixer());
    float level = 0;
    ASSERT_TRUE(music->audioMixer()->GetFloat("BGMVolume", level));
    EXPECT_NEAR(level, -12.0412f, 1e-3f);
    ASSERT_TRUE(music->audioMixer()->GetFloat("SFXVolume", level));
    EXPECT_NEAR(level, -40, 1e-3f);
    ASSERT_TRUE(m->m_ConfirmButtonSound && m->m_CancelBtnSound);
    EXPECT_EQ(m->m_ConfirmButtonSound->GetName(), "ClickPositive");
    EXPECT_EQ(m->m_CancelBtnSound->GetName(), "ClickNegative");
}

}  // namespace
