// Equal runs give one state hash; a changed input changes it.
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// A heap of boxes and balls falling on a floor and a controller walking
// among them, for 3 s; returns the state hash at the end.
uint64_t RunArena(float push) {
    engine::Application app;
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
    for (int i = 0; i < 180; ++i) {
        controller->SimpleMove({1, 0, 0.2f});
        engine::Application::StepFrame(1.0 / 60);
    }
    return engine::Physics::StateHash();
}

TEST(PhysicsDeterminism, EqualRunsGiveOneHashAndAChangedInputAnother) {
    const uint64_t a = RunArena(1.0f);
    const uint64_t b = RunArena(1.0f);
    const uint64_t c = RunArena(1.01f);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace physicstest
