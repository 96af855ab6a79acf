// Clips that move transforms: position, Euler and quaternion rotation and
// scale curves on a child path, through Animation and Animator alike; a
// camera shake played on a rig's pivot, a menu camera rig driven by a
// bool, and transform curves read from a document.

#include "engine/content/ContentError.h"
#include "engine/core/object/Transform.h"
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

using Strings = std::vector<std::string>;

// The path is relative to the animated object: "Pivot" names a child and an empty path the object
// itself.
AnimationCurveBinding On(const std::string& path, const std::string& field, AnimationCurve curve) {
    return AnimationCurveBinding{path, "Transform", field, std::move(curve)};
}

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// The angle between two rotations, degrees.
float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// Both `pivot` and `listener` refer to the last rig made, so a second MakeRig call redirects every
// later check to the new one.
class AnimTransformTest : public AnimTest {
protected:
    // "Rig" with a listener and an Animation, its child "Pivot" the target.
    Animation* MakeRig(const std::vector<AnimationClip*>& clips) {
        Animation* a = MakeAnimation(clips);
        // The child is created after the Animation is already active, so the path "Pivot" has to
        // be found later than activation.
        pivot = GameObject::Create("Pivot", a->gameObject()->transform())->transform();
        return a;
    }
    Transform* pivot = nullptr;
};

TEST_F(AnimTransformTest, EachTransformCurveDrivesItsPartOfThePathsLocalTransform) {
    struct Case {
        const char* what;
        std::vector<AnimationCurveBinding> curves;
        Vector3 position, scale;
        Quaternion rotation;  // half-way through the clip
    };
    // Linear takes start time, start value, end time, end value, and Constant takes start, end,
    // value. At 0.5 s the position curves give x = 1, y = -1 and z = 2. The quaternion components
    // are then y = 0.354 and w = 0.854, of length 0.924, which normalise to 0.383 and 0.924, a
    // 45-degree yaw. Parts without a curve are expected at their defaults.
    const Case cases[] = {
        {"position",
         {On("Pivot", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 2)),
          On("Pivot", "localPosition.y", AnimationCurve::Constant(0, 1, -1)),
          On("Pivot", "localPosition.z", AnimationCurve::Linear(0, 4, 1, 0))},
         {1, -1, 2}, Vector3::one, Quaternion::identity},
        {"scale", {On("Pivot", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3))}, Vector3::zero, {1, 2, 1},
         Quaternion::identity},
        {"Euler rotation",
         {On("Pivot", "localEulerAngles.x", AnimationCurve::Constant(0, 1, 20)),
          On("Pivot", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 180)),
          On("Pivot", "localEulerAngles.z", AnimationCurve::Constant(0, 1, 0))},
         Vector3::zero, Vector3::one, Quaternion::Euler(20, 90, 0)},
        {"quaternion rotation",  // about Y from 0 to 90 degrees, component by component
         {On("Pivot", "localRotation.x", AnimationCurve::Constant(0, 1, 0)),
          On("Pivot", "localRotation.y", AnimationCurve::Linear(0, 0, 1, std::sin(Mathf::PI / 4))),
          On("Pivot", "localRotation.z", AnimationCurve::Constant(0, 1, 0)),
          On("Pivot", "localRotation.w", AnimationCurve::Linear(0, 1, 1, std::cos(Mathf::PI / 4)))},
         Vector3::zero, Vector3::one, Quaternion::Euler(0, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass reuses the name "Move"; Play looks it up among the clips of its own Animation,
        // which holds just this one.
        AnimationClip* clip = MakeClip("Move", 1, WrapMode::ClampForever);
        clip->m_Curves = c.curves;
        Animation* a = MakeRig({clip});
        a->Play("Move");
        Step(0.5);
        ExpectNear(pivot->localPosition(), c.position, "position");
        ExpectNear(pivot->localScale(), c.scale, "scale");
        EXPECT_LT(AngleBetween(pivot->localRotation(), c.rotation), 0.5f);
        ExpectNear(a->transform()->localPosition(), Vector3::zero, "the rig itself stays");
        // A curve that holds its value stamps nothing.
        Step(1);
        // The clip is now at 1.5 s, past its 1 s end, so the end values have been written before
        // the stamp is read. The next step computes the same values and must leave the stamp as it
        // is.
        const uint64_t stamp = pivot->changeStamp();
        Step(0.1);
        EXPECT_EQ(pivot->changeStamp(), stamp);
        // Removes this rig before the next case, so that one rig is animated at a time.
        Object::DestroyImmediate(a->gameObject());
    }
}

