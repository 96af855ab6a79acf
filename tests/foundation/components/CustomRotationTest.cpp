/*
 * Drives a rotation component through whole application frames and compares the transform it
 * leaves behind. The fixture builds a turret carrying the component and a separate target; a test
 * picks a source, constraint or reference, steps one frame and reads the result. Settings take
 * effect in the frame, so a check made before Frame() would see the old pose. Expected rotations
 * are built independently with Euler or LookRotation.
 */
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "foundation/components/CustomRotation.h"

namespace {

using Zestrun::CustomRotation;
using A = CustomRotation::ArgumentEnum;
using C = CustomRotation::ConstraintEnum;

class CustomRotationTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so m_App already exists when the first
    // objects are created.
    CustomRotationTest() {
        m_Object = engine::GameObject::Create("Turret");
        m_Rot = m_Object->AddComponent<CustomRotation>();
        m_Target = engine::GameObject::Create("Target")->transform();
    }
    engine::Transform* T() const { return m_Object->transform(); }
    static void Frame() { engine::Application::StepFrame(0.02); }
    // Compares by the angle between the two rotations, so rounding in the quaternion components
    // does not fail a test.
    static bool Near(const engine::Quaternion& a, const engine::Quaternion& b) {
        return engine::Quaternion::Angle(a, b) < 0.01f;
    }

    engine::Application m_App;
    engine::GameObject* m_Object = nullptr;
    CustomRotation* m_Rot = nullptr;
    engine::Transform* m_Target = nullptr;
};

TEST_F(CustomRotationTest, SourcesSetTheWorldRotation) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // The parent is turned by 30 degrees so that the Parent and World rows differ: World must give
    // identity in world space, even though the object hangs under a turned parent.
    parent->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    T()->SetParent(parent->transform(), false);
    m_Target->SetRotation(engine::Quaternion::Euler(10, 20, 0));
    m_Target->SetPosition({0, 0, 5});
    T()->SetPosition({0, 0, 0});
    struct Case {
        A source;
        engine::Quaternion expected;
    } cases[] = {
        {A::Parent, engine::Quaternion::Euler(0, 30, 0)},
        {A::World, engine::Quaternion::identity},
        {A::Reference1, engine::Quaternion::Euler(10, 20, 0)},
        {A::TowardsReference1, engine::Quaternion::LookRotation({0, 0, 5}, m_Target->up())},
    };
    // Set once before the loop, since both Reference1 and TowardsReference1 read it. For the
    // latter the object sits at the origin and the target at (0, 0, 5), so the look direction is
    // (0, 0, 5).
    m_Rot->reference1 = m_Target;
    for (const Case& c : cases) {
        m_Rot->sourceArgument = c.source;
        Frame();
        EXPECT_TRUE(Near(T()->rotation(), c.expected)) << static_cast<int>(c.source);
    }
    // A source without its object leaves the rotation alone.
    const engine::Quaternion before = T()->rotation();
    // reference2 was not assigned in this test, so the rotation from the last table row has to
    // survive the frame.
    m_Rot->sourceArgument = A::Reference2;
    Frame();
    EXPECT_TRUE(Near(T()->rotation(), before));
    // This test creates no camera, which makes MainCamera another source without an object.
    m_Rot->sourceArgument = A::MainCamera;
    Frame();
    EXPECT_TRUE(Near(T()->rotation(), before));
}

TEST_F(CustomRotationTest, FollowsTheMainCamera) {
    engine::GameObject* camObject = engine::GameObject::Create("Cam");
    camObject->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), nullptr);  // not tagged yet
    camObject->SetTag(engine::Camera::kMainCameraTag);
    ASSERT_NE(engine::Camera::main(), nullptr);
    camObject->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // The opposite direction runs from the camera to the object: (0, 0, 0) - (0, 0, -10) = (0, 0,
    // 10), so the object faces away from the camera.
    camObject->transform()->SetPosition({0, 0, -10});
    m_Rot->sourceArgument = A::MainCamera;
    Frame();
    EXPECT_TRUE(Near(T()->rotation(), engine::Quaternion::Euler(0, 90, 0)));
    m_Rot->sourceArgument = A::OppositeMainCamera;
    Frame();
    EXPECT_TRUE(Near(T()->rotation(), engine::Quaternion::LookRotation({0, 0, 10}, camObject->transform()->up())));
}

TEST_F(CustomRotationTest, SelfWithALocalConstraintClearsTheOtherAngles) {
    m_Rot->sourceArgument = A::Self;
    // Of the local angles (20, 40, 60) the constraint keeps y = 40 and sets x and z to zero.
    m_Rot->constraintType = C::LocalRotateY;
    T()->SetLocalEulerAngles({20, 40, 60});
    Frame();
    const engine::Vector3 e = T()->localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    m_Rot->sourceArgument = A::Self;
    m_Rot->constraintType = C::None;
    // The angles are written again because the constrained frame has just cleared x and z; without
    // this, x could not show that 20 is left alone.
    T()->SetLocalEulerAngles({20, 40, 60});
    Frame();
    EXPECT_NEAR(T()->localEulerAngles().x, 20, 1e-3);  // Self without constraint: nothing
}

TEST_F(CustomRotationTest, TurningTowardsAReferenceStraightAboveKeepsTheRotation) {
    m_Rot->SetTurnTo(m_Target);
    T()->SetPosition({0, 0, 0});
    T()->SetRotation(engine::Quaternion::Euler(0, 33, 0));
    // The target is straight above, so the direction (0, 8, 0) has no horizontal part to take a
    // heading from, and the 33 degrees must stay.
    m_Target->SetPosition({0, 8, 0});
    Frame();
    EXPECT_TRUE(Near(T()->rotation(), engine::Quaternion::Euler(0, 33, 0)));
    // The direction (5, 8, 0) loses its height and becomes (5, 0, 0), a heading of 90 degrees
    // about y, with no pitch or roll.
    m_Target->SetPosition({5, 8, 0});  // now off the vertical: the turn keeps only the heading
    Frame();
    const engine::Vector3 e = T()->eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-2);
    EXPECT_NEAR(e.x, 0, 1e-2);
    EXPECT_NEAR(e.z, 0, 1e-2);
}

TEST_F(CustomRotationTest, SyncToCopiesPositionAndRotation) {
    m_Rot->SetSyncTo(m_Target);
    EXPECT_EQ(m_Rot->syncPosition(), m_Target);
    m_Target->SetPosition({1, 2, 3});
    m_Target->SetRotation(engine::Quaternion::Euler(5, 6, 7));
    Frame();
    EXPECT_TRUE(T()->position() == engine::Vector3(1, 2, 3));
    EXPECT_TRUE(Near(T()->rotation(), engine::Quaternion::Euler(5, 6, 7)));
    // Passing null switches the position copy off: the flag drops and the getter returns null,
    // rather than an enabled copy with no target.
    m_Rot->SetSyncPosition(nullptr);
    EXPECT_FALSE(m_Rot->positionAtReference2);
    EXPECT_EQ(m_Rot->syncPosition(), nullptr);
    m_Rot->Reset();
    EXPECT_EQ(m_Rot->sourceArgument, A::Parent);
    EXPECT_EQ(m_Rot->reference2.Get(), nullptr);
}

}  // namespace
