// The fight's hot paths, in the release build; each figure prints beside
// its target:
//   PathwayRoot/findPath    a route across a waypoint graph of 200 points
//                           (a 20 x 10 grid, one metre apart, linked to
//                           their four neighbours) from one corner to the
//                           other, at most 100 expansions (target <= 20 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/pathway/PathwayRoot.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

namespace {

void FindPath200(benchmark::State& state) {
    auto app = std::make_unique<engine::Application>();
    constexpr int kW = 20, kH = 10;
    engine::GameObject* rootObject = engine::GameObject::Create("Pathway");
    rootObject->SetActive(false);
    std::vector<PathwayPoint*> points;
    for (int z = 0; z < kH; ++z) {
        for (int x = 0; x < kW; ++x) {
            auto* go = engine::GameObject::Create("P" + std::to_string(points.size()), rootObject->transform());
            go->transform()->SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            points.push_back(go->AddComponent<PathwayPoint>());
        }
    }
    auto at = [&](int x, int z) { return points[static_cast<size_t>(z * kW + x)]; };
    for (int z = 0; z < kH; ++z) {
        for (int x = 0; x < kW; ++x) {
            if (x > 0) at(x, z)->adjacency.push_back(at(x - 1, z));
            if (x + 1 < kW) at(x, z)->adjacency.push_back(at(x + 1, z));
            if (z > 0) at(x, z)->adjacency.push_back(at(x, z - 1));
            if (z + 1 < kH) at(x, z)->adjacency.push_back(at(x, z + 1));
        }
    }
    auto* root = rootObject->AddComponent<PathwayRoot>();
    rootObject->SetActive(true);
    std::vector<engine::Vector3> route;
    route.reserve(64);
    for (auto _ : state) {
        route.clear();
        const bool found = root->findPath(route, {-0.2f, 0, -0.3f}, {kW - 0.8f, 0, kH - 0.7f});
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_points"] = static_cast<double>(route.size());
    state.SetLabel("target <= 20 us per search");
    app.reset();
}

}  // namespace

BENCHMARK(FindPath200)->Name("PathwayRoot/findPath/200_points")->Unit(benchmark::kMicrosecond);
