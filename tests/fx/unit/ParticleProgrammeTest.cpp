// The campaign's particle programme: the timeline runs each event once per
// pass at its own time, loops, warps; the action lists run at start, enable
// and disable; each action kind acts on a small tree, missing parts doing
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "campaign/config/GameConfigManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "fx/sfx/ConfigControlledSFX.h"
#include "fx/unit/ParticleProgramme.h"
#include "tests/fx/SettingsFixture.h"

namespace {

using A = ParticleProgramme::ActionEnum;

// Runs ParticleProgramme either through the clock, by activating its object and stepping frames,
// or directly, by calling process or execute on an object left inactive. Programme gives the four
// callback entries listeners that write a letter and the elapsed time into m_Log, so one string
// list shows what ran, when and in which order. The object starts inactive so that a test can fill
// in events and lists before the start runs. Activating it earlier would start the programme with
// empty lists.
class ParticleProgrammeTest : public fxtest::SettingsFixture {
protected:
    void TearDown() override {
        // The clips go after the base class has torn down, because audio sources made in the tests
        // hold plain pointers to them.
        SettingsFixture::TearDown();
        m_Clips.clear();
    }
    // An inactive effect object with a programme whose four callback
    // entries log "<label>@<elapsed>" (labels a, b, c, d; elapsed to a tenth:
    // a delayed call runs at the first 10 ms frame at or after its time).
    ParticleProgramme* Programme(const char* name = "Effect") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleProgramme>();
        // Listeners hang on the entries by index, so the array gets its size before any is added.
        // The index is captured by value; by reference, all four listeners would read a loop
        // variable that is gone by then.
        p->kilnEventsNonParam.resize(4);
        for (int i = 0; i < 4; ++i)
            p->kilnEventsNonParam[static_cast<size_t>(i)].AddListener([this, p, i] {
                char line[32];
                std::snprintf(line, sizeof line, "%c@%.1f", 'a' + i, p->CurEventTime());
                m_Log.push_back(line);
            });
        return p;
    }
    static ParticleProgramme::ProgrammeAction Act(A type, engine::GameObject* target = nullptr) {
        ParticleProgramme::ProgrammeAction a;
        a.actionType = type;
        // Without a target the reference stays empty, which each action kind answers in its own
        // way.
        if (target) a.targetTransform = engine::Ref<engine::Transform>(target->transform());
        return a;
    }
    static ParticleProgramme::ProgrammeAction Kiln(int entry) {
        // Relies on the callback kinds having consecutive values: Kiln(2) is the value two after
        // INVOKE_KILN_EVENT_0. Entries 0 to 3 have a listener.
        return Act(static_cast<A>(static_cast<int>(A::INVOKE_KILN_EVENT_0) + entry));
    }
    static void Event(ParticleProgramme* p, float at, int entry) {
        // Events are appended unsorted; the order of these calls is the array order that decides
        // between equal times.
        p->timedEvents.push_back({at, {Kiln(entry)}});
    }
    static void Advance(double seconds) {
        // Splits the time into 10 ms frames with a shorter last one: 0.025 becomes 0.01, 0.01 and
        // 0.005. The 1e-6 limit keeps the rounding left by repeated subtraction from adding a
        // frame of almost no length.
        for (; seconds > 1e-6; seconds -= 0.01) engine::Application::StepFrame(std::min(seconds, 0.01));
    }
    engine::AudioClip* Clip(const char* name, float length) {
        // The vector owns the clips by pointer, so its growth moves the owners and not the clips;
        // pointers given out earlier stay valid.
        m_Clips.push_back(std::make_unique<engine::AudioClip>(length));
        m_Clips.back()->SetName(name);
        return m_Clips.back().get();
    }

    std::vector<std::unique_ptr<engine::AudioClip>> m_Clips;
    std::vector<std::string> m_Log;
};

