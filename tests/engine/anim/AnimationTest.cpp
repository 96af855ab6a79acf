// The legacy Animation: cross-fades, clip ends by wrap mode, timed events,
// curves, and what a disabled or unknown state does.

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AnimationTest : public AnimTest {};

TEST_F(AnimationTest, ACrossFadeMovesBothWeightsLinearlyAndStopsTheFadedState) {
    Animation* a = MakeAnimation({MakeClip("Idle", 2, WrapMode::Loop), MakeClip("Walk", 2, WrapMode::Loop)});
    ASSERT_TRUE(a->Play("Idle"));
    Step(0.1);
    ASSERT_TRUE(a->CrossFade("Walk", 0.4f));
    struct Row {
        float idle, walk;
        bool idlePlaying;
    };
    // Each 0.1 s step is a quarter of the 0.4 s fade, so the weights move by 0.25 and add up to 1.
    // The fourth step brings Idle to 0 and stops it; the fifth shows that the finished fade stays
    // finished.
    const Row rows[] = {{0.75f, 0.25f, true}, {0.5f, 0.5f, true}, {0.25f, 0.75f, true}, {0, 1, false}, {0, 1, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        Step(0.1);
        EXPECT_NEAR(a->GetState("Idle")->weight(), rows[i].idle, 1e-4f);
        EXPECT_NEAR(a->GetState("Walk")->weight(), rows[i].walk, 1e-4f);
        EXPECT_EQ(a->IsPlaying("Idle"), rows[i].idlePlaying);
        EXPECT_TRUE(a->IsPlaying("Walk"));
    }
    EXPECT_FLOAT_EQ(a->GetState("Idle")->time(), 0);  // a faded-out state is rewound
    // Walk began at 0 when the fade started and ran at full speed through all five steps, whatever
    // its weight.
    EXPECT_NEAR(a->GetState("Walk")->time(), 0.5f, 1e-4f);
    // The default length.
    ASSERT_TRUE(a->CrossFade("Idle"));
    // Idle was stopped at weight 0, so half the default length brings it back to 0.5.
    Step(Animation::kDefaultCrossFade / 2);
    EXPECT_NEAR(a->GetState("Idle")->weight(), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, ARenamedStateKeepsItsClipTimeAndSettingsAndReplacesOneOfItsNewName) {
    Animation* a = MakeAnimation({MakeClip("Idle", 2, WrapMode::Loop), MakeClip("Walk", 1, WrapMode::Loop)});
    ASSERT_TRUE(a->Play("Walk"));
    a->GetState("Walk")->SetSpeed(2);
    a->GetState("Walk")->SetLayer(3);
    Step(0.1);
    // The pointer is held across the rename to prove that the state itself is kept and not
    // replaced by a copy.
    AnimationState* walk = a->GetState("Walk");
    EXPECT_TRUE(a->RenameState("Walk", "Idle"));
    EXPECT_EQ(a->GetState("Idle"), walk) << "the same state under its new name";
    EXPECT_EQ(a->GetState("Walk"), nullptr);
    EXPECT_EQ(a->GetClipCount(), 1) << "the state of that name went";
    // The rename changes the name the state is looked up by; the clip it plays keeps its own.
    EXPECT_EQ(walk->clip()->GetName(), "Walk");
    EXPECT_FLOAT_EQ(walk->speed(), 2);
    EXPECT_EQ(walk->layer(), 3);
    // 0.1 s at speed 2 is 0.2 s of clip time, which the rename must not reset.
    EXPECT_NEAR(walk->time(), 0.2f, 1e-4f);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    // An unknown old name returns false and creates no state under the new one.
    EXPECT_FALSE(a->RenameState("Run", "Sprint"));
    EXPECT_EQ(a->GetState("Sprint"), nullptr);
}

TEST_F(AnimationTest, PlayStopsOnlyItsOwnLayerAndUnknownNamesWarn) {
    Animation* a = MakeAnimation({MakeClip("Run", 1, WrapMode::Loop), MakeClip("Wave", 1, WrapMode::Loop),
                                  MakeClip("Idle", 1, WrapMode::Loop)});
    // Run and Idle share the default layer while Wave sits on layer 1. Starting Wave therefore
    // leaves Run going, and starting Idle stops Run but not Wave.
    a->GetState("Wave")->SetLayer(1);
    a->Play("Run");
    a->Play("Wave");
    EXPECT_TRUE(a->IsPlaying("Run"));
    a->Play("Idle");
    EXPECT_FALSE(a->IsPlaying("Run"));
    EXPECT_TRUE(a->IsPlaying("Wave"));
    std::vector<std::string> warnings;
    // The sink captures the local list by reference, so it has to be removed before the test
    // returns.
    Log::SetSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    EXPECT_FALSE(a->Play("Fly"));
    EXPECT_FALSE(a->CrossFade("Fly"));
    Log::SetSink(nullptr);
    // One warning for each of the two failed calls, neither of which disturbs what is already
    // playing.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    // Without a name Stop ends the states on both layers, so nothing is left playing.
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, ClipsEndByTheirWrapMode) {
    struct Case {
        WrapMode wrap;
        bool playing;  // after 1.2 s of a 1 s clip
        float time;
    };
    // Three steps of 0.4 s carry a 1 s clip to 1.2 s. A state that ends goes back to 0 and a
    // clamped one stays at 1, while looping and ping-pong states report the running total of 1.2
    // rather than the folded position.
    const Case cases[] = {
        {WrapMode::Once, false, 0},            // stops at its end, rewound
        {WrapMode::Default, false, 0},         // a clip's default is once
        {WrapMode::ClampForever, true, 1.0f},  // holds its end
        {WrapMode::Loop, true, 1.2f},          // goes round; time counts the loops
        {WrapMode::PingPong, true, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        Animation* a = MakeAnimation({MakeClip("Clip", 1, c.wrap)});
        a->Play("Clip");
        for (int i = 0; i < 3; ++i) Step(0.4);
        EXPECT_EQ(a->IsPlaying("Clip"), c.playing);
        EXPECT_NEAR(a->GetState("Clip")->time(), c.time, 1e-4f);
        Object::DestroyImmediate(a->gameObject());
    }
}

// A plain TEST, because each case makes its own Application. The times in the expected calls count
// from 0, so a clock shared between cases would shift them.
TEST(AnimationEventTest, EventsFireAtTheStartAtTheEndAndAcrossALoopInTimeOrder) {
    struct Case {
        const char* name;
        WrapMode wrap;
        std::vector<AnimationEvent> events;  // on a 1 s clip
        std::vector<double> steps;
        Strings calls;
    };
    // An event fires in the step that passes it and is stamped with that step's end time. One step
    // of 2.2 s passes the event at 0.5 and at 1.5, giving two calls with the same stamp. In the
    // ping-pong case the second step runs from 0.5 to 1.5 and meets 0.8 on the way out and again
    // at 1.2; the way back to 0.2 would take until 1.8.
    const Case cases[] = {
        {"at 0, on the first step", WrapMode::Once, {Event(0, "Hit")}, {0.1, 0.1}, {"Hit()@0.10"}},
        {"at the end of a once clip", WrapMode::Once, {Event(1, "Hit")}, {0.6, 0.6, 0.6}, {"Hit()@1.20"}},
        {"authored out of order", WrapMode::Once, {Event(0.5f, "Boom"), Event(0.2f, "Hit")}, {0.6}, {"Hit()@0.60", "Boom()@0.60"}},
        {"across a loop wrap",
         WrapMode::Loop,
         {Event(0.1f, "Hit"), Event(0.9f, "Boom")},
         {0.5, 0.5, 0.2},  // 0 -> 0.5 -> 1.0 -> 1.2
         {"Hit()@0.50", "Boom()@1.00", "Hit()@1.20"}},
        {"two loops in one step", WrapMode::Loop, {Event(0.5f, "Hit")}, {2.2}, {"Hit()@2.20", "Hit()@2.20"}},
        {"ping-pong runs back", WrapMode::PingPong,
         {Event(0.2f, "Hit"), Event(0.8f, "Boom")},
         {0.5, 1.0},  // 0 -> 0.5 (Hit), then 0.5 -> 1 -> 0.5 backwards (Boom at 0.8 both ways)
         {"Hit()@0.50", "Boom()@1.50", "Boom()@1.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's set-up is repeated by hand in this loop: an empty call list, the animation
        // module and the raised step limit, without which the 2.2 s step might be cut short.
        Calls().clear();
        // A clock that starts at 0 for each case.
        Application app;
        app.AddModule<AnimationModule>();
        Time::SetMaximumDeltaTime(10);
        Listener* listener = nullptr;
        Animation* a = MakeAnimated({MakeClip("Clip", 1, c.wrap, c.events)}, listener);
        a->Play("Clip");
        for (double s : c.steps) Application::StepFrame(s);
        // Comparing the whole list catches a wrong order and a repeated event as well as a missing
        // one; the first two cases take extra steps for that reason.
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(AnimationTest, EventsPassTheirArgument) {
    AnimationEvent step = Event(0.1f, "Step");
    // `argument` selects which parameter field is passed to the method, so it has to match the
    // type the method takes.
    step.argument = AnimationEventArgument::Int;
    step.intParameter = 2;
    AnimationEvent say = Event(0.2f, "Say");
    say.argument = AnimationEventArgument::String;
    say.stringParameter = "hi";
    Animation* a = MakeAnimation({MakeClip("Clip", 1, WrapMode::Once, {step, say})});
    a->Play("Clip");
    Step(0.3);
    // Both events are passed in one step, so they share its time and come in the order of their
    // own times.
    EXPECT_EQ(Calls(), (Strings{"Step(2)@0.30", "Say(hi)@0.30"}));
}

TEST_F(AnimationTest, CurvesSetFloatAndBoolFieldsAndTheActiveFlagBlendedByWeight) {
    AnimationClip* fade = MakeClip("Fade", 1, WrapMode::ClampForever);
    // The type may be given with its namespace, as here, or without it, as in the next binding;
    // both reach the Listener.
    AnimationCurveBinding alpha{"", "animtest::Listener", "m_Alpha", AnimationCurve::Linear(0, 0, 1, 1)};
    AnimationCurveBinding shown{"", "Listener", "m_Shown", AnimationCurve::Linear(0, 0, 1, 1)};
    AnimationCurveBinding child{"Badge", "GameObject", "m_IsActive", AnimationCurve::Linear(0, 1, 1, 0)};
    fade->m_Curves = {alpha, shown, child};
    AnimationClip* dark = MakeClip("Dark", 1, WrapMode::ClampForever);
    // Dark binds m_Alpha alone, so that is the one field the two clips blend.
    dark->m_Curves = {AnimationCurveBinding{"", "Listener", "m_Alpha", AnimationCurve::Constant(0, 1, 0)}};
    Animation* a = MakeAnimation({fade, dark});
    GameObject* badge = GameObject::Create("Badge", a->gameObject()->transform());
    a->Play("Fade");
    struct Row {
        double step;
        float alpha;
        bool shown, badge;
    };
    // The steps add up to 0.25, 0.75 and 1.25 s, the last clamped to the clip's end. A bool field
    // is off at a curve value of 0.25 and on at 0.75. The badge's curve runs the other way, so it
    // is active at 0.75 and inactive at 0.25.
    const Row rows[] = {{0.25, 0.25f, false, true}, {0.5, 0.75f, true, false}, {0.5, 1.0f, true, false}};
    for (const Row& r : rows) {
        Step(r.step);
        EXPECT_NEAR(listener->m_Alpha, r.alpha, 1e-4f);
        EXPECT_EQ(listener->m_Shown, r.shown);
        EXPECT_EQ(badge->activeSelf(), r.badge);
    }
    // Half-way through a cross-fade to a clip holding alpha at 0.
    a->CrossFade("Dark", 0.2f);
    // Fade holds alpha at 1 and Dark at 0, each with weight 0.5, which gives 0.5.
    Step(0.1);
    EXPECT_NEAR(listener->m_Alpha, 0.5f, 1e-4f);
}

TEST_F(AnimationTest, ADisabledAnimationOrOneOnAnInactiveObjectDoesNotAdvance) {
    Animation* a = MakeAnimation({MakeClip("Clip", 5, WrapMode::Once, {Event(0.3f, "Hit")})});
    a->Play("Clip");
    Step(0.1);
    // Disabling the component and deactivating its object are tried one after the other; both must
    // freeze the state at 0.1 s without stopping it.
    a->SetEnabled(false);
    Step(0.5);
    EXPECT_NEAR(a->GetState("Clip")->time(), 0.1f, 1e-4f);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    Step(0.5);
    EXPECT_NEAR(a->GetState("Clip")->time(), 0.1f, 1e-4f);
    EXPECT_TRUE(Calls().empty());
    a->gameObject()->SetActive(true);
    Step(0.5);
    // 1.6 s have gone by in total, but only 0.1 and 0.5 s count, so the skipped time is not caught
    // up. The move from 0.1 to 0.6 passes the event at 0.3 once.
    EXPECT_NEAR(a->GetState("Clip")->time(), 0.6f, 1e-4f);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
    // Built by hand because MakeAnimated turns automatic play off, and this test relies on the
    // component's default.
    GameObject* go = GameObject::Create("Auto");
    go->SetActive(false);
    auto* a = go->AddComponent<Animation>();
    // Only m_Clip is set and m_Clips stays empty, yet the default clip can be found by its name.
    a->m_Clip = MakeClip("Idle", 1, WrapMode::Loop);
    go->SetActive(true);
    // No step is taken first: activation alone starts the clip.
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

}  // namespace

namespace {

TEST_F(AnimationTest, ACurveFadesAPartOfAValueFieldSuchAsATextsAlpha) {
    AnimationClip* fade = MakeClip("FadeOut", 1, WrapMode::Once);
    // The part after the dot picks one component of the colour, so the curve writes alpha and
    // leaves the rest of the value alone.
    fade->m_Curves = {AnimationCurveBinding{"Label", "UIText", "m_Color.a", AnimationCurve::Linear(0, 1, 1, 0)}};
    Animation* a = MakeAnimation({fade});
    GameObject* label = GameObject::Create<RectTransform>("Label", a->gameObject()->transform());
    auto* text = label->AddComponent<UIText>();
    text->SetColor(Color(1, 0, 0, 1));
    a->Play("FadeOut");
    Step(0.25);
    EXPECT_NEAR(text->color().a, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(text->color().r, 1);  // the other parts stay
    // This passes the end of a once clip, which also rewinds it. Alpha must come from the end of
    // the curve, 0, and not from the rewound start, which would bring the text back at 1.
    Step(1);
    EXPECT_NEAR(text->color().a, 0, 1e-4f);  // the end value is written as the clip stops
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace

namespace {

// Layered states keep the transforms they are meant to move, in adding
// order; adding one again updates it, a null one is refused, a destroyed one
// reads as gone.
TEST_F(AnimationTest, MixingTransformsAreKeptInAddingOrderOnTheState) {
    Animation* a = MakeAnimation({MakeClip("Walk", 1, WrapMode::Loop)});
    AnimationState* walk = a->GetState("Walk");
    ASSERT_NE(walk, nullptr);
    GameObject* hips = GameObject::Create("Hips", a->transform());
    GameObject* leg = GameObject::Create("LeftUpLeg", hips->transform());
    // Added as non-recursive first so that the later call with true has something to change. The
    // leg's call leaves the flag out and gets the default, true.
    EXPECT_TRUE(walk->AddMixingTransform(hips->transform(), false));
    EXPECT_TRUE(walk->AddMixingTransform(leg->transform()));
    EXPECT_TRUE(walk->AddMixingTransform(hips->transform(), true));
    // Capturing starts just before the null call, so the warning counted belongs to that call.
    LogCapture log;
    EXPECT_FALSE(walk->AddMixingTransform(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Warning, "AddMixingTransform"), 1);
    const std::vector<MixingTransform>& mix = walk->mixingTransforms();
    // Three successful calls leave two entries, because the repeated hips call updated the first
    // one in place and did not move it to the end.
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].transform.Get(), hips->transform());
    EXPECT_TRUE(mix[0].recursive);
    EXPECT_EQ(mix[1].transform.Get(), leg->transform());
    EXPECT_TRUE(mix[1].recursive);
    Object::DestroyImmediate(leg);
    // The destroyed leg keeps its entry, so the index stays valid; its handle tests false, and
    // readers have to check it before use.
    EXPECT_FALSE(walk->mixingTransforms()[1].transform);
    EXPECT_TRUE(a->Play("Walk"));  // the setting changes nothing of playback
    Step(0.1);
    EXPECT_TRUE(a->IsPlaying("Walk"));
}

}  // namespace

namespace {

// Sample writes the pose of the states' current times without moving them:
// a paused game's real-time driver sets a state's time and samples it.
TEST_F(AnimationTest, SampleWritesTheCurvesAtTheStatesTimesWithoutAdvancingOrFiring) {
    AnimationClip* clip = MakeClip("Fade", 1, WrapMode::Once, {Event(0.25f, "Hit")});
    clip->m_Curves = {AnimationCurveBinding{"", "animtest::Listener", "m_Alpha", AnimationCurve::Linear(0, 0, 1, 1)}};
    Animation* a = MakeAnimation({clip});
    ASSERT_TRUE(a->Play("Fade"));
    AnimationState* fade = a->GetState("Fade");
    // The jump from 0 to 0.5 passes the event at 0.25, so an event fired by SetTime or by Sample
    // would show up in the list.
    fade->SetTime(0.5f);
    a->Sample();
    EXPECT_NEAR(listener->m_Alpha, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fade->time(), 0.5f) << "no time passes";
    EXPECT_TRUE(Calls().empty()) << "no event fires";
    a->Stop();
    // The curve yields values from 0 to 1, so -1 can only survive if Sample writes nothing at all.
    listener->m_Alpha = -1;
    a->Sample();
    EXPECT_FLOAT_EQ(listener->m_Alpha, -1) << "a stopped state writes nothing";
}

}  // namespace
