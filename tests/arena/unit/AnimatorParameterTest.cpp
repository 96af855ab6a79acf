/*
 * Checks the static helpers that write a unit's animation parameters. The fixture builds a small
 * controller in code, so no content is loaded, and hands it to the animators. Most tests call a
 * helper and read the parameters back at once, without a frame in between; the transition test
 * steps frames, since a blend needs time to begin. Parameters are found by name, so the names in
 * the fixture have to match those the helpers write.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/unit/AnimatorParameter.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

using engine::AnimatorControllerParameterType;
using P = Zestrun::AnimatorParameter;

// A robot's controller: the twenty parameters, and "Idle" blending into
// "Shoot" over half a second when the action is triggered.
class AnimatorParameterTest : public ::testing::Test {
protected:
    // The controller is filled first, then settled, and after that given to an animator. A failed
    // Settle leaves SetUp early, and the test body does not run.
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::AnimationModule>();  // animators advance
        m_Controller = std::make_unique<engine::AnimatorController>();
        const struct {
            const char* name;
            AnimatorControllerParameterType type;
        } params[] = {
            {"action", AnimatorControllerParameterType::Int},
            {"triggerAction", AnimatorControllerParameterType::Trigger},
            {"normalAttackSeq", AnimatorControllerParameterType::Int},
            {"aiming", AnimatorControllerParameterType::Bool},
            {"skillIndex", AnimatorControllerParameterType::Int},
            {"air", AnimatorControllerParameterType::Bool},
            {"hittedLevel", AnimatorControllerParameterType::Int},
            {"triggerBeingHit", AnimatorControllerParameterType::Trigger},
            {"hittedAbsDir", AnimatorControllerParameterType::Int},
            {"aimEulerX", AnimatorControllerParameterType::Float},
            {"aimEulerY", AnimatorControllerParameterType::Float},
            {"aimDownWeight", AnimatorControllerParameterType::Float},
            {"aimUpWeight", AnimatorControllerParameterType::Float},
            {"strafeForwardWeight", AnimatorControllerParameterType::Float},
            {"strafeBackwardWeight", AnimatorControllerParameterType::Float},
            {"strafeLeftWeight", AnimatorControllerParameterType::Float},
            {"strafeRightWeight", AnimatorControllerParameterType::Float},
            {"lowerWalk", AnimatorControllerParameterType::Bool},
            {"strafeSpeed", AnimatorControllerParameterType::Float},
            {"speedY", AnimatorControllerParameterType::Float},
        };
        for (const auto& p : params) {
            engine::AnimatorParameter parameter;
            parameter.name = p.name;
            parameter.type = p.type;
            m_Controller->m_Parameters.push_back(parameter);
        }
        engine::AnimatorState idle;
        idle.name = "Idle";
        engine::AnimatorTransition toShoot;
        toShoot.destination = "Shoot";
        // Long enough for a test to stop in the middle of the blend: two frames of 0.02 s cover at
        // most 0.04 s of it.
        toShoot.duration = 0.5f;
        toShoot.conditions.push_back({"triggerAction", engine::AnimatorConditionMode::If, 0});
        idle.transitions.push_back(toShoot);
        engine::AnimatorState shoot;
        shoot.name = "Shoot";
        m_Controller->m_States = {idle, shoot};
        ASSERT_TRUE(m_Controller->Settle());
        animator = Make("Robot");
    }
    // Animators hold a plain pointer to the controller. Left to the order of the members, the
    // controller would be destroyed before the application, so the application is ended here.
    void TearDown() override { m_App.reset(); }

    // The controller stays owned by the fixture and is shared by the animators made here, while
    // the parameter values belong to each animator. The object belongs to the application.
    engine::Animator* Make(const char* name) {
        auto* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        a->SetController(m_Controller.get());
        return a;
    }

    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::AnimatorController> m_Controller;
    // Owned by its game object; not valid once TearDown has ended the application.
    engine::Animator* animator = nullptr;
};

// The larger of x and z picks the weight, and a tie goes to the z axis: (-1, 0, 1) is forward,
// (-2, 0, 1) is left. No movement counts as forward. Walking needs both the flag and some
// horizontal movement.
TEST_F(AnimatorParameterTest, ExactlyOneStrafeWeightIsFull) {
    const struct {
        engine::Vector3 v;
        bool lowerWalk;
        const char* full;  // the weight that is 1
        bool walks;
    } cases[] = {
        {{0, 0, 0}, true, "strafeForwardWeight", false},
        {{1, 0, 1}, true, "strafeForwardWeight", true},
        {{0, 5, 0}, true, "strafeForwardWeight", false},  // vertical only: no walk
        {{0.5f, 0, -2}, false, "strafeBackwardWeight", false},
        {{-1, 0, 1}, true, "strafeForwardWeight", true},
        {{-2, 0, 1}, true, "strafeLeftWeight", true},
        {{3, 0, -1}, true, "strafeRightWeight", true},
        {{-1, 0, -1}, true, "strafeBackwardWeight", true},
    };
    const char* weights[] = {"strafeForwardWeight", "strafeBackwardWeight", "strafeLeftWeight", "strafeRightWeight"};
    // One animator runs through all cases, so a weight left over from the case before would be
    // caught by the loop over the four names.
    for (const auto& c : cases) {
        P::SetStrafeWeight(*animator, c.v, c.lowerWalk);
        for (const char* w : weights)
            EXPECT_FLOAT_EQ(animator->GetFloat(w), std::string(w) == c.full ? 1.0f : 0.0f)
                << w << " for " << c.v.x << "," << c.v.z;
        EXPECT_EQ(animator->GetBool("lowerWalk"), c.walks) << c.v.x << "," << c.v.z;
    }
}

// The direction is reversed, turned into a yaw and stripped of its sign, so left and right hits
// look the same: (1, 0, 0) becomes (-1, 0, 0), yaw -90, stored as 90. The fraction is cut, not
// rounded: (0.001, 0, 1) gives about 179.94 and stores 179. SetDead takes the tiny horizontal part
// of (0.0005, 3, 0.0005) as no direction and stores 0, where TriggerBeingHit still stores 135.
TEST_F(AnimatorParameterTest, HitsSetTheLevelAndTheAbsoluteYawOfTheReversedDirection) {
    const struct {
        engine::Vector3 d;
        int32_t hit;   // TriggerBeingHit's "hittedAbsDir"
        int32_t dead;  // SetDead's
    } cases[] = {
        {{0, 0, 0}, 0, 0},     {{0, 0, -1}, 0, 0},    {{0, 0, 1}, 180, 180}, {{1, 0, 0}, 90, 90},
        {{-1, 0, -1}, 45, 45}, {{0.0005f, 3, 0.0005f}, 135, 0}, {{0.001f, 0, 1}, 179, 179}, {{1, 0, 1}, 135, 135},
    };
    for (const auto& c : cases) {
        P::TriggerBeingHit(*animator, 2, c.d);
        EXPECT_EQ(animator->GetInteger("hittedAbsDir"), c.hit) << c.d.x << "," << c.d.z;
        EXPECT_EQ(animator->GetInteger("hittedLevel"), 2);
        // Writes the same parameter as the hit above, so the hit's value has to be checked before
        // this call.
        P::SetDead(*animator, c.d);
        EXPECT_EQ(animator->GetInteger("hittedAbsDir"), c.dead) << c.d.x << "," << c.d.z;
    }
}

// A positive pitch looks down and a negative one up, and the other weight is 0. The cases fit a
// weight of pitch over 22.5 degrees, capped at 1: 11.25 gives 0.5 and 45 gives 1. The angles
// themselves are stored without a cap.
TEST_F(AnimatorParameterTest, AimWeightsFollowThePitch) {
    const struct {
        float x;
        float down;
        float up;
    } cases[] = {{45, 1, 0}, {-11.25f, 0, 0.5f}, {11.25f, 0.5f, 0}, {0, 0, 0}, {-90, 0, 1}};
    for (const auto& c : cases) {
        P::SetAimEulerAngles(*animator, {c.x, 30, 0});
        EXPECT_FLOAT_EQ(animator->GetFloat("aimDownWeight"), c.down) << c.x;
        EXPECT_FLOAT_EQ(animator->GetFloat("aimUpWeight"), c.up) << c.x;
        EXPECT_FLOAT_EQ(animator->GetFloat("aimEulerX"), c.x);
        EXPECT_FLOAT_EQ(animator->GetFloat("aimEulerY"), 30);
    }
}

TEST_F(AnimatorParameterTest, CopyTakesTheStateButNotTheTriggersDirectionWalkOrSpeed) {
    engine::Animator* form = Make("TransformedForm");
    // The source gets values that differ from a new animator's, so a parameter that was copied can
    // be told from one that was not.
    P::SetActionEnum(*animator, 3);
    P::SetNormalAttackParameters(*animator, 4, true);
    P::SetSkillAttackParameters(*animator, 2, true);
    P::SetOnAir(*animator, true);
    // Direction (1, 0, 0) sets the source's "hittedAbsDir" to 90, so the 0 expected on the form
    // shows that it was left out.
    P::TriggerBeingHit(*animator, 5, {1, 0, 0});
    P::SetAimEulerAngles(*animator, {11.25f, 7, 0});
    P::SetStrafeWeight(*animator, {-3, 0, 1}, true);
    P::SetStrafeSpeed(*animator, 1.5f);
    P::SetSpeedY(*animator, -2);
    // The target comes first, the source second.
    P::CopyParameters(*form, *animator);
    EXPECT_EQ(form->GetInteger("action"), 3);
    EXPECT_EQ(form->GetInteger("normalAttackSeq"), 4);
    EXPECT_EQ(form->GetInteger("skillIndex"), 2);
    EXPECT_EQ(form->GetInteger("hittedLevel"), 5);
    EXPECT_TRUE(form->GetBool("aiming"));
    EXPECT_TRUE(form->GetBool("air"));
    EXPECT_FLOAT_EQ(form->GetFloat("aimEulerY"), 7);
    EXPECT_FLOAT_EQ(form->GetFloat("aimDownWeight"), 0.5f);
    EXPECT_FLOAT_EQ(form->GetFloat("strafeLeftWeight"), 1);
    EXPECT_FLOAT_EQ(form->GetFloat("speedY"), -2);
    EXPECT_EQ(form->GetInteger("hittedAbsDir"), 0) << "not copied";
    EXPECT_FALSE(form->GetBool("lowerWalk")) << "not copied";
    EXPECT_FLOAT_EQ(form->GetFloat("strafeSpeed"), 0) << "not copied";
}

TEST_F(AnimatorParameterTest, ClearTransitionSettlesOnTheStateBeingEntered) {
    engine::Application::StepFrame(0.02);
    P::ClearTransition(*animator);  // no transition: nothing happens
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    P::TriggerSkill(*animator);
    engine::Application::StepFrame(0.02);
    engine::Application::StepFrame(0.02);
    ASSERT_TRUE(animator->IsInTransition());
    // Ends the blend at its destination. Going back to "Idle" would also leave no transition, so
    // the state's name is checked as well.
    P::ClearTransition(*animator);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Shoot"));
}

}  // namespace
