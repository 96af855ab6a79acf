// The arena's particle programme, where it differs from the campaign's:
// each difference is shown on both copies side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "fx/arena/ZestrunParticleProgramme.h"
#include "fx/unit/ParticleProgramme.h"
#include "tests/fx/SettingsFixture.h"

namespace {

class ArenaProgrammeTest : public fxtest::SettingsFixture {
protected:
    // An inactive object with a programme of type P whose events at the
    // given times each count a run in m_Runs.
    template <class P>
    P* Make(const char* name, std::vector<float> times) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* p = go->AddComponent<P>();
        p->kilnEventsNonParam.resize(1);
        p->kilnEventsNonParam[0].AddListener([this, name] { ++m_Runs[name]; });
        for (float t : times) {
            typename P::ProgrammeAction a;
            a.actionType = P::ActionEnum::INVOKE_KILN_EVENT_0;
            p->timedEvents.push_back({t, {a}});
        }
        return p;
    }
    static void Advance(double seconds) {
        for (; seconds > 1e-6; seconds -= 0.05) engine::Application::StepFrame(std::min(seconds, 0.05));
    }
    std::map<std::string, int> m_Runs;
};

TEST_F(ArenaProgrammeTest, TheArenaCopyCountsEveryTimeCancelsItsTimerAndRestartsOnEnable) {
    // Events far below -1 run in the arena copy only.
    Make<ParticleProgramme>("campaign-low", {-5})->gameObject()->SetActive(true);
    Make<Zestrun::ParticleProgramme>("arena-low", {-5})->gameObject()->SetActive(true);
    // Disabled at 0.2 s, enabled again at 1.5 s, around an event at 1.0 s.
    ParticleProgramme* campaign = Make<ParticleProgramme>("campaign-off", {0, 1.0f});
    Zestrun::ParticleProgramme* arena = Make<Zestrun::ParticleProgramme>("arena-off", {0, 1.0f});
    Zestrun::ParticleProgramme* restart = Make<Zestrun::ParticleProgramme>("arena-restart", {0, 1.0f});
    restart->restartOnEnable = true;
    restart->SetEnabled(false);
    restart->SetEnabled(true);  // before the first start: nothing
    for (engine::Component* c : std::vector<engine::Component*>{campaign, arena, restart}) c->gameObject()->SetActive(true);
    Advance(0.2);
    for (engine::Component* c : std::vector<engine::Component*>{campaign, arena, restart}) c->SetEnabled(false);
    Advance(1.3);
    for (engine::Component* c : std::vector<engine::Component*>{campaign, arena, restart}) c->SetEnabled(true);
    Advance(0.3);
    EXPECT_EQ(m_Runs["campaign-low"], 0);
    EXPECT_EQ(m_Runs["arena-low"], 1);
    EXPECT_EQ(m_Runs["campaign-off"], 2);   // its timer stayed armed while disabled
    EXPECT_EQ(m_Runs["arena-off"], 1);      // cancelled: the 1.0 s event never comes
    EXPECT_EQ(m_Runs["arena-restart"], 2);  // the time-0 event again; 1.0 s not yet
    Advance(1.0);
    EXPECT_EQ(m_Runs["arena-restart"], 3);
}

TEST_F(ArenaProgrammeTest, TheArenaCopysAnimationAndSoundActionsNeedNoSettingsAndNoOwnAnimation) {
    auto* arena = Make<Zestrun::ParticleProgramme>("Arena", {});
    engine::GameObject* dancer = engine::GameObject::Create("Dancer");
    auto* anim = dancer->AddComponent<engine::Animation>();
    engine::AnimationClip spin;
    spin.SetName("Spin");
    anim->AddClip(&spin, "Spin");
    Zestrun::ParticleProgramme::ProgrammeAction act;
    act.targetTransform = engine::Ref<engine::Transform>(dancer->transform());
    act.paraRef = engine::Ref<engine::Asset>(&spin);
    act.actionType = Zestrun::ParticleProgramme::ActionEnum::PLAY_ANIMATION;
    act.execute(*arena);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    act.actionType = Zestrun::ParticleProgramme::ActionEnum::STOP_ANIMATION;
    act.execute(*arena);  // no animation on the programme's object: stops all the same
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    anim->RemoveClip("Spin");

    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    auto* src = speaker->AddComponent<engine::AudioSource>();
    src->m_PlayOnAwake = false;
    engine::AudioClip hum(2);
    hum.SetName("Hum");
    src->SetClip(&hum);
    Zestrun::ParticleProgramme::ProgrammeAction shot;
    shot.actionType = Zestrun::ParticleProgramme::ActionEnum::SOUND_ONESHOT;
    shot.para1 = -50;
    shot.execute(*arena);  // no target: no fallback
    EXPECT_TRUE(engine::AudioRecorder::records().empty());
    shot.targetTransform = engine::Ref<engine::Transform>(speaker->transform());
    shot.execute(*arena);
    shot.actionType = Zestrun::ParticleProgramme::ActionEnum::SOUND_ON;
    shot.execute(*arena);
    ASSERT_EQ(engine::AudioRecorder::records().size(), 2u);
    EXPECT_NEAR(engine::AudioRecorder::records()[0].volume, 0.5f, 1e-4f);
    EXPECT_TRUE(src->isPlaying());
    shot.actionType = Zestrun::ParticleProgramme::ActionEnum::SOUND_OFF;
    shot.execute(*arena);
    EXPECT_FALSE(src->isPlaying());
    src->SetClip(nullptr);
}

