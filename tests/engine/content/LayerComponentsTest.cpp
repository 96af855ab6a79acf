#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace content_test {
namespace {

// Animation and render components can be authored, found by their base
// kind and switched off in content before their layers fill them in.
TEST_F(ContentFixture, AnimationAndRenderComponentsAreAuthoredAndFoundByKind) {
    // Content names the types only by text: take their registrations into
    // this binary (the game links its libraries whole for the same reason).
    for (const engine::Type* t : {engine::TypeOf<engine::Animation>(), engine::TypeOf<engine::Animator>(),
                                  engine::TypeOf<engine::SkinnedMeshRenderer>()})
        ASSERT_NE(t, nullptr);
    LoadScene("Layers", R"({"objects": [{"name": "Robot", "components": [
        {"type": "Animation"}, {"type": "Animator", "enabled": false}, {"type": "SkinnedMeshRenderer"}]}]})");
    engine::GameObject* robot = engine::GameObject::Find("Robot");
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(robot->GetComponent<engine::Animation>(), nullptr);
    EXPECT_FALSE(robot->GetComponent<engine::Animator>()->enabled());
    auto* renderer = robot->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer, robot->GetComponent<engine::SkinnedMeshRenderer>());
}

}  // namespace
}  // namespace content_test
