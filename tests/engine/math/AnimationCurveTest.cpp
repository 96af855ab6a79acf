/*
 * Checks evaluation and editing of keyed curves against values worked out by hand. Evaluation is
 * tested at the keys, between them through the Hermite tangents, and outside them through the two
 * wrap modes. The editing tests follow the index that each call returns, since keys are held in
 * time order and an index can change when a key is added, moved or removed. Expected numbers
 * therefore depend on the edits made earlier in the same test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/math/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

// The tangents are uneven on purpose: at a key's own time they must have no influence on the
// result.
TEST(AnimationCurve, KeysGiveTheirValuesExactly) {
    const AnimationCurve curve{Keyframe(0, 3, 0, 5), Keyframe(1, -2, 7, -1), Keyframe(4, 8, 2, 2)};
    for (const Keyframe& key : curve.keys()) {
        EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value) << key.time;
    }
}

TEST(AnimationCurve, HermiteBetweenKeysUsesOutAndInTangents) {
    // Segment from (0, 0) leaving with slope 2 to (2, 1) arriving with slope -1.
    // With s = t / 2, m0 = 2 * 2 and m1 = -1 * 2:
    //   t = 1   (s = 0.5):  0.125 * 4 + 0.5 * 1 + (-0.125) * (-2)          = 1.25
    //   t = 0.5 (s = 0.25): 0.140625 * 4 + 0.15625 * 1 + (-0.046875) * (-2) = 0.8125
    const AnimationCurve curve{Keyframe(0, 0, 9, 2), Keyframe(2, 1, -1, 9)};
    struct Case {
        float time, value;
    };
    const Case cases[] = {{1.0f, 1.25f}, {0.5f, 0.8125f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;

    // The slope of the curve at each end of the segment is that key's tangent.
    const float h = 1e-3f;
    // The segment works out to 2t - 0.75t^2, so a one-sided difference over h misses the true
    // slope by 0.75h, about 0.00075, well within the tolerance of 0.01.
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 2.0f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(2 - h)) / h, -1.0f, 1e-2f);

    // Flat tangents give the smooth step 3s^2 - 2s^3.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // With s = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);

    // Tangents equal to the slope reproduce a straight line.
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 30);
    for (float t = 1; t <= 5; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 10 + (t - 1) * 5, 1e-4f) << t;
}

TEST(AnimationCurve, InfiniteTangentHoldsTheEarlierValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // A Hermite sum with an infinite tangent would give infinity or NaN, so such a segment has to
    // be a step. The held value lasts up to, but not including, the time of the later key.
    const AnimationCurve outStep{Keyframe(0, 1, 0, inf), Keyframe(1, 5)};
    EXPECT_EQ(outStep.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(outStep.Evaluate(1.0f), 5.0f);
    // An infinite tangent on either end of the segment is enough; here it is the arriving one.
    const AnimationCurve inStep{Keyframe(0, 1), Keyframe(1, 5, inf, 0)};
    EXPECT_EQ(inStep.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeyRange) {
    // A straight line from (1, 10) to (3, 30): the value is 10 x the wrapped time.
    struct Case {
        WrapMode pre, post;
        float time, value;
    };
    // The range is 2 long and starts at 1. Loop at 8.5: 7.5 past the start leaves 1.5 after whole
    // turns, so time 2.5 and value 25. PingPong at 4.5: 3.5 past the start runs back to 4 - 3.5 =
    // 0.5, so time 1.5 and value 15. Only the mode on the side where the time falls counts: Loop
    // before and Clamp after gives 30 at time 5.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 10.0f},
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 30.0f},
        {WrapMode::Once, WrapMode::ClampForever, 5.0f, 30.0f},
        {WrapMode::Default, WrapMode::Default, -7.0f, 10.0f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 15.0f},
        {WrapMode::Clamp, WrapMode::Loop, 4.0f, 20.0f},
        {WrapMode::Clamp, WrapMode::Loop, 8.5f, 25.0f},
        {WrapMode::Loop, WrapMode::Clamp, 0.0f, 20.0f},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 25.0f},
        {WrapMode::Loop, WrapMode::Clamp, 5.0f, 30.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 4.0f, 20.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 4.5f, 15.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 5.0f, 10.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 6.0f, 20.0f},
        {WrapMode::PingPong, WrapMode::Clamp, 0.0f, 20.0f},
        {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 15.0f},
        {WrapMode::PingPong, WrapMode::Clamp, -1.0f, 30.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 30);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f)
            << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " t " << c.time;
    }
}

TEST(AnimationCurve, DegenerateCurves) {
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve single{Keyframe(2, 7)};
    // With one key the range has no length, so there is nothing to wrap by; the key's value has to
    // come back on both sides whatever the modes are.
    single.postWrapMode = WrapMode::Loop;
    single.preWrapMode = WrapMode::PingPong;
    EXPECT_EQ(single.Evaluate(-5), 7.0f);
    EXPECT_EQ(single.Evaluate(50), 7.0f);
    AnimationCurve looping = AnimationCurve::Linear(0, 0, 1, 1);
    looping.postWrapMode = WrapMode::Loop;
    // NaN fails every ordered comparison and would spread through the wrapping arithmetic; the
    // result must still be an ordinary number.
    EXPECT_EQ(looping.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Both ends fall on time 1, and keys are unique in time, so one key remains.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
    EXPECT_EQ(AnimationCurve::Constant(0, 4, 6).Evaluate(2.5f), 6.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)};
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[1].value, 20.0f);  // of two keys at one time the first given stays

    // AddKey returns the index the key lands on, or -1 when its time is taken, in which case the
    // existing key keeps its value.
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 55)), -1);
    EXPECT_EQ(curve[1].value, 10.0f);
    EXPECT_EQ(curve.AddKey(Keyframe(-1, 5)), 0);
    EXPECT_EQ(curve.length(), 4);

    // Moving a key re-sorts it; moving onto another key's time changes nothing.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 3);
    // The keys now stand at times 0, 1, 2 and 3, so the next move, to time 1, collides with index
    // 1. It returns the old index and leaves both keys as they were.
    EXPECT_EQ(curve[3].value, 30.0f);
    EXPECT_EQ(curve.MoveKey(3, Keyframe(1, 77)), 3);
    EXPECT_EQ(curve[1].value, 10.0f);
    EXPECT_EQ(curve[3].time, 3.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 1.0f);
    // Three keys are left, so 3 is one past the last valid index.
    EXPECT_THROW(curve.RemoveKey(3), std::out_of_range);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), std::out_of_range);
    EXPECT_THROW(curve[5], std::out_of_range);

    // SetKeys replaces the whole list and sorts it, as the constructor does.
    curve.SetKeys({Keyframe(5, 1), Keyframe(4, 2)});
    EXPECT_EQ(curve[0].time, 4.0f);
}

TEST(AnimationCurve, AddKeyByValueGetsASmoothTangent) {
    AnimationCurve curve{Keyframe(0, 0), Keyframe(2, 4)};
    const int index = curve.AddKey(1, 1);
    ASSERT_EQ(index, 1);
    // The slopes to the neighbours are 1 on the left and 3 on the right; their mean is 2.
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    EXPECT_EQ(curve.AddKey(1, 3), -1);
    EXPECT_FLOAT_EQ(curve[1].value, 1.0f);
    const int last = curve.AddKey(4, 0);
    EXPECT_FLOAT_EQ(curve[last].inTangent, -2.0f);  // slope to its only neighbour
    AnimationCurve empty;
    // With no neighbour there is no slope to take, so the tangent is flat.
    EXPECT_EQ(empty.AddKey(3, 3), 0);
    EXPECT_EQ(empty[0].outTangent, 0.0f);
}

}  // namespace