TEST_F(ParticleProgrammeTest, APassRunsTheEventsBetweenItsBoundsInArrayOrderAndAnswersTheNextTime) {
    struct Row {
        float min, max;
        std::vector<std::string> ran;
        float next;
    };
    // Both bounds are included: the pass from 0.5 to 1.0 runs the events at exactly 0.5 and 1.0.
    // The event at -2 lies below every lower bound here and does not run. The one at 2.0 has no
    // actions, yet still counts as the next time after 1.0.
    const Row rows[] = {
        {-1, 0, {"a@0.0", "d@0.0"}, 0.5f},
        {0.5f, 1.0f, {"b@0.0", "c@0.0"}, 2.0f},         // unsorted: 1.0 then 0.5 in array order
        {-1, 5, {"a@0.0", "b@0.0", "c@0.0", "d@0.0"}, 3.4e38f},
        {2.5f, 5, {}, 3.4e38f},
    };
    ParticleProgramme* p = Programme();
    p->timedEvents = {{0, {Kiln(0)}}, {1.0f, {Kiln(1)}}, {0.5f, {Kiln(2)}}, {0, {Kiln(3)}}, {2.0f, {}}, {-2, {Kiln(0)}}};
    for (const Row& r : rows) {
        m_Log.clear();
        const float next = p->process(r.min, r.max);
        EXPECT_EQ(m_Log, r.ran) << r.min << ".." << r.max;
        // With nothing left, the answer is a huge number; capping it at 3.4e38 lets the largest
        // float and infinity both match the row.
        EXPECT_FLOAT_EQ(std::min(next, 3.4e38f), r.next);
    }
}

TEST_F(ParticleProgrammeTest, TheTimelineRunsEachEventOnceAtItsTimeAndEqualTimesInArrayOrder) {
    ParticleProgramme* p = Programme();
    Event(p, 1.0f, 0);
    Event(p, 0.5f, 1);
    Event(p, 1.0f, 2);
    Event(p, 0, 3);
    Event(p, -1.5f, 0);  // below -1: never
    // The first pass starts from -1, so an event at 0 runs at the start while the one at -1.5 is
    // out of its reach.
    p->gameObject()->SetActive(true);
    Advance(3);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"d@0.0", "b@0.5", "a@1.0", "c@1.0"}));
}

