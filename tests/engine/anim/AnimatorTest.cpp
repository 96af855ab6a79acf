// The Animator: name hashes, parameters, exit times, triggers, transitions
// in progress, unscaled time and restarts on re-activation.

#include "engine/core/app/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

// The threshold matters to the comparing modes. A trigger tested with If leaves it at 0.
AnimatorCondition When(const std::string& parameter, AnimatorConditionMode mode, float threshold = 0) {
    return AnimatorCondition{parameter, mode, threshold};
}

// exitTime is a fraction of the source clip, while duration is in seconds: 0.9 and 0.1 on a 0.5 s
// clip mean leaving at 0.45 s and blending for 0.1 s. Without hasExitTime the conditions alone
// decide, and exitTime is passed as 0.
AnimatorTransition To(const std::string& destination, std::vector<AnimatorCondition> conditions, bool hasExitTime,
                      float exitTime, float duration) {
    return AnimatorTransition{destination, std::move(conditions), hasExitTime, exitTime, duration};
}

class AnimatorTest : public AnimTest {
protected:
    // Idle (loop, 1 s) -> Walk when Speed > 0.5, blended over 0.2 s;
    // any state -> Hit on the trigger Hit; Hit (once, 0.5 s) -> Idle at its end.
    AnimatorTest() {
        graph = std::make_unique<AnimatorController>();
        graph->SetName("Walker");
        // The last value is the bool default, so Grounded starts true while Speed starts at 0 and
        // Hit starts unset.
        graph->m_Parameters = {AnimatorParameter{"Speed", AnimatorControllerParameterType::Float, 0, 0, false},
                               AnimatorParameter{"Hit", AnimatorControllerParameterType::Trigger, 0, 0, false},
                               AnimatorParameter{"Grounded", AnimatorControllerParameterType::Bool, 0, 0, true}};
        AnimatorState idle{"Idle", MakeClip("IdleClip", 1, WrapMode::Loop), 1, "Calm", {}};
        idle.transitions = {To("Walk", {When("Speed", AnimatorConditionMode::Greater, 0.5f)}, false, 0, 0.2f)};
        // State speed 2 on a 1 s clip moves the normalized time by 0.2 for each 0.1 s stepped. The
        // expected Walk times below rest on this.
        AnimatorState walk{"Walk", MakeClip("WalkClip", 1, WrapMode::Loop), 2, "Moving", {}};
        walk.transitions = {To("Idle", {When("Speed", AnimatorConditionMode::Less, 0.5f)}, false, 0, 0)};
        // The event sits at the very end of the clip, after the exit at 0.45 s, so it can fire
        // only if Hit keeps running while it blends out.
        AnimatorState hit{"Hit", MakeClip("HitClip", 0.5f, WrapMode::Once, {Event(0.5f, "Hit")}), 1, "", {}};
        hit.transitions = {To("Idle", {}, true, 0.9f, 0.1f)};
        // The list copies the three states, so their transitions have to be filled in before this
        // line.
        graph->m_States = {idle, walk, hit};
        graph->m_DefaultState = "Idle";
        graph->m_AnyStateTransitions = {To("Hit", {When("Hit", AnimatorConditionMode::If)}, false, 0, 0)};
        EXPECT_TRUE(graph->Settle());
        GameObject* go = GameObject::Create("Walker");
        // The object stays inactive while it is put together, so the Animator already has its
        // controller when activation starts the default state.
        go->SetActive(false);
        listener = go->AddComponent<Listener>();
        animator = go->AddComponent<Animator>();
        animator->m_Controller = graph.get();
        go->SetActive(true);
    }
    // The fixture owns the graph. Animators get a bare pointer to it, and one test lets a second
    // Animator share it.
    std::unique_ptr<AnimatorController> graph;
    Animator* animator = nullptr;
};

TEST(AnimatorHashTest, HashOfIsTheCrc32OfTheUtf8Name) {
    struct Case {
        const char* name;
        int32_t hash;
    };
    // The hash is the CRC's 32 bits read as a signed number, so a CRC of 2^31 or more turns
    // negative: Speed's 3471299058 becomes -823668238.
    const Case cases[] = {{"", 0}, {"Idle", 2081823275}, {"Speed", -823668238}};
    for (const Case& c : cases) EXPECT_EQ(Animator::HashOf(c.name), c.hash) << c.name;
}

