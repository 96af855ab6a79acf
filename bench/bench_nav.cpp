// Navigation: NavMesh::FindPath against raw Detour on the same mesh (two
// nearest-polygon searches, findPath, findStraightPath), and the build of
// a 100 m arena with 17 obstacles, with the targets beside the figures;
// and FindNearestPoint with a radius of 1e5 against one of 2,000 on the
// same arena, interleaved pairs, whose median ratio has a target of 2.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationModule.h"
#include "bench/PairedTiming.h"

namespace {

constexpr double kTargetRatio = 1.2;      // engine FindPath over raw Detour
constexpr double kTargetBuildMs = 100.0;  // one arena build

// A 100 m floor with 17 boxes and pillars in rows, leaving lanes between.
class ArenaShapes : public engine::INavGeometrySource {
public:
    void Collect(engine::Scene, int32_t, std::vector<engine::NavShape>& out) override {
        engine::NavShape floor;
        floor.position = {0, -0.5f, 0};
        floor.size = {100, 1, 100};
        out.push_back(floor);
        for (int i = 0; i < 17; ++i) {
            engine::NavShape s;
            const float x = -40.0f + 10.0f * static_cast<float>(i % 9);
            const float z = i < 9 ? -15.0f : 15.0f;
            s.position = {x, 1, z};
            if (i % 3 == 2) {
                s.kind = engine::NavShapeKind::Capsule;
                s.radius = 1.5f;
                s.height = 4;
            } else {
                s.size = {4, 2, 12};
            }
            out.push_back(s);
        }
    }
};

struct World {
    World() : nav(app.AddModule<engine::NavigationModule>()) {
        nav.SetGeometrySource(std::make_unique<ArenaShapes>());
        source = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSource>();
    }
    engine::Application app;
    engine::NavigationModule& nav;
    engine::NavMeshSource* source;
};

const engine::Vector3 kFrom(-45, 0, -40), kTo(45, 0, 40);  // corner to corner, through the rows

void BM_FindPath_engine(benchmark::State& state) {
    World w;
    w.source->Build();
    engine::NavMeshPath path;
    for (auto _ : state) {
        engine::NavMesh::FindPath(kFrom, kTo, engine::kNavAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["target_ratio_to_raw"] = kTargetRatio;
}
BENCHMARK(BM_FindPath_engine)->Name("FindPath/engine");

void BM_FindPath_raw(benchmark::State& state) {
    World w;
    w.source->Build();
    dtNavMeshQuery* q = w.nav.MeshesFor(0).front()->query();
    dtQueryFilter filter;
    const float ext[3] = {engine::NavMesh::kSnapHorizontal, engine::NavMesh::kSnapVertical,
                          engine::NavMesh::kSnapHorizontal};
    const float a[3] = {kFrom.x, kFrom.y, kFrom.z}, b[3] = {kTo.x, kTo.y, kTo.z};
    dtPolyRef polys[512];
    float corners[256 * 3];
    int cornerCount = 0;
    for (auto _ : state) {
        dtPolyRef sa = 0, sb = 0;
        float pa[3], pb[3];
        q->findNearestPoly(a, ext, &filter, &sa, pa);
        q->findNearestPoly(b, ext, &filter, &sb, pb);
        int n = 0;
        q->findPath(sa, sb, pa, pb, &filter, polys, &n, 512);
        q->findStraightPath(pa, pb, polys, n, corners, nullptr, nullptr, &cornerCount, 256);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = cornerCount;
}
BENCHMARK(BM_FindPath_raw)->Name("FindPath/raw");

void BM_ArenaBuild(benchmark::State& state) {
    World w;
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(w.source->Build());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["build_ms"] = totalMs / static_cast<double>(state.iterations());
    state.counters["target_build_ms"] = kTargetBuildMs;
}
BENCHMARK(BM_ArenaBuild)->Name("ArenaBuild/engine")->Unit(benchmark::kMillisecond);

// FindNearestPoint from beside the arena with a radius of 1e5 and one of
// 2,000, as interleaved pairs (a batch of calls each side); the median of
// the per-pair ratios is the figure.
void BM_NavNearest_HugeVsWide(benchmark::State& state) {
    World w;
    w.source->Build();
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    const bool brief = shortMode && std::string(shortMode) == "1";
    const size_t pairs = brief ? 11 : 201;
    const int batch = brief ? 4 : 40;
    const engine::Vector3 at(60, 0, 3);  // 10 m east of the floor
    auto search = [&](float radius) {
        for (int i = 0; i < batch; ++i) {
            engine::NavMeshHit hit;
            benchmark::DoNotOptimize(engine::NavMesh::FindNearestPoint(at, radius, engine::kNavAllAreas, hit));
        }
    };
    bench::PairedFigures f;
    for (auto _ : state) f = bench::TimePairs(pairs, [&] { search(1e5f); }, [&] { search(2000.0f); });
    state.counters["ms_1e5"] = f.oursMedian / batch * 1e3;
    state.counters["ms_2000"] = f.peerMedian / batch * 1e3;
    state.counters["ratio_1e5_to_2000_median"] = f.medianRatio;
    state.counters["target_ratio"] = 2.0;
}
BENCHMARK(BM_NavNearest_HugeVsWide)->Name("NavNearest/1e5_vs_2000")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
