// Equal runs give one state hash; a changed input changes it; a world
// emptied and built again steps as a fresh one.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/scene/SceneManager.h"

namespace physicstest {
namespace {

// A heap of boxes and balls on a floor and a controller among them, in the
// current Application; each body with a Listener when `listen`. Returns
// the walker.
engine::CharacterController* Build(float push, bool listen) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Body" + std::to_string(i));
        go->transform()->SetPosition({(i % 4) * 0.7f - 1, 1.0f + i * 0.6f, (i / 4) * 0.3f});
        go->AddComponent<engine::Rigidbody>();
        if (i % 2) go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        else go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        if (listen) go->AddComponent<Listener>();
    }
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform()->SetPosition({-5, 1.1f, 0});
    auto* controller = walker->AddComponent<engine::CharacterController>();
    engine::GameObject::Find("Body0")->GetComponent<engine::Rigidbody>()->AddForce({push, 0, 0}, engine::ForceMode::Impulse);
    return controller;
}

// `frames` frames (3 s by default) of the arena Build made, every frame
// marked among the notices heard; returns the state hash at the end.
uint64_t RunBuilt(engine::CharacterController* controller, int frames = 150) {
    // One physics step a frame, so a rebuild starts in step; the controller
    // moves after each frame, by that frame's delta.
    for (int i = 0; i < frames; ++i) {
        Heard().push_back("frame " + std::to_string(i));
        engine::Application::StepFrame(0.02);
        controller->SimpleMove({1, 0, 0.2f});
    }
    return engine::Physics::StateHash();
}

uint64_t BuildAndRun(float push, bool listen = false) { return RunBuilt(Build(push, listen)); }

void DestroyEveryRoot(bool immediate) {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (immediate) engine::Object::DestroyImmediate(root);
        else engine::Object::Destroy(root);
    }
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
            DestroyEveryRoot(immediate);
            engine::Application::StepFrame(0.02);
            EXPECT_EQ(BuildAndRun(1.0f), fresh) << "round " << round;
        }
    }
}

// A world emptied and filled again between two steps (a preview swapping
// one model for another at once), however often and whether or not a
// query saw a filling that left again, steps contact for contact, frame for
// frame, as in a fresh Application.
TEST(PhysicsDeterminism, AWorldEmptiedAndRefilledBetweenTwoStepsStepsContactForContactAsAFreshOne) {
    std::vector<std::string> freshHeard;
    uint64_t freshHash = 0;
    {
        engine::Application app;
        Heard().clear();
        freshHash = BuildAndRun(1.0f, true);
        freshHeard = Heard();
    }
    ASSERT_GT(std::count_if(freshHeard.begin(), freshHeard.end(),
                            [](const std::string& s) { return s.find(":ContactEntered:") != std::string::npos; }),
              12);
    enum class Ray { None, OnTheEmptiedWorld, OnTheFirstFilling };
    struct Case {
        const char* name;
        int fillings;  // arenas built after the first is destroyed, each but the last destroyed again
        Ray ray;       // a query between, seeing nothing or the first filling before it goes
    };
    const Case cases[] = {
        {"emptied, filled", 1, Ray::None},
        {"emptied, filled, emptied, filled", 2, Ray::None},
        {"emptied, filled, queried, emptied, filled", 2, Ray::OnTheFirstFilling},
        {"emptied, queried, filled", 1, Ray::OnTheEmptiedWorld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application app;
        // Another length than the fresh run's: after as many steps as it,
        // Bullet's leftover history happens to order contacts as a fresh
        // world does.
        RunBuilt(Build(1.0f, true), 37);
        engine::CharacterController* walker = nullptr;
        for (int i = 0; i < c.fillings; ++i) {
            DestroyEveryRoot(true);
            if (i == 0 && c.ray == Ray::OnTheEmptiedWorld) EXPECT_FALSE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
            walker = Build(1.0f, true);
            if (i == 0 && c.ray == Ray::OnTheFirstFilling) EXPECT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
        }
        Heard().clear();
        EXPECT_EQ(RunBuilt(walker), freshHash);
        const std::vector<std::string>& heard = Heard();
        const auto [at, freshAt] = std::mismatch(heard.begin(), heard.end(), freshHeard.begin(), freshHeard.end());
        EXPECT_TRUE(at == heard.end() && freshAt == freshHeard.end())
            << "notice " << at - heard.begin() << ": " << (at == heard.end() ? "none" : *at)
            << ", fresh: " << (freshAt == freshHeard.end() ? "none" : *freshAt);
    }
}

}  // namespace
}  // namespace physicstest