// The battle camera's shake: a looping clip on the rig's pivot, with an
// event, cross-faded out to a rest clip; the rig's own place is untouched.
TEST_F(AnimTransformTest, AShakePlayedOnTheRigsPivotFiresItsEventsAndFadesBackToRest) {
    // The curves rise by 2 units and 50 degrees a second over a 0.2 s loop, so 0.05 s gives x =
    // 0.1 and z = 2.5 degrees.
    AnimationClip* shake = MakeClip("Shake", 0.2f, WrapMode::Loop, {Event(0.1f, "Hit")});
    shake->m_Curves = {On("Pivot", "localPosition.x", AnimationCurve::Linear(0, 0, 0.2f, 0.4f)),
                       On("Pivot", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.2f, 10))};
    AnimationClip* rest = MakeClip("Rest", 1, WrapMode::ClampForever);
    // Rest binds the same two fields as the shake, so the fade has a value of 0 to blend each of
    // them towards.
    rest->m_Curves = {On("Pivot", "localPosition.x", AnimationCurve::Constant(0, 1, 0)),
                      On("Pivot", "localEulerAngles.z", AnimationCurve::Constant(0, 1, 0))};
    Animation* rig = MakeRig({shake, rest});
    // A place away from the origin makes a curve written to the rig instead of the pivot show up
    // in the last check.
    rig->transform()->SetLocalPosition({5, 6, 7});
    rig->Play("Shake");
    Step(0.05);
    EXPECT_NEAR(pivot->localPosition().x, 0.1f, 1e-4f);
    EXPECT_NEAR(pivot->localEulerAngles().z, 2.5f, 1e-2f);
    Step(0.1);  // 0.15 s: Hit passed once
    // The event lies at 0.1 s but carries the time of the step that passed it, 0.15.
    EXPECT_EQ(Calls(), (Strings{"Hit()@0.15"}));
    EXPECT_NEAR(pivot->localPosition().x, 0.3f, 1e-4f);
    Step(0.1);  // 0.25 s: round again
    // 0.25 s is 0.05 s into the second loop, where x is 0.1 again.
    EXPECT_NEAR(pivot->localPosition().x, 0.1f, 1e-4f);
    rig->CrossFade("Rest", 0.2f);
    Step(0.1);  // shake at 0.35 s (0.15 local, 0.3) weighted 0.5 against rest at 0
    EXPECT_NEAR(pivot->localPosition().x, 0.15f, 1e-4f);
    // Half of the 0.2 s fade was left, so this step completes it and the shake stops.
    Step(0.2);
    EXPECT_FALSE(rig->IsPlaying("Shake"));
    ExpectNear(pivot->localPosition(), Vector3::zero, "at rest");
    EXPECT_LT(AngleBetween(pivot->localRotation(), Quaternion::identity), 0.01f);
    ExpectNear(rig->transform()->localPosition(), {5, 6, 7}, "the rig stays where game code put it");
}

