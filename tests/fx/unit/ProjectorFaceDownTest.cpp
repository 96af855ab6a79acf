// The campaign's face-down projector: the same correction as the arena's,
// made in the physics step.

#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "fx/unit/ProjectorFaceDown.h"

namespace {

// Checks that ProjectorFaceDown replaces the position and rotation inherited from the parent in
// one physics step. The local offset of 1 is scaled by 2 and turned by the 90 degree heading, from
// +Z to +X, giving (2, 0, 0).
TEST(ProjectorFaceDownTest, ThePhysicsStepKeepsTheOffsetTurningWithTheHeadingOnly) {
    engine::Application app;
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    engine::GameObject* proj = engine::GameObject::Create("Ring", unit->transform());
    proj->transform()->SetLocalPosition({0, 0, 1});
    proj->AddComponent<ProjectorFaceDown>();
    unit->transform()->SetLocalScale({2, 1, 2});
    // Pitch and roll are set so that an uncorrected child would be lifted out of the plane and
    // tilted.
    unit->transform()->SetEulerAngles({30, 90, 45});  // leaning and rolling as well
    engine::Application::StepFrame(0.02);
    const engine::Vector3 p = proj->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-4f) << "2 ahead along the heading";
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_NEAR(proj->transform()->eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(proj->transform()->eulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(proj->transform()->eulerAngles().z, 0, 1e-3f);
}

}  // namespace