// EMIT_ON on an emitter that already plays: the campaign copy leaves it (and
// its stopped child system) alone, the arena copy plays it again, which
// reaches the child. Both leave a start delay and an emission module that is
// off to the system, and EMIT_OFF lets live particles finish.
template <class P>
void EmitOnAPlayingEmitter(P* programme, bool childPlays) {
    engine::GameObject* burst = engine::GameObject::Create("Burst");
    auto* emitter = burst->AddComponent<engine::ParticleSystem>();
    auto* sparks = engine::GameObject::Create("Sparks", burst->transform())->AddComponent<engine::ParticleSystem>();
    auto* smoke = engine::GameObject::Create("Smoke")->AddComponent<engine::ParticleSystem>();
    sparks->Stop(false);
    smoke->Stop();
    smoke->main.startDelay.constant = 0.5f;
    smoke->Emit(2);
    typename P::ProgrammeAction on;
    on.actionType = P::ActionEnum::EMIT_ON;
    on.targetEmitter = engine::Ref<engine::ParticleSystem>(emitter);
    on.targetParticleSystem = engine::Ref<engine::ParticleSystem>(smoke);
    on.execute(*programme);
    EXPECT_EQ(sparks->isPlaying(), childPlays);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_FALSE(smoke->isEmitting()) << "its start delay holds it";
    engine::Application::StepFrame(0.25);
    engine::Application::StepFrame(0.25);
    EXPECT_TRUE(smoke->isEmitting());
    smoke->emission.enabled = false;
    typename P::ProgrammeAction off = on;
    off.actionType = P::ActionEnum::EMIT_OFF;
    off.execute(*programme);
    on.execute(*programme);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_FALSE(smoke->isEmitting()) << "the module stays off";
    off.execute(*programme);
    EXPECT_FALSE(emitter->isPlaying());
    EXPECT_EQ(smoke->particleCount(), 2) << "stopping lets live particles finish";
    EXPECT_TRUE(smoke->IsEffectAlive());
    engine::Object::DestroyImmediate(burst);
    engine::Object::DestroyImmediate(smoke->gameObject());
}

TEST_F(ArenaProgrammeTest, EmitOnPlaysAPlayingEmitterAgainInTheArenaCopyOnly) {
    EmitOnAPlayingEmitter(Make<ParticleProgramme>("Campaign", {}), false);
    EmitOnAPlayingEmitter(Make<Zestrun::ParticleProgramme>("Arena", {}), true);
}

// A timeline started at a game time that a float holds only roughly (1/60 s)
// and stepped at 60 frames a second: each event runs at the frame its timer
// was armed for, in either copy, not a frame after it.
template <class P>
std::vector<int> FramesOfEvents(std::vector<float> times, int framesBefore) {
    std::vector<int> frames;
    engine::GameObject* go = engine::GameObject::Create("Effect");
    go->SetActive(false);
    auto* p = go->AddComponent<P>();
    p->kilnEventsNonParam.resize(1);
    p->kilnEventsNonParam[0].AddListener([&frames] { frames.push_back(engine::Time::frameCount()); });
    for (float t : times) {
        typename P::ProgrammeAction a;
        a.actionType = P::ActionEnum::INVOKE_KILN_EVENT_0;
        p->timedEvents.push_back({t, {a}});
    }
    for (int i = 0; i < framesBefore; ++i) engine::Application::StepFrame(1.0 / 60);
    go->SetActive(true);
    const int start = engine::Time::frameCount() + 1;  // its first frame starts it
    for (int i = 0; i < 200; ++i) engine::Application::StepFrame(1.0 / 60);
    for (int& f : frames) f -= start;
    engine::Object::DestroyImmediate(go);
    return frames;
}

TEST_F(ArenaProgrammeTest, EventsRunAtTheFrameTheirTimerWasArmedFor) {
    const std::vector<int> expected{0, 30, 60, 60, 90, 150};
    const std::vector<float> times{0, 0.5f, 1.0f, 1.0f, 1.5f, 2.5f};
    for (int before : {0, 1, 2, 3, 7, 100}) {
        EXPECT_EQ(FramesOfEvents<ParticleProgramme>(times, before), expected) << before << " frames before";
        EXPECT_EQ(FramesOfEvents<Zestrun::ParticleProgramme>(times, before), expected) << before << " frames before";
    }
}

}  // namespace
