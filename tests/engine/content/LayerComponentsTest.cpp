#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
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

// A model camera authored with its mask and the render texture it draws
// into, read from the resources.
TEST_F(ContentFixture, ACameraNamesItsLayersAndItsTargetTexture) {
    ASSERT_NE(engine::TypeOf<engine::RenderTexture>(), nullptr);
    Write("resources/Textures/UnitModel.json",
          R"({"assets": [{"type": "RenderTexture", "fields": {"m_Width": 512, "m_Height": 256}}]})");
    LoadScene("Viewer", R"({"objects": [{"name": "ModelCamera", "components": [{"type": "Camera", "fields":
        {"depth": 2, "cullingMask": 256, "targetTexture": {"resource": "Textures/UnitModel"}}}]}]})");
    engine::GameObject* go = engine::GameObject::Find("ModelCamera");
    ASSERT_NE(go, nullptr);
    auto* camera = go->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cullingMask, 256);
    ASSERT_NE(camera->targetTexture.Get(), nullptr);
    EXPECT_EQ(camera->targetTexture->width(), 512);
    EXPECT_EQ(camera->pixelRect().width, 512);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(camera->targetTexture->camera(), camera);
}

}  // namespace
}  // namespace content_test
