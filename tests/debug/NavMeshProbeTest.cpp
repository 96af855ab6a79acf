// The navigation-mesh probe over a floor with a wall: the nearest-point and
// ray markers each frame, and the selected object's gizmos.

#include <gtest/gtest.h>

#include "debug/NavMeshTest.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/gizmos/GizmoDriver.h"
#include "engine/render/gizmos/GizmoRecorder.h"

using namespace engine;

namespace {

// Builds a small scene of box colliders, bakes a navigation mesh over it and checks what the probe
// marks after a frame. Wall makes one box, and the floor is made with it too. The test then moves
// the probe and the ray's end between frames, reading the markers' active state and position, and
// counts the gizmos drawn for the selected probe.
void Wall(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

TEST(NavMeshProbe, MarksTheNearestPointAndTheWallTheRayMeetsAndDrawsThemWhenSelected) {
    Application app;
    app.AddModule<PhysicsWorld>();
    app.AddModule<NavigationModule>();
    Wall("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Wall("Wall", {0, 1, 0}, {20, 2, 1});  // across the floor at z = 0
    // Built once both boxes are in place, so that the wall's footprint is cut out of the walkable
    // floor.
    ASSERT_TRUE(GameObject::Create("Navigation")->AddComponent<NavMeshSource>()->Build());
    GameObject* probe = GameObject::Create("Probe");
    probe->transform()->SetPosition({0, 0.2f, -5});
    auto* test = probe->AddComponent<NavMeshTest>();
    // The floor's top is at y = 0 and the probe at y = 0.2, well within this range.
    test->scanRange = 1;
    test->nearPoint = GameObject::Create("Near")->transform();
    test->rayHitPoint = GameObject::Create("Hit")->transform();
    test->rayEnd = GameObject::Create("End")->transform();
    test->rayEnd->SetPosition({0, 0, 5});
    Application::StepFrame(0.02);
    EXPECT_TRUE(test->nearPoint->gameObject()->activeSelf());
    EXPECT_NEAR(test->nearPoint->position().z, -5, 0.3f);
    ASSERT_TRUE(test->rayHitPoint->gameObject()->activeSelf()) << "the wall stops the ray";
    // The wall spans z from -0.5 to 0.5, so a hit below 0 lies on the probe's side of it.
    EXPECT_LT(test->rayHitPoint->position().z, 0);
    ASSERT_TRUE(GizmoDriver::DrawGizmos(probe));
    EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Sphere), 1);
    EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Line), 2) << "the hit's normal and the line to it";
    // Along the wall the ray gets through and the nearest point is out of range.
    test->rayEnd->SetPosition({5, 0, -5});
    // The floor ends at z = -10, which is 20 away from here and far beyond the range of 1.
    probe->transform()->SetPosition({0, 0.2f, -30});
    Application::StepFrame(0.02);
    EXPECT_FALSE(test->nearPoint->gameObject()->activeSelf());
    probe->transform()->SetPosition({0, 0.2f, -5});
    Application::StepFrame(0.02);
    EXPECT_FALSE(test->rayHitPoint->gameObject()->activeSelf());
    ASSERT_TRUE(GizmoDriver::DrawGizmos(probe));
    // The two lines of the earlier drawing are no longer in the count.
    EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Line), 1) << "the line to the ray's end alone";
}

}  // namespace
