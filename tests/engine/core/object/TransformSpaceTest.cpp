/*
 * Checks how transforms convert between local and world space through chains of parents, for
 * points, vectors, directions, angles and matrices. Place() builds an object from local values,
 * the test then sets or reads the world side, and ExpectNear compares the result within a
 * tolerance. Most expectations are written out as numbers in parameter tables; the matrix test
 * instead multiplies the local matrices of each level. The expected values rest on a left-handed
 * system with angles in degrees, where a yaw of +90 turns forward from +z to +x.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using namespace enginetest;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

class TransformSpaceTest : public EngineTest {
protected:
    // An object placed by local values under `parent` (null: a root).
    static Transform* Place(const char* name, Transform* parent, Vector3 position, Vector3 euler, Vector3 scale) {
        // Created under its parent first and given its local values afterwards, so the numbers
        // passed in are what the object holds locally, whatever the parent's pose.
        Transform* t = GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(position);
        t->SetLocalRotation(Quaternion::Euler(euler));
        t->SetLocalScale(scale);
        return t;
    }
};

// Compares each axis separately, and the text names the quantity in a failure. The angle tests
// pass a wider tolerance than the default.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Walks the 16 elements by flat index, so a failure names the element but not its row and column.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " element " << i;
}

// A new case needs a target away from the position and a worldUp that is not parallel to the line
// of sight. Otherwise there is no direction to expect, or up() is at a right angle to worldUp and
// the strict check on its side fails.
struct LookCase {
    const char* name;
    Vector3 parentEuler;  // rotation of the object's parent
    Vector3 position;     // the object's world position
    Vector3 target;
    Vector3 worldUp;
};

class LookAtCases : public TransformSpaceTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtCases, ForwardPointsAtTheTargetWithUpTowardsWorldUp) {
    const LookCase& tc = GetParam();
    Transform* parent = Place("Parent", nullptr, {3, 0, -2}, tc.parentEuler, {1, 1, 1});
    Transform* t = Place("Eye", parent, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // Sets the world position. The local zero given above would leave the eye at its parent's
    // place, (3, 0, -2).
    t->SetPosition(tc.position);
    t->LookAt(tc.target, tc.worldUp);
    ExpectNear(t->forward(), Vector3::Normalize(tc.target - tc.position), "forward");
    // up() lies in the plane of forward and world up, on world up's side.
    EXPECT_NEAR(Vector3::Dot(t->up(), Vector3::Cross(t->forward(), tc.worldUp)), 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(t->up(), tc.worldUp), 0);
    ExpectNear(t->position(), tc.position, "LookAt does not move the object");
}

// In "Behind" the difference is (0, 0, -10), so forward must be (0, 0, -1). In "SidewaysUp" the
// sight line has no x part, so up() has to be +x itself, and the eye lies on its side.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookAtCases,
    ::testing::Values(LookCase{"Ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, Vector3::up},
                      LookCase{"Behind", {0, 0, 0}, {1, 2, 3}, {1, 2, -7}, Vector3::up},
                      LookCase{"UpAndAside", {0, 0, 0}, {0, 0, 0}, {4, 3, -1}, Vector3::up},
                      LookCase{"UnderARotatedParent", {20, 70, -15}, {1, 1, 1}, {-3, 0, 6}, Vector3::up},
                      LookCase{"SidewaysUp", {0, 0, 0}, {0, 0, 0}, {0, 2, 5}, Vector3::right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSpaceTest, LookAtFollowsTheLeftHandedYawConventionAndTakesATransform) {
    Transform* eye = Place("Eye", nullptr, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    Transform* target = Place("Target", nullptr, {5, 0, 0}, {0, 0, 0}, {1, 1, 1});
    eye->LookAt(target);
    // Turning to +x is a yaw of +90 degrees; right() then points along -z.
    ExpectNear(eye->eulerAngles(), {0, 90, 0}, "euler");
    ExpectNear(eye->right(), {0, 0, -1}, "right");

    const Quaternion before = eye->rotation();
    // The difference to the target is zero here, so the rotation must stay the 90 degree yaw from
    // before and not fall back to some default.
    eye->LookAt(Vector3{0, 0, 0});  // the object's own position: no direction
    EXPECT_TRUE(eye->rotation() == before);

    engine::LogCapture log;
    // The cast picks the overload that takes a Transform. A null target must log one error and
    // leave the rotation alone.
    eye->LookAt(static_cast<const Transform*>(nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LookAt"), 1);
    EXPECT_TRUE(eye->rotation() == before);
}

struct VectorCase {
    const char* name;
    Vector3 parentEuler, parentScale;  // the parent's rotation and scale (it sits at (5, -1, 2))
    Vector3 childScale;
    Vector3 vector;
    Vector3 expected;  // TransformVector of the child
};

class TransformVectorCases : public TransformSpaceTest, public ::testing::WithParamInterface<VectorCase> {};

// Parent and child both stand away from the origin, so a position that slipped into the result
// would show. The inverse is checked by feeding the expected vector back, which requires scales
// without a zero.
TEST_P(TransformVectorCases, AppliesRotationAndScaleButNoPosition) {
    const VectorCase& tc = GetParam();
    Transform* parent = Place("Parent", nullptr, {5, -1, 2}, tc.parentEuler, tc.parentScale);
    Transform* child = Place("Child", parent, {1, 1, 1}, {0, 0, 0}, tc.childScale);
    ExpectNear(child->TransformVector(tc.vector), tc.expected, "TransformVector");
    ExpectNear(child->InverseTransformVector(tc.expected), tc.vector, "InverseTransformVector");
    // A direction keeps its length: rotation only.
    EXPECT_NEAR(child->TransformDirection(tc.vector).magnitude(), tc.vector.magnitude(), 1e-4f);
}

// "BothScaled" multiplies level by level: the child's (3, 1, 0.5) turns (1, 2, 2) into (3, 2, 1),
// and the parent's (2, 1, 1) makes it (6, 2, 1). "TurnedAlongY" scales (0, 1, 1) to (0, 3, 1), and
// the yaw then carries +z to +x, giving (1, 3, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformVectorCases,
    ::testing::Values(VectorCase{"ScaledParent", {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {1, 1, 1}, {2, 3, 4}},
                      VectorCase{"BothScaled", {0, 0, 0}, {2, 1, 1}, {3, 1, 0.5f}, {1, 2, 2}, {6, 2, 1}},
                      // Scale first, then the parent's yaw of 90: +x becomes -z.
                      VectorCase{"ScaledThenTurned", {0, 90, 0}, {2, 1, 1}, {1, 1, 1}, {1, 0, 0}, {0, 0, -2}},
                      VectorCase{"TurnedAlongY", {0, 90, 0}, {1, 3, 1}, {1, 1, 1}, {0, 1, 1}, {1, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSpaceTest, MatricesComposeEveryLevelAndMatchThePointTransforms) {
    // Non-uniform scales under rotations: the case where a world scale alone
    // cannot describe the mapping.
    const Vector3 gpPos{1, 2, 3}, gpEuler{0, 30, 0}, gpScale{2, 1, 1};
    const Vector3 pPos{0, 1, 0}, pEuler{10, 0, 45}, pScale{1, 3, 1};
    const Vector3 cPos{-2, 0.5f, 4}, cEuler{-35, 120, 5}, cScale{0.5f, 1, 2};
    Transform* gp = Place("GP", nullptr, gpPos, gpEuler, gpScale);
    Transform* p = Place("P", gp, pPos, pEuler, pScale);
    Transform* c = Place("C", p, cPos, cEuler, cScale);

    // The rightmost matrix acts first, so a point passes through the child's values, then the
    // parent's, then the grandparent's. Another order would give a different mapping, since
    // rotations and uneven scales do not commute.
    const Matrix4x4 expected = Matrix4x4::TRS(gpPos, Quaternion::Euler(gpEuler), gpScale) *
                               Matrix4x4::TRS(pPos, Quaternion::Euler(pEuler), pScale) *
                               Matrix4x4::TRS(cPos, Quaternion::Euler(cEuler), cScale);
    ExpectNear(c->localToWorldMatrix(), expected, "localToWorldMatrix");
    ExpectNear(c->localToWorldMatrix() * c->worldToLocalMatrix(), Matrix4x4::identity, "matrix times inverse");

    // The origin shows the translation alone, (1, 0, 0) adds a single axis, and the other two mix
    // all axes with both signs. Each is carried to the world and back by two routes, the point
    // functions and the matrices.
    for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}, Vector3{-4, 1, -1}}) {
        const std::string what = "point " + point.ToString();
        const Vector3 world = c->TransformPoint(point);
        ExpectNear(world, expected.MultiplyPoint(point), what + " TransformPoint");
        ExpectNear(c->InverseTransformPoint(world), point, what + " InverseTransformPoint");
        ExpectNear(c->worldToLocalMatrix().MultiplyPoint(world), point, what + " worldToLocalMatrix");
        // The same three numbers are now read as a vector, so the matrix side leaves out the
        // translation.
        ExpectNear(c->TransformVector(point), expected.MultiplyVector(point), what + " TransformVector");
    }
    // An object's position is where its own origin lands in the world.
    ExpectNear(c->position(), expected.MultiplyPoint(Vector3::zero), "position");

    // Moving to a world position lands there exactly.
    c->SetPosition({7, -3, 2});
    ExpectNear(c->position(), {7, -3, 2}, "SetPosition");
}

struct EulerCase {
    const char* name;
    Vector3 parentEuler;
    Vector3 set;            // world angles given to SetEulerAngles
    Vector3 expectedWorld;  // eulerAngles() afterwards
    Vector3 expectedLocal;  // localEulerAngles() afterwards
};

class EulerAngleCases : public TransformSpaceTest, public ::testing::WithParamInterface<EulerCase> {};

// Writes world angles, reads both sides, then writes the expected local angles and looks for the
// same world angles again, so both setters and both getters have to agree.
TEST_P(EulerAngleCases, ReadBackInDegreesFromZeroTo360) {
    const EulerCase& tc = GetParam();
    Transform* parent = Place("Parent", nullptr, {0, 0, 0}, tc.parentEuler, {1, 1, 1});
    Transform* t = Place("T", parent, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    t->SetEulerAngles(tc.set);
    // The angles are compared as plain numbers, so 359.999 would not count as near 0 although the
    // rotation is almost the same.
    ExpectNear(t->eulerAngles(), tc.expectedWorld, "world", 1e-3f);
    ExpectNear(t->localEulerAngles(), tc.expectedLocal, "local", 1e-3f);
    t->SetLocalEulerAngles(tc.expectedLocal);
    ExpectNear(t->eulerAngles(), tc.expectedWorld, "world after setting the local angles", 1e-3f);
}

// Under a parent yawed by 90, a world yaw of 135 leaves 45 locally, while a world yaw of 30 leaves
// -60, which reads back as 300. A pitch of -90 reads as 270; there yaw and roll turn about the
// same axis, and the expected answer has both at zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAngleCases,
    ::testing::Values(EulerCase{"NegativeWraps", {0, 0, 0}, {-90, 0, 0}, {270, 0, 0}, {270, 0, 0}},
                      EulerCase{"AllAxes", {0, 0, 0}, {30, 45, 60}, {30, 45, 60}, {30, 45, 60}},
                      EulerCase{"UnderAYawedParent", {0, 90, 0}, {0, 135, 0}, {0, 135, 0}, {0, 45, 0}},
                      EulerCase{"LocalBelowParentWraps", {0, 90, 0}, {0, 30, 0}, {0, 30, 0}, {0, 300, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// All expected values are in world space and apply to the start set in the test: position (1, 2,
// 3), forward +x and right -z.
struct MoveCase {
    const char* name;
    const char* operation;  // "translate" or "rotate"
    Space space;
    Vector3 amount;
    Vector3 expectedPosition;  // world position afterwards
    Vector3 expectedForward;
    Vector3 expectedRight;
};

class TranslateRotateCases : public TransformSpaceTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TranslateRotateCases, UseTheObjectsOrTheWorldsAxes) {
    const MoveCase& tc = GetParam();
    // A parent scaled by 2 and an object turned to face +x, scaled by 3:
    // scales must not stretch a translation.
    Transform* parent = Place("Parent", nullptr, {0, 0, 0}, {0, 0, 0}, {2, 2, 2});
    Transform* t = Place("T", parent, {0, 0, 0}, {0, 0, 0}, {3, 3, 3});
    // World setters are used so that the start is the same in spite of the parent's scale of 2.
    t->SetPosition({1, 2, 3});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    // Any operation other than "translate" is run as a rotation, so a misspelt name in the table
    // would not be reported as such.
    if (std::string(tc.operation) == "translate") t->Translate(tc.amount, tc.space);
    else t->Rotate(tc.amount, tc.space);
    ExpectNear(t->position(), tc.expectedPosition, "position");
    ExpectNear(t->forward(), tc.expectedForward, "forward");
    ExpectNear(t->right(), tc.expectedRight, "right");
}

// In "TranslateSelf" the object's forward is +x, so one unit leads from (1, 2, 3) to (2, 2, 3);
// with the scales of 2 and 3 applied it would end at x = 7. In "TranslateSelfDiagonal" right is -z
// and up is +y, which gives (1, 3, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateRotateCases,
    ::testing::Values(
        MoveCase{"TranslateSelf", "translate", Space::Self, {0, 0, 1}, {2, 2, 3}, {1, 0, 0}, {0, 0, -1}},
        MoveCase{"TranslateSelfDiagonal", "translate", Space::Self, {1, 1, 0}, {1, 3, 2}, {1, 0, 0}, {0, 0, -1}},
        MoveCase{"TranslateWorld", "translate", Space::World, {0, 0, 1}, {1, 2, 4}, {1, 0, 0}, {0, 0, -1}},
        // Pitching about the object's own right (-z) tips forward down.
        MoveCase{"RotateSelf", "rotate", Space::Self, {90, 0, 0}, {1, 2, 3}, {0, -1, 0}, {0, 0, -1}},
        // Pitching about the world's x leaves a +x forward alone and turns right up.
        MoveCase{"RotateWorld", "rotate", Space::World, {90, 0, 0}, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSpaceTest, TranslateAndRotateDefaultToTheObjectsOwnAxes) {
    // The yaw of 90 is what tells the two spaces apart. Along its own axes the object moves to (2,
    // 0, 0), along the world's it would reach (0, 0, 2); without the turn both defaults would
    // pass.
    Transform* a = Place("A", nullptr, {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    Transform* b = Place("B", nullptr, {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    a->Translate({0, 0, 2});
    b->Translate({0, 0, 2}, Space::Self);
    ExpectNear(a->position(), b->position(), "Translate");
    // Pitching about its own right tips forward down to -y, whereas pitching about the world's x
    // would leave the forward direction at +x.
    a->Rotate({90, 0, 0});
    b->Rotate({90, 0, 0}, Space::Self);
    ExpectNear(a->forward(), b->forward(), "Rotate");
}

}  // namespace