// The menu camera rig: an Animator whose bool "Side" swings the rig from
// the front pose to the side pose over half a second, and back.
TEST_F(AnimTransformTest, AMenuCameraRigDrivenByABoolBlendsBetweenItsPoses) {
    // Both clips hold constant values, so the pose depends on the blend weights alone and not on
    // how far either clip has played.
    AnimationClip* front = MakeClip("Front", 1, WrapMode::Loop);
    front->m_Curves = {On("", "localPosition.z", AnimationCurve::Constant(0, 1, -10)),
                       On("", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 0))};
    AnimationClip* side = MakeClip("Side", 1, WrapMode::Loop);
    side->m_Curves = {On("", "localPosition.z", AnimationCurve::Constant(0, 1, 0)),
                      On("", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 90))};
    AnimatorController graph;
    graph.m_Parameters = {AnimatorParameter{"Side", AnimatorControllerParameterType::Bool, 0, 0, false}};
    AnimatorState f{"Front", front, 1, "", {}};
    // The condition If holds while the bool is true and IfNot while it is false, so one parameter
    // drives both directions. The final 0.5 is the blend's length in seconds.
    f.transitions = {AnimatorTransition{"Side", {AnimatorCondition{"Side", AnimatorConditionMode::If, 0}}, false, 0, 0.5f}};
    AnimatorState s{"Side", side, 1, "", {}};
    s.transitions = {AnimatorTransition{"Front", {AnimatorCondition{"Side", AnimatorConditionMode::IfNot, 0}}, false, 0, 0.5f}};
    // No start state is named here; the animator begins in Front, the first in the list, as the
    // check after the first step shows.
    graph.m_States = {f, s};
    // Done once the states and parameters are in place and before the animator gets the graph; a
    // failure ends the test here.
    ASSERT_TRUE(graph.Settle());
    GameObject* rig = GameObject::Create("MenuCameraRig");
    auto* animator = rig->AddComponent<Animator>();
    animator->SetController(&graph);
    Step(0.1);
    EXPECT_NEAR(rig->transform()->localPosition().z, -10, 1e-4f);
    animator->SetBool("Side", true);
    Step(0.1);  // the transition starts
    Step(0.25);  // half-way
    EXPECT_TRUE(animator->IsInTransition());
    // The step that starts the transition does not count towards the blend. 0.25 s of 0.5 s gives
    // weight 0.5, so z = -5 and yaw 45; had the earlier 0.1 s counted, the weight would be 0.7 and
    // z = -3.
    EXPECT_NEAR(rig->transform()->localPosition().z, -5, 1e-3f);
    EXPECT_NEAR(rig->transform()->localEulerAngles().y, 45, 0.05f);
    // Another 0.75 s where 0.25 s is left, so the transition has ended and Side is the current
    // state.
    Steps(3, 0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Side"));
    EXPECT_NEAR(rig->transform()->localPosition().z, 0, 1e-4f);
    EXPECT_LT(AngleBetween(rig->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    animator->SetBool("Side", false);
    // The first of these steps starts the way back, and the other three give 0.75 s for a 0.5 s
    // blend.
    Steps(4, 0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Front"));
    EXPECT_NEAR(rig->transform()->localPosition().z, -10, 1e-4f);
    EXPECT_LT(AngleBetween(rig->transform()->localRotation(), Quaternion::identity), 0.01f);
}

// Rotations blend as rotations: half-way from a yaw of 350 degrees to one
// of 10 passes 0 (not 180), and an Euler clip blends with a quaternion one.
TEST_F(AnimTransformTest, ClipRotationsBlendAlongTheShorterArc) {
    struct Case {
        const char* what;
        std::vector<AnimationCurveBinding> from, to;
        Quaternion halfway;
    };
    const float half = std::sin(Mathf::PI / 4);  // sine and cosine of half a 90-degree turn
    // Averaging the angles 350 and 10 as plain numbers would give 180, the opposite direction. In
    // the second case y and w are both 0.707, a 90-degree yaw, with no curves for x and z;
    // half-way from 0 degrees is 45.
    const Case cases[] = {
        {"Euler across 0",
         {On("Pivot", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 350))},
         {On("Pivot", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 10))}, Quaternion::identity},
        {"Euler against quaternion",
         {On("Pivot", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 0))},
         {On("Pivot", "localRotation.y", AnimationCurve::Constant(0, 1, half)),
          On("Pivot", "localRotation.w", AnimationCurve::Constant(0, 1, half))},
         Quaternion::Euler(0, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationClip* from = MakeClip("From", 1, WrapMode::ClampForever);
        from->m_Curves = c.from;
        AnimationClip* to = MakeClip("To", 1, WrapMode::ClampForever);
        to->m_Curves = c.to;
        Animation* a = MakeRig({from, to});
        a->Play("From");
        Step(0.1);
        // After 0.1 s of a 0.2 s fade both clips weigh 0.5, and as their curves are constant the
        // result is the midpoint of the two rotations.
        a->CrossFade("To", 0.2f);
        Step(0.1);
        EXPECT_LT(AngleBetween(pivot->localRotation(), c.halfway), 0.05f);
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimTransformTest, TransformCurvesReadFromADocumentAndBadOnesNameThePointer) {
    // The keys lead from value 0 at time 0 to value 2 at time 1, and the curve passes 1 at its
    // middle, which the check at 0.5 s relies on.
    const std::string text = R"({"assets": [{"type": "AnimationClip", "name": "Shake", "fields": {"m_Length": 1,
        "m_Curves": [{"path": "Pivot", "type": "Transform", "field": "localPosition.y",
                      "curve": {"keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}}]}}]})";
    auto assets = AssetStore::BuildDocument(text, "Cameras/Shake.json", "Cameras/Shake");
    ASSERT_EQ(assets.size(), 1u);
    auto* clip = dynamic_cast<AnimationClip*>(assets[0].get());
    ASSERT_NE(clip, nullptr);
    // A plain pointer is kept because the next statement moves ownership to the store and leaves
    // assets[0] empty.
    AnimationClip* owned = clip;
    AssetStore::Adopt(std::move(assets[0]));
    Animation* a = MakeRig({owned});
    a->Play("Shake");
    Step(0.5);
    EXPECT_NEAR(pivot->localPosition().y, 1, 1e-4f);

    // Each name fails in its own way: a component the vector or quaternion lacks, a whole field
    // without a component, or a field name that is not accepted.
    for (const char* field : {"localPosition.w", "localPosition", "localEulerAngles.w", "localRotation.q", "position.x",
                              "m_LocalScale.x"}) {
        SCOPED_TRACE(field);
        // The first binding is valid and the second is bad, so the error must point at index 1.
        // This shows that the pointer names the failing element and not just the list, and that a
        // binding without path or curve is accepted.
        const std::string bad = std::string(R"({"assets": [{"type": "AnimationClip", "fields": {"m_Curves": [)") +
                                R"({"type": "Transform", "field": "localScale.x"}, {"type": "Transform", "field": ")" + field +
                                R"("}]}}]})";
        try {
            AssetStore::BuildDocument(bad, "Cameras/Bad.json", "Cameras/Bad");
            // ADD_FAILURE records the failure without leaving the loop, so the remaining names are
            // still tried.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Pointer(), "/assets/0/fields/m_Curves/1") << e.what();
        }
    }
}

}  // namespace