TEST_F(AnimatorTest, ParametersAreReadByNameOrHashAndUnknownOnesWarnOnce) {
    EXPECT_TRUE(animator->GetBool("Grounded"));  // its default
    // Written by hash and read back by name, which shows that both reach the same parameter.
    animator->SetFloat(Animator::HashOf("Speed"), 0.25f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it must be taken off again before the test returns.
    Log::SetSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    animator->SetFloat("Jump", 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Jump"), 0);
    EXPECT_FALSE(animator->Play("Fly"));
    Log::SetSink(nullptr);
    EXPECT_EQ(warnings.size(), 2u);  // "Jump" once, "Fly" once
}

TEST_F(AnimatorTest, AConditionStartsATransitionThatBlendsThenCompletes) {
    Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsTag("Calm"));
    animator->SetFloat("Speed", 1);
    // Idle reaches 0.2 here and Walk becomes the next state at time 0. The following two steps of
    // 0.1 s use up the 0.2 s blend and bring Walk to 0.2, then 0.4.
    Step(0.1);  // the transition is taken at the end of this step
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Walk"));
    Step(0.1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);  // speed 2
    Step(0.1);
    EXPECT_FALSE(animator->IsInTransition());
    const AnimatorStateInfo walk = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(walk.IsName("Walk"));
    EXPECT_NEAR(walk.normalizedTime, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(walk.speed, 2);
    EXPECT_TRUE(walk.loop);
    // With no transition running, the next state's info is empty and its name hash is 0.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().shortNameHash, 0);
}

TEST_F(AnimatorTest, ATriggerIsConsumedAndAnExitTimeWaitsForTheClip) {
    Step(0.1);
    animator->SetTrigger("Hit");
    // The transition from any state has a duration of 0, so Hit is already the current state after
    // this step, with no blend in between.
    Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hit"));
    EXPECT_FALSE(animator->GetBool("Hit"));  // consumed: no second jump into Hit
    struct Row {
        double step;
        bool inHit, inTransition;
    };
    // Hit's exit at 0.9 of 0.5 s = 0.45 s, then 0.1 s of blending.
    const Row rows[] = {{0.2, true, false}, {0.2, true, false}, {0.1, true, true}, {0.1, false, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        Step(rows[i].step);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().IsName("Hit"), rows[i].inHit);
        EXPECT_EQ(animator->IsInTransition(), rows[i].inTransition);
    }
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(Calls().size(), 1u);  // Hit's end event, once
}

TEST_F(AnimatorTest, PlayJumpsToANormalizedTimeAndSpeedScalesTheStep) {
    // With Speed at its default 0, Walk's own condition, Speed below 0.5, would send it back to
    // Idle.
    animator->SetFloat("Speed", 1);  // Walk stays
    ASSERT_TRUE(animator->Play("Walk", -1, 0.5f));
    animator->SetSpeed(0.5f);
    Step(0.2);  // 0.2 × 0.5 × state speed 2 = 0.2 s of the clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, UpdateStepsOnceAtOnceWhateverTheCullingMode) {
    Step(0.1);
    for (AnimatorCullingMode mode : {AnimatorCullingMode::CullCompletely, AnimatorCullingMode::AlwaysAnimate}) {
        animator->SetCullingMode(mode);
        EXPECT_EQ(animator->cullingMode(), mode);
    }
    animator->SetFloat("Speed", 1);
    animator->Update(0);  // a step of no time still takes the transition that holds
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
    // Walk runs through the whole step, including the 0.05 s left after the blend ends, so it
    // stands at 0.25 × 2 = 0.5.
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition()) << "the 0.2 s blend is over after one step of 0.25 s";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);  // 0.25 s at speed 2
}

TEST_F(AnimatorTest, AnUnscaledAnimatorRunsWhileGameTimeIsStopped) {
    GameObject* other = GameObject::Create("Menu");
    other->SetActive(false);
    auto* unscaled = other->AddComponent<Animator>();
    // Both Animators use one graph yet keep separate clocks, which is why they can end at 0.25 and
    // 0.
    unscaled->m_Controller = graph.get();
    unscaled->m_UpdateMode = AnimatorUpdateMode::UnscaledTime;
    other->SetActive(true);
    Time::SetTimeScale(0);
    Step(0.25);
    // The time scale is set by a static call rather than on the fixture's objects, so the test
    // puts it back itself.
    Time::SetTimeScale(1);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateAndADisabledAnimatorStands) {
    animator->SetFloat("Speed", 1);
    Steps(5);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk"));
    // Disabling the component freezes the state where it is, whereas deactivating its object below
    // starts it over.
    animator->SetEnabled(false);
    const float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    Steps(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    animator->SetEnabled(true);
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    // No step lies between the reactivation and this read, so the restart has happened within the
    // calls themselves. Speed is back at its default too; left at 1 it would lead out of Idle
    // again.
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);
}

}  // namespace
