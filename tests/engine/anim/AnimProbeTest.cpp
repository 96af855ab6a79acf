// What an animation event may do to the animation that fires it, and a clip
// freed while it plays: each case runs under the sanitizers, so a freed
// state or clip read afterwards fails the run.

#include <cmath>
#include <limits>

#include "engine/core/app/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

using Strings = std::vector<std::string>;

// The probes here change or free animation objects from inside the events and curves that a step
// is running, then compare the shared Calls() list with the exact calls expected. A call is
// written as name and time, the time being the total after the step, so every event passed in one
// step carries the same stamp.
class AnimProbeTest : public AnimTest {
protected:
    // A once clip: Hit at 0.1, Boom at 0.2, Hit at 0.3; all passed in one step.
    Animation* Make(const std::string& group = "") {
        // Only "Clip" receives the group, so a test can free it through AssetStore::UnloadGroup by
        // that name.
        Animation* a = MakeAnimation(
            {MakeClip("Clip", 1, WrapMode::Once, {Event(0.1f, "Hit"), Event(0.2f, "Boom"), Event(0.3f, "Hit")}, group),
             MakeClip("Other", 1, WrapMode::Loop, {Event(0.15f, "Hit")})});
        a->Play("Clip");
        return a;
    }
};

// The first frame runs from 0 to 0.4 and passes Hit, Boom and Hit. Where Boom destroys, disables,
// deactivates or quits, the Hit at 0.3 must not follow, even when the destruction is only due at
// the end of the frame. Removing the clip or playing another lets the events already passed
// finish.
TEST(AnimEventProbeTest, AnEventThatEndsItsAnimationEndsTheStep) {
    struct Case {
        const char* name;
        std::function<void(Listener&)> boom;
        Strings calls;
    };
    // In "plays another clip" the three Hits are Clip's at 0.1 and 0.3 and Other's at 0.15. All
    // are stamped 0.40, not 0.50, so Other already advances within the step that started it.
    const Case cases[] = {
        {"destroys the object", [](Listener& l) { Object::DestroyImmediate(l.gameObject()); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"destroys it at the end of the frame", [](Listener& l) { Object::Destroy(l.gameObject()); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"disables the animation", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->SetEnabled(false); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"deactivates the object", [](Listener& l) { l.gameObject()->SetActive(false); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"quits", [](Listener&) { Application::Quit(); }, {"Hit()@0.40", "Boom()@0.40"}},
        {"removes the playing clip", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->RemoveClip("Clip"); },
         {"Hit()@0.40", "Boom()@0.40", "Hit()@0.40"}},
        {"plays another clip", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->Play("Other"); },
         {"Hit()@0.40", "Boom()@0.40", "Hit()@0.40", "Hit()@0.40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        // A new Application for each case, so that a quit or a destroyed object does not carry
        // over into the next one.
        Application app;
        app.AddModule<AnimationModule>();
        // Keeps the 0.4 frame whole. Were it cut below 0.3, the last Hit would not be passed in
        // the same step as Boom.
        Time::SetMaximumDeltaTime(10);
        Listener* l = nullptr;
        Animation* a = MakeAnimated({MakeClip("Clip", 1, WrapMode::Once,
                                              {Event(0.1f, "Hit"), Event(0.2f, "Boom"), Event(0.3f, "Hit")}),
                                     MakeClip("Other", 1, WrapMode::Loop, {Event(0.15f, "Hit")})},
                                    l);
        a->Play("Clip");
        l->onBoom = c.boom;
        Application::StepFrame(0.4);
        // Anything still playing by mistake would add calls stamped 0.50 here and break the
        // comparison.
        Application::StepFrame(0.1);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(AnimProbeTest, AClipFreedWhilePlayingStopsItsState) {
    Animation* a = Make("bundle");
    // Stops short of the first event at 0.1, so the clip is playing but has called nothing yet.
    Step(0.05);
    ASSERT_TRUE(a->IsPlaying("Clip"));
    AssetStore::UnloadGroup("bundle");
    // Would carry the clip from 0.05 to 0.15, past its Hit at 0.1; the empty call list shows that
    // the freed clip was not stepped. The state itself outlives the clip and reports a null one,
    // and playing it again fails.
    Step(0.1);
    EXPECT_FALSE(a->IsPlaying("Clip"));
    EXPECT_EQ(a->GetState("Clip")->clip(), nullptr);
    EXPECT_FALSE(a->Play("Clip"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimProbeTest, AnEventThatFreesItsOwnClipEndsThatClipsEvents) {
    Animation* a = Make("bundle");
    // Frees the clip while its own events are being fired. After RemoveClip the Hit at 0.3 still
    // comes; here it must not, because the event list went with the clip.
    listener->onBoom = [](Listener&) { AssetStore::UnloadGroup("bundle"); };
    Step(0.4);
    EXPECT_EQ(Calls(), (Strings{"Hit()@0.40", "Boom()@0.40"}));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimProbeTest, AnAnimatorDestroyedByItsEventStopsThere) {
    auto graph = std::make_unique<AnimatorController>();
    AnimatorState s{"Hit", MakeClip("HitClip", 1, WrapMode::Once, {Event(0.1f, "Boom"), Event(0.2f, "Hit")}), 1, "", {}};
    graph->m_States = {s};
    ASSERT_TRUE(graph->Settle());
    GameObject* go = GameObject::Create("Unit");
    auto* l = go->AddComponent<Listener>();
    go->AddComponent<Animator>()->SetController(graph.get());
    l->onBoom = [](Listener& self) { Object::DestroyImmediate(self.gameObject()); };
    // Passes both events, at 0.1 and 0.2, in one step. Boom destroys the object at once, so Hit
    // must not follow, and the second step must find no animator left to run.
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(Calls(), (Strings{"Boom()@0.30"}));
}

}  // namespace

namespace {

using Strings = std::vector<std::string>;

// Two graphs of different shapes: the small one has one state and no
// parameter, and its clip fires Boom, which swaps in the big one, whose
// default state is its third and whose transition tests a parameter.
struct SwapGraphs {
    std::unique_ptr<AnimatorController> small = std::make_unique<AnimatorController>();
    std::unique_ptr<AnimatorController> big = std::make_unique<AnimatorController>();
    SwapGraphs() {
        small->m_States = {
            AnimatorState{"Only", MakeClip("Only", 1, WrapMode::Loop, {Event(0.1f, "Boom"), Event(0.2f, "Hit")}), 1, "", {}}};
        EXPECT_TRUE(small->Settle());
        big->m_Parameters = {AnimatorParameter{"Go", AnimatorControllerParameterType::Bool, 0, 0, false}};
        // A and B take indices 0 and 1, so the default state C sits at index 2, which does not
        // exist in the small graph. An index or parameter carried over wrongly from one graph to
        // the other would show.
        AnimatorState a{"A", MakeClip("A", 1, WrapMode::Loop), 1, "", {}};
        AnimatorState b{"B", MakeClip("B", 1, WrapMode::Loop), 1, "", {}};
        AnimatorState c{"C", MakeClip("C", 1, WrapMode::Loop, {Event(0.05f, "Hit")}), 1, "", {}};
        // Go is given as false and the test never sets it, so the If condition does not hold and C
        // remains the current state.
        c.transitions = {AnimatorTransition{"A", {AnimatorCondition{"Go", AnimatorConditionMode::If, 0}}, false, 0, 0}};
        big->m_States = {a, b, c};
        big->m_DefaultState = "C";
        EXPECT_TRUE(big->Settle());
    }
};

TEST_F(AnimProbeTest, AControllerSetByAnEventTakesEffectAfterTheStep) {
    SwapGraphs graphs;
    GameObject* go = GameObject::Create("Unit");
    auto* l = go->AddComponent<Listener>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(graphs.small.get());
    // Runs in the middle of the step, at the event at 0.1. The old clip's Hit at 0.2 still
    // follows, while controller() and the current state already answer for the big graph once the
    // step is over.
    l->onBoom = [&](Listener&) { animator->SetController(graphs.big.get()); };
    Step(0.3);
    EXPECT_EQ(Calls(), (Strings{"Boom()@0.30", "Hit()@0.30"})) << "the step that swapped the graph ends on the old one";
    EXPECT_EQ(animator->controller(), graphs.big.get());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("C"));
    Calls().clear();
    // C moves from 0 to 0.1 and passes its event at 0.05, giving one Hit. Had C already been
    // advanced by the 0.3 of the swapping step, that event would lie behind it.
    Step(0.1);
    EXPECT_EQ(Calls(), (Strings{"Hit()@0.40"})) << "the new graph starts from its default state";
}

// Speeds and times no clip can reach: the looping clip's step stays finite,
// fires at most its bounded loops of events, and warns once per component.
TEST(AnimTimeProbeTest, NonFiniteAndHugeSpeedsAndTimesAreTamedWithOneWarning) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float speed;
        float time;
    };
    // Each case spoils either the speed or the time and leaves the other at a plain value, so a
    // failure points to one input.
    const Case cases[] = {
        {"NaN speed", nan, 0},   {"infinite speed", inf, 0}, {"huge speed", 1e30f, 0}, {"huge negative speed", -1e30f, 0},
        {"NaN time", 1, nan},    {"infinite time", 1, inf},  {"huge time", 1, 1e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        app.AddModule<AnimationModule>();
        Time::SetMaximumDeltaTime(10);
        // Created anew for each case, so the warning counts below start from zero.
        LogCapture log;
        Listener* l = nullptr;
        AnimationClip* clip = MakeClip("Spin", 0.5f, WrapMode::PingPong, {Event(0.25f, "Hit")});
        AnimationCurveBinding alpha{"", "animtest::Listener", "m_Alpha", AnimationCurve::Linear(0, 0, 0.5f, 1)};
        // Ties m_Alpha to the clip time, rising from 0 to 1 over the clip's 0.5 length. A time
        // that is not finite would therefore show up in the sampled value as well.
        clip->m_Curves = {alpha};
        Animation* a = MakeAnimated({clip}, l);
        a->Play("Spin");
        a->GetState("Spin")->SetSpeed(c.speed);
        a->GetState("Spin")->SetTime(c.time);
        // The same clip through an Animator.
        AnimatorController graph;
        graph.m_States = {AnimatorState{"Spin", clip, 1, "", {}}};
        ASSERT_TRUE(graph.Settle());
        GameObject* other = GameObject::Create("Other");
        auto* ol = other->AddComponent<Listener>();
        auto* animator = other->AddComponent<Animator>();
        animator->SetController(&graph);
        animator->SetSpeed(c.speed);
        animator->Play("Spin", -1, c.time);
        for (int i = 0; i < 3; ++i) Application::StepFrame(0.1);
        EXPECT_TRUE(std::isfinite(a->GetState("Spin")->time()));
        EXPECT_TRUE(std::isfinite(l->m_Alpha));
        EXPECT_TRUE(std::isfinite(ol->m_Alpha));
        EXPECT_TRUE(std::isfinite(animator->GetCurrentAnimatorStateInfo().normalizedTime));
        // Calls() gathers the events of both listeners, hence 2 components times 3 frames times 66
        // calls, 396 in all.
        EXPECT_LE(Calls().size(), 2u * 3u * 66u) << "bounded loops of events per step";
        // The bad value is in place for three frames, yet each component may warn only once.
        EXPECT_EQ(log.Count(LogLevel::Warning, "Walker"), 1) << "one warning for the Animation";
        EXPECT_EQ(log.Count(LogLevel::Warning, "Other"), 1) << "one warning for the Animator";
        Calls().clear();
        // `graph` is declared after `app` and so goes out of scope first. Destroying the object
        // here removes the animator while its controller still exists.
        Object::DestroyImmediate(other);
    }
}

}  // namespace

namespace animtest {

// Runs `onDisabled` when its component is disabled (its object deactivated).
class DisableHook : public engine::Component {
    BD_REFLECT_OBJECT(DisableHook)
public:
    std::function<void()> onDisabled;

protected:
    void OnDisabled() override {
        // Calling an empty std::function throws, and the hook is empty until a test assigns it
        // after AddComponent.
        if (onDisabled) onDisabled();
    }
};

void DisableHook::Reflect(engine::TypeBuilder<DisableHook>& type) { type.Base<engine::Component>(); }

}  // namespace animtest

BD_REGISTER_TYPE(animtest::DisableHook)

namespace {

// A curve that deactivates a child runs that child's game code while the
// step's curves are being written: the code restarts or destroys the
// animation, and the curves not yet written are those of a state it freed.
TEST_F(AnimProbeTest, GameCodeRunByAnActiveFlagCurveMayEndTheAnimationWritingIt) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> onHidden;
    };
    const Case cases[] = {
        {"plays the state again", [](Animator& a) { a.Play(Animator::HashOf("Hide")); }},
        {"destroys the animator", [](Animator& a) { Object::DestroyImmediate(&a); }},
        {"destroys the rig", [](Animator& a) { Object::DestroyImmediate(a.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto graph = std::make_unique<AnimatorController>();
        AnimationClip* clip = MakeClip("Hide", 1, WrapMode::ClampForever);
        // The order matters: Badge's flag is written first, as 0, which hides it and runs the hook
        // while the m_Alpha curve is still waiting. With the two swapped, nothing would be left to
        // write after the hook.
        clip->m_Curves = {AnimationCurveBinding{"Badge", "GameObject", "m_IsActive", AnimationCurve::Constant(0, 1, 0)},
                          AnimationCurveBinding{"", "animtest::Listener", "m_Alpha", AnimationCurve::Constant(0, 1, 0.5f)}};
        graph->m_States = {AnimatorState{"Hide", clip, 1, "", {}}};
        ASSERT_TRUE(graph->Settle());
        GameObject* rig = GameObject::Create("Rig");
        // Turns false once the rig is destroyed, which the raw `rig` pointer cannot tell.
        const Ref<GameObject> alive(rig);
        rig->AddComponent<Listener>();
        auto* animator = rig->AddComponent<Animator>();
        animator->SetController(graph.get());
        GameObject* badge = GameObject::Create("Badge", rig->transform());
        badge->AddComponent<DisableHook>()->onDisabled = [&] { c.onHidden(*animator); };
        Step(0.1);
        // `alive` is tested before badge is read, because the child goes with its rig and the
        // pointer would then dangle. Where the rig survives, the flag must have been written.
        EXPECT_FALSE(badge && alive && badge->activeSelf());
        // Needed where the hook replayed the state or destroyed only the animator; it clears the
        // rig before the graph goes out of scope.
        if (alive) Object::DestroyImmediate(rig);
    }
}

}  // namespace
