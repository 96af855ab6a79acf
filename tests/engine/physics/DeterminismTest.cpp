// Equal runs give one state hash; a changed input changes it.
#include "PhysicsFixture.h"
#include "engine/core/scene/SceneManager.h"

namespace physicstest {
namespace {

// A heap of boxes and balls falling on a floor and a controller walking
// among them, for 3 s, in the current Application; returns the state hash
// at the end.
uint64_t BuildAndRun(float push) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Body" + std::to_string(i));
        go->transform()->SetPosition({(i % 4) * 0.7f - 1, 1.0f + i * 0.6f, (i / 4) * 0.3f});
        go->AddComponent<engine::Rigidbody>();
        if (i % 2) go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        else go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform()->SetPosition({-5, 1.1f, 0});
    auto* controller = walker->AddComponent<engine::CharacterController>();
    engine::GameObject::Find("Body0")->GetComponent<engine::Rigidbody>()->AddForce({push, 0, 0}, engine::ForceMode::Impulse);
    // One physics step a frame, so a rebuild starts in step; the controller
    // moves after each frame, by that frame's delta.
    for (int i = 0; i < 150; ++i) {
        engine::Application::StepFrame(0.02);
        controller->SimpleMove({1, 0, 0.2f});
    }
    return engine::Physics::StateHash();
}

uint64_t RunArena(float push) {
    engine::Application app;
    return BuildAndRun(push);
}

TEST(PhysicsDeterminism, EqualRunsGiveOneHashAndAChangedInputAnother) {
    const uint64_t a = RunArena(1.0f);
    const uint64_t b = RunArena(1.0f);
    const uint64_t c = RunArena(1.01f);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A stage retried in the same run: every root destroyed and the same arena
// built again steps bit for bit as in a fresh Application, however many
// times, whether the old roots go at once or at the frame's end.
TEST(PhysicsDeterminism, ARebuiltArenaInTheSameApplicationGivesTheFreshHash) {
    const uint64_t fresh = RunArena(1.0f);
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        engine::Application app;
        EXPECT_EQ(BuildAndRun(1.0f), fresh);
        for (int round = 0; round < 2; ++round) {
            for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
                if (immediate) engine::Object::DestroyImmediate(root);
                else engine::Object::Destroy(root);
            }
            engine::Application::StepFrame(0.02);
            EXPECT_EQ(BuildAndRun(1.0f), fresh) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace physicstest