TEST_F(ParticleProgrammeTest, ALoopingTimelineRerunsItsStartRightAfterItsLastEvent) {
    ParticleProgramme* p = Programme();
    p->looping = true;
    Event(p, 0, 0);
    Event(p, 2.0f, 1);
    p->gameObject()->SetActive(true);
    // Two passes of 2 s end at about 4.0; the other 0.3 s absorbs the frames by which delayed
    // calls come late. A third pass may already have logged its start, so just the first four
    // entries are compared.
    Advance(4.3);
    ASSERT_GE(m_Log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(m_Log.begin(), m_Log.begin() + 4),
              (std::vector<std::string>{"a@0.0", "b@2.0", "a@0.0", "b@2.0"}));

    m_Log.clear();
    ParticleProgramme* empty = Programme("Empty");
    // A loop without events has no last event to restart from. It must neither spin nor repeat its
    // lists: after 1 s the start and enable lists have run once, in that order.
    empty->looping = true;
    empty->startAction = {Kiln(0)};
    empty->enableAction = {Kiln(1)};
    empty->gameObject()->SetActive(true);
    Advance(1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a@0.0", "b@0.0"}));  // and never a timer
}

TEST_F(ParticleProgrammeTest, AWarpRunsTheSkippedEventsAtOnceAndNoneTwice) {
    ParticleProgramme* p = Programme();
    Event(p, 0.5f, 0);
    Event(p, 1.0f, 1);
    Event(p, 1.65f, 2);
    Event(p, 2.0f, 3);
    p->gameObject()->SetActive(true);
    Advance(0.2);
    // The warp adds to the elapsed time: 0.2 + 1.5 = 1.7. The events at 0.5, 1.0 and 1.65 fall in
    // the gap and run inside this call, so all three log 1.7; the one at 2.0 follows 0.3 s later.
    p->TimeWarp(1.5f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a@1.7", "b@1.7", "c@1.7"}));
    Advance(1.0);  // the call armed before the warp (for 0.5) finds nothing due twice
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a@1.7", "b@1.7", "c@1.7", "d@2.0"}));
}

TEST_F(ParticleProgrammeTest, EnableAndDisableListsRunOnceStartedAndTheTimerStaysArmedWhileDisabled) {
    ParticleProgramme* p = Programme();
    p->startAction = {Kiln(0)};
    p->enableAction = {Kiln(1)};
    p->disableAction = {Kiln(2)};
    Event(p, 0.5f, 3);
    p->SetEnabled(false);
    p->gameObject()->SetActive(true);
    p->SetEnabled(true);  // before the start: nothing yet
    EXPECT_TRUE(m_Log.empty());
    Advance(0.1);
    // Disabling runs its list at once, at 0.1. The event at 0.5 then fires during the next 0.6 s
    // although the component is off, and enabling it again logs b at 0.7 without repeating the
    // start list.
    p->SetEnabled(false);
    Advance(0.6);
    p->SetEnabled(true);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a@0.0", "b@0.0", "c@0.1", "d@0.5", "b@0.7"}));
}

TEST_F(ParticleProgrammeTest, EachActionActsOnItsTargetOrItsOwnObject) {
    ParticleProgramme* p = Programme();
    engine::GameObject* self = p->gameObject();
    engine::GameObject* box = engine::GameObject::Create("Box");
    engine::GameObject* kid = engine::GameObject::Create("Kid", box->transform());
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* emitter = other->AddComponent<engine::ParticleSystem>();
    // Calls execute directly, so no timeline is involved and the programme's object can remain
    // inactive throughout.
    auto run = [&](ParticleProgramme::ProgrammeAction a) { a.execute(*p); };

    kid->SetActive(false);
    run(Act(A::DESTROY_IF_NOCHILD, box));  // an inactive child counts
    // Destruction takes effect with a frame, so a wrongly destroyed box would still be found
    // without this step.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(engine::GameObject::Find("Box"), box);
    run(Act(A::ACTIVATE_CHILDREN, box));
    EXPECT_TRUE(kid->activeSelf());
    run(Act(A::DEACTIVATE_CHILDREN, box));
    EXPECT_FALSE(kid->activeSelf());
    // With a single child the random choice has one outcome.
    run(Act(A::ACTIVATE_RANDOM_CHILD, box));
    EXPECT_TRUE(kid->activeSelf());
    run(Act(A::ACTIVATE_RANDOM_CHILD, other));  // no children: nothing
    run(Act(A::DEACTIVATE, other));
    EXPECT_FALSE(other->activeSelf());
    run(Act(A::ACTIVATE, other));
    EXPECT_TRUE(other->activeSelf());
    // The object is inactive from the start, so falling back to it here would show as it becoming
    // active.
    run(Act(A::ACTIVATE));  // no target: nothing
    EXPECT_FALSE(self->activeSelf());

    auto emitOn = Act(A::EMIT_ON);
    // The emit actions take their system from targetEmitter; targetTransform serves the child
    // check of the IF_NOCHILD kind.
    emitOn.targetEmitter = engine::Ref<engine::ParticleSystem>(emitter);
    emitter->Stop();
    run(emitOn);
    EXPECT_TRUE(emitter->isPlaying());
    auto emitOff = emitOn;
    emitOff.actionType = A::EMIT_OFF_IF_NOCHILD;
    emitOff.targetTransform = engine::Ref<engine::Transform>(box->transform());
    run(emitOff);  // box has a child
    EXPECT_TRUE(emitter->isPlaying());
    emitOff.actionType = A::EMIT_OFF;
    run(emitOff);
    EXPECT_FALSE(emitter->isPlaying());

    run(Act(A::ATTACH_CHILD, other));
    EXPECT_EQ(other->transform()->parent(), self->transform());
    run(Act(A::DETACH_CHILD, other));
    EXPECT_EQ(other->transform()->parent(), nullptr);

    run(Act(A::DISABLE_BEHAVIOURS, other));
    EXPECT_FALSE(emitter->enabled());
    run(Act(A::ENABLE_BEHAVIOURS, other));
    EXPECT_TRUE(emitter->enabled());
    run(Act(A::DISABLE_SCRIPTS, other));  // the emitter is the engine's, not a script
    EXPECT_TRUE(emitter->enabled());

    for (int value : {99, -3, 30}) run(Act(static_cast<A>(value), other));  // outside the list: nothing
    run(Kiln(3));
    // The entry has just run once, so the shorter array is the only difference: an index past its
    // end is ignored and the log keeps a single line.
    p->kilnEventsNonParam.resize(1);
    run(Kiln(3));  // no such entry: nothing
    EXPECT_EQ(m_Log, (std::vector<std::string>{"d@0.0"}));

    run(Act(A::DESTROY, box));
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(engine::GameObject::Find("Box"), nullptr);
}

TEST_F(ParticleProgrammeTest, StopAnimationNeedsAnAnimationOnTheProgrammesOwnObject) {
    ParticleProgramme* p = Programme();
    engine::GameObject* dancer = engine::GameObject::Create("Dancer");
    auto* anim = dancer->AddComponent<engine::Animation>();
    auto spin = std::make_unique<engine::AnimationClip>();
    spin->SetName("Spin");
    anim->AddClip(spin.get(), "Spin");
    auto play = Act(A::PLAY_ANIMATION, dancer);
    play.paraRef = engine::Ref<engine::Asset>(spin.get());
    play.execute(*p);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    auto stop = play;
    stop.actionType = A::STOP_ANIMATION;
    stop.execute(*p);
    EXPECT_TRUE(anim->IsPlaying("Spin"));  // the programme's object has no animation
    // The new component holds no clips. Its presence on the programme's object is enough for the
    // stop to reach the animation on the target.
    p->gameObject()->AddComponent<engine::Animation>();
    stop.execute(*p);
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    // The clip belongs to this test, so it is taken out of the component before it is freed.
    anim->RemoveClip("Spin");
}

TEST_F(ParticleProgrammeTest, SoundActionsFollowTheEffectSwitchAndTheWrapper) {
    ParticleProgramme* p = Programme();
    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    auto* src = speaker->AddComponent<engine::AudioSource>();
    src->m_PlayOnAwake = false;
    src->SetClip(Clip("Hum", 4));
    src->m_Loop = true;
    engine::AudioClip* boom = Clip("Boom", 1);
    auto shot = Act(A::SOUND_ONESHOT, speaker);
    struct Row {
        int para1;
        bool withClip;
        const char* clip;
        float volume;
    };
    // The parameter is a volume change in percent: -50 gives 1 - 0.5 = 0.5 and -100 gives a shot
    // that is silent but still recorded. Without a clip in the action, the source's own clip is
    // played.
    for (const Row& r : {Row{0, true, "Boom", 1}, Row{-100, true, "Boom", 0}, Row{-50, true, "Boom", 0.5f},
                         Row{0, false, "Hum", 1}}) {
        shot.para1 = r.para1;
        shot.paraRef = r.withClip ? engine::Ref<engine::Asset>(boom) : engine::Ref<engine::Asset>();
        // Cleared for each row, so that record 0 belongs to this shot.
        engine::AudioRecorder::Clear();
        shot.execute(*p);
        ASSERT_EQ(engine::AudioRecorder::records().size(), 1u) << r.para1;
        EXPECT_EQ(engine::AudioRecorder::records()[0].clip, r.clip);
        EXPECT_NEAR(engine::AudioRecorder::records()[0].volume, r.volume, 1e-4f);
    }
    GameConfigManager::I()->EnableSFX->Value(false);
    engine::AudioRecorder::Clear();
    shot.execute(*p);
    Act(A::SOUND_ON, speaker).execute(*p);  // no wrapper: the switch holds it
    EXPECT_TRUE(engine::AudioRecorder::records().empty());

    auto* wrapper = speaker->AddComponent<ConfigControlledSFX>();
    Act(A::SOUND_ON, speaker).execute(*p);  // the wrapper tracks it while off
    EXPECT_TRUE(wrapper->soundMuteByConfig);
    // Switching the sound off also ends the wrapper's tracking, so the flag falls although the
    // setting is still off.
    Act(A::SOUND_OFF, speaker).execute(*p);
    EXPECT_FALSE(wrapper->soundMuteByConfig);
    GameConfigManager::I()->EnableSFX->Value(true);
    Act(A::SOUND_ON, speaker).execute(*p);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
