// Chest placement: the spawner's chest step when every one of its four
// tries lands on a chest already there (the worst case: four overlap
// queries, no chest placed), against four bare CheckSphere calls at equal
// spots with the same radius and layer filter.
//
// "ChestPlacement/4/engine" and "ChestPlacement/4/raw" each time their own
// side; the engine side also runs both in one loop as interleaved pairs and
// reports the median of the pair ratios beside its target.
//
// Target: ChestPlacement/4/engine <= 1.3x ChestPlacement/4/raw.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PairedTiming.h"
#include "campaign/spawn/EnemySpawnEvent.h"
#include "campaign/spawn/EnemySpawnPoint.h"
#include "campaign/spawn/EnemySpawner.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr double kTarget = 1.3;
constexpr int kTries = 4;

bool ShortMode() {
    const char* s = std::getenv("BD_BENCH_SHORT");
    return s && std::string(s) == "1";
}

// The spawner's chest step, reached as the spawner itself calls it.
struct SpawnerAccess : EnemySpawner {
    using EnemySpawner::spawnChest;
};

// A spawn point whose whole square lies under a chest already placed, and a
// spawner with a chest template of a unit box.
struct Arena {
    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    EnemySpawner* spawner = nullptr;
    EnemySpawnPoint* point = nullptr;
    EnemySpawnEvent event;
    float radius = 0;
    int32_t mask = 0;
    std::array<engine::Vector3, kTries> spots{};  // the raw side's query centres

    Arena() {
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        const int chests = engine::LayerMask::NameToLayer("Chests");
        mask = 1 << chests;
        engine::GameObject* placed = engine::GameObject::Create("PlacedChest");
        placed->SetLayer(chests);
        placed->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 6});
        engine::GameObject* tmpl = engine::GameObject::Create("ChestTemplate");
        tmpl->SetActive(false);
        tmpl->SetLayer(chests);
        auto* box = tmpl->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        radius = box->size().magnitude() * 0.71f;
        engine::GameObject* root = engine::GameObject::Create("EnemySpawnRoot");
        root->SetActive(false);  // its programme never runs: only the chest step is timed
        spawner = root->AddComponent<EnemySpawner>();
        spawner->chestTemplate = tmpl;
        engine::GameObject* p = engine::GameObject::Create("Point");
        p->transform()->SetLocalScale({4, 1, 4});
        point = p->AddComponent<EnemySpawnPoint>();
        event.spawnChest = true;
        for (engine::Vector3& s : spots) s = point->RandomPos();
        engine::Application::StepFrame(0.02);  // the colliders enter the physics world
    }

    void Engine() const {
        (spawner->*(&SpawnerAccess::spawnChest))(event, point);
    }
    bool Raw() const {
        bool any = false;
        for (const engine::Vector3& s : spots) any |= !engine::Physics::CheckSphere(s, radius, mask);
        return any;
    }
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

constexpr int kCallsPerSample = 200;  // calls per timed side of one pair

void BM_ChestPlacement_Engine(benchmark::State& state) {
    Arena& a = TheArena();
    for (auto _ : state) a.Engine();
    const bench::PairedFigures f = bench::TimePairs(
        ShortMode() ? 50 : 1000,
        [&] {
            for (int i = 0; i < kCallsPerSample; ++i) a.Engine();
        },
        [&] {
            for (int i = 0; i < kCallsPerSample; ++i) benchmark::DoNotOptimize(a.Raw());
        });
    state.counters["vs_raw_median"] = f.medianRatio;
    state.counters["vs_raw_target"] = kTarget;
    state.counters["placed"] = static_cast<double>(a.Raw());  // 0: every try overlapped
}

void BM_ChestPlacement_Raw(benchmark::State& state) {
    Arena& a = TheArena();
    for (auto _ : state) benchmark::DoNotOptimize(a.Raw());
}

}  // namespace

BENCHMARK(BM_ChestPlacement_Engine)->Name("ChestPlacement/4/engine");
BENCHMARK(BM_ChestPlacement_Raw)->Name("ChestPlacement/4/raw");
