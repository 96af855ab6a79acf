// Physics cost against raw Bullet in the same run: the queries, one step of
// an arena with 33 controllers, 20 bodies and 10 zones, and a controller's
// Move. Each case has an engine and a raw form over equal worlds with an
// equal layer filter. The queries run both forms in one loop as interleaved
// pairs ("<case>/paired", the median of the pairs' ratios); the step and
// Move run each form on its own ("<case>/engine", "<case>/raw"). The summary
// printed after the run gives each ratio beside its target.
//
// Targets: Raycast, RaycastAll, SphereCast, OverlapSphere <= 1.3x raw; the
// step <= 1.5x raw stepSimulation; Move among 33 controllers <= 4 us.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kUnitLayer = 8;
constexpr int kSceneryLayer = 12;
constexpr int32_t kMask = (1 << kUnitLayer) | (1 << kSceneryLayer);

// The arena, described once and built into both worlds.
struct Piece {
    enum Kind { Static, Zone, Body, Controller } kind;
    btVector3 at;
    btVector3 half;  // box half extents; x = radius for spheres and controllers
    bool sphere = false;
    int layer = kSceneryLayer;
};

std::vector<Piece> Arena() {
    std::vector<Piece> p;
    p.push_back({Piece::Static, {0, -0.5f, 0}, {30, 0.5f, 30}});
    for (int s = -1; s <= 1; s += 2) {
        p.push_back({Piece::Static, {30.0f * s, 1.5f, 0}, {0.5f, 1.5f, 30}});
        p.push_back({Piece::Static, {0, 1.5f, 30.0f * s}, {30, 1.5f, 0.5f}});
    }
    for (int i = 0; i < 17; ++i)
        p.push_back({Piece::Static, {-24.0f + 3.0f * i, 1, (i % 2 ? 6.0f : -6.0f)}, {1, 1, 1}});
    for (int i = 0; i < 20; ++i)
        p.push_back({Piece::Body, {-19.0f + 2.0f * i, 0.5f, 12}, {0.5f, 0.5f, 0.5f}, i % 2 == 0});
    for (int i = 0; i < 10; ++i) p.push_back({Piece::Zone, {-18.0f + 4.0f * i, 1, -12}, {1.5f, 1, 1.5f}});
    for (int i = 0; i < 33; ++i)
        p.push_back({Piece::Controller, {-24.0f + 1.5f * i, 1.08f, (i % 3) * 3.0f - 3}, {0.5f, 1, 0.5f}, false,
                     kUnitLayer});
    return p;
}

// --- the engine world -----------------------------------------------------------

struct EngineArena {
    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    std::vector<engine::CharacterController*> controllers;
    EngineArena() {
        for (const Piece& p : Arena()) {
            engine::GameObject* go = engine::GameObject::Create("Piece");
            go->SetLayer(p.layer);
            go->transform()->SetPosition({p.at.x(), p.at.y(), p.at.z()});
            if (p.kind == Piece::Controller) {
                controllers.push_back(go->AddComponent<engine::CharacterController>());
                continue;
            }
            if (p.kind == Piece::Body) go->AddComponent<engine::Rigidbody>();
            if (p.sphere) {
                go->AddComponent<engine::SphereCollider>()->SetRadius(p.half.x());
            } else {
                auto* b = go->AddComponent<engine::BoxCollider>();
                b->SetSize({p.half.x() * 2, p.half.y() * 2, p.half.z() * 2});
                b->SetIsTrigger(p.kind == Piece::Zone);
            }
        }
        // Let the bodies settle.
        for (int i = 0; i < 100; ++i) engine::Application::StepFrame(0.02);
    }
};

// --- the raw world ----------------------------------------------------------------

struct RawArena {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    RawArena() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (const Piece& p : Arena()) {
            btCollisionShape* shape;
            if (p.kind == Piece::Controller) shape = new btCapsuleShape(0.5f, 1.0f);
            else if (p.sphere) shape = new btSphereShape(p.half.x());
            else shape = new btBoxShape(p.half);
            shapes.emplace_back(shape);
            const btTransform pose(btQuaternion::getIdentity(), p.at);
            if (p.kind == Piece::Body) {
                btVector3 inertia;
                shape->calculateLocalInertia(1, inertia);
                auto* body = new btRigidBody(1, nullptr, shape, inertia);
                body->setWorldTransform(pose);
                // The engine's body defaults: angular drag 0.05 per second at
                // the 0.02 s step, sleep below 0.14 m/s and sqrt(2 × 0.005) rad/s.
                body->setDamping(0, static_cast<btScalar>(1 - std::pow(1 / (1 + 0.05 * 0.02), 1 / 0.02)));
                body->setSleepingThresholds(0.14f, std::sqrt(0.01f));
                body->setUserIndex(p.layer);
                objects.emplace_back(body);
                world.addRigidBody(body);
                continue;
            }
            auto* o = new btCollisionObject;
            o->setCollisionShape(shape);
            o->setWorldTransform(pose);
            o->setUserIndex(p.layer);
            if (p.kind == Piece::Controller) {
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                o->setActivationState(DISABLE_DEACTIVATION);
            } else {
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (p.kind == Piece::Zone ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                o->setActivationState(ISLAND_SLEEPING);
            }
            objects.emplace_back(o);
            world.addCollisionObject(o);
        }
        for (int i = 0; i < 100; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }
    ~RawArena() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// The equal filter of the raw queries: the layer mask by user index, triggers counted.
bool RawAccepts(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (kMask >> o->getUserIndex() & 1) != 0;
}
struct RawRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* p) const override { return RawAccepts(p); }
};
struct RawRayAll : btCollisionWorld::AllHitsRayResultCallback {
    using AllHitsRayResultCallback::AllHitsRayResultCallback;
    bool needsCollision(btBroadphaseProxy* p) const override { return RawAccepts(p); }
};
struct RawSweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* p) const override { return RawAccepts(p); }
};
struct RawOverlap : btCollisionWorld::ContactResultCallback {
    int count = 0;
    bool needsCollision(btBroadphaseProxy* p) const override { return RawAccepts(p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) ++count;
        return 0;
    }
};

std::map<std::string, double>& Means() {
    static std::map<std::string, double> m;
    return m;
}

// Runs `f` for the case's iterations and records ns per call under `name`.
template <class F>
void Measure(benchmark::State& state, const std::string& name, F&& f) {
    for (auto _ : state) f();
    state.SetItemsProcessed(state.iterations());
    Means()[name] = 0;  // filled from the reporter below
}

// The queries: the engine's and raw Bullet's over equal worlds built side by
// side, timed as interleaved pairs in one loop (each side of a pair a block
// of calls, long enough for the clock). The figure is the median of the
// pairs' ratios; the medians of each side's time per call stand beside it.
struct QueryFigures {
    double engineNs = 0, rawNs = 0, ratio = 0;
};
std::map<std::string, QueryFigures>& PairedQueries() {
    static std::map<std::string, QueryFigures> m;
    return m;
}

bool ShortRun() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && v[0] == '1';
}

template <class E, class R>
void MeasurePair(benchmark::State& state, const std::string& name, E&& engineQuery, R&& rawQuery) {
    constexpr int kCalls = 100;
    auto engineBlock = [&] {
        for (int i = 0; i < kCalls; ++i) engineQuery();
    };
    auto rawBlock = [&] {
        for (int i = 0; i < kCalls; ++i) rawQuery();
    };
    for (auto _ : state) {  // warms both sides
        engineBlock();
        rawBlock();
    }
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 20 : 400, engineBlock, rawBlock);
    const QueryFigures q{f.oursMedian * 1e9 / kCalls, f.peerMedian * 1e9 / kCalls, f.medianRatio};
    PairedQueries()[name] = q;
    state.counters["engine_ns"] = q.engineNs;
    state.counters["raw_ns"] = q.rawNs;
    state.counters["ratio_median"] = q.ratio;
    state.counters["ratio_target_max"] = 1.3;
}

// 40 m rays along the arena at unit height, spread so they meet different things.
const btVector3 kFrom(-20, 1, -3), kTo(20, 1, -3);

void RayPair(benchmark::State& s) {
    EngineArena e;
    RawArena a;
    engine::RaycastHit hit;
    MeasurePair(
        s, "Raycast",
        [&] { benchmark::DoNotOptimize(engine::Physics::Raycast({-20, 1, -3}, {1, 0, 0}, hit, 40, kMask)); },
        [&] {
            RawRay cb(kFrom, kTo);
            a.world.rayTest(kFrom, kTo, cb);
            benchmark::DoNotOptimize(cb.hasHit());
        });
}
void RayAllPair(benchmark::State& s) {
    EngineArena e;
    RawArena a;
    const btVector3 from(-20, 1, 6), to(20, 1, 6);
    MeasurePair(
        s, "RaycastAll",
        [&] { benchmark::DoNotOptimize(engine::Physics::RaycastAll({-20, 1, 6}, {1, 0, 0}, 40, kMask).size()); },
        [&] {
            RawRayAll cb(from, to);
            a.world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.m_collisionObjects.size());
        });
}
void SpherePair(benchmark::State& s) {
    EngineArena e;
    RawArena a;
    engine::RaycastHit hit;
    btSphereShape sphere(0.5f);
    const btTransform from(btQuaternion::getIdentity(), btVector3(-20, 1, 6));
    const btTransform to(btQuaternion::getIdentity(), btVector3(20, 1, 6));
    MeasurePair(
        s, "SphereCast",
        [&] { benchmark::DoNotOptimize(engine::Physics::SphereCast({-20, 1, 6}, 0.5f, {1, 0, 0}, hit, 40, kMask)); },
        [&] {
            RawSweep cb(from.getOrigin(), to.getOrigin());
            a.world.convexSweepTest(&sphere, from, to, cb, 0);
            benchmark::DoNotOptimize(cb.hasHit());
        });
}
void OverlapPair(benchmark::State& s) {
    EngineArena e;
    RawArena a;
    btSphereShape sphere(6);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-15, 1, 0)));
    MeasurePair(
        s, "OverlapSphere",
        [&] { benchmark::DoNotOptimize(engine::Physics::OverlapSphere({-15, 1, 0}, 6, kMask).size()); },
        [&] {
            RawOverlap cb;
            a.world.contactTest(&probe, cb);
            benchmark::DoNotOptimize(cb.count);
        });
}
void StepEngine(benchmark::State& s) {
    EngineArena a;
    engine::PhysicsWorld* w = engine::PhysicsWorld::Find();
    Measure(s, "Step/engine", [&] { w->OnPhysicsStep(); });
}
void StepRaw(benchmark::State& s) {
    RawArena a;
    Measure(s, "Step/raw", [&] { a.world.stepSimulation(0.02f, 0, 0.02f); });
}
void MoveEngine(benchmark::State& s) {
    EngineArena a;
    engine::CharacterController* c = a.controllers[16];
    float dir = 1;
    int n = 0;
    Measure(s, "Move/engine", [&] {
        if (++n % 50 == 0) dir = -dir;
        benchmark::DoNotOptimize(c->Move({0.05f * dir, -0.01f, 0.02f * dir}));
    });
}
void MoveRaw(benchmark::State& s) {
    // One raw capsule sweep, the unit a Move is made of (a Move makes three
    // or four), beside the same crowd, from a free spot.
    RawArena a;
    btCapsuleShape capsule(0.5f, 1.0f);
    const btTransform from(btQuaternion::getIdentity(), btVector3(0.75f, 1.08f, 1.5f));
    const btTransform to(btQuaternion::getIdentity(), btVector3(0.8f, 1.07f, 1.52f));
    Measure(s, "Move/raw", [&] {
        RawSweep cb(from.getOrigin(), to.getOrigin());
        a.world.convexSweepTest(&capsule, from, to, cb, 0);
        benchmark::DoNotOptimize(cb.hasHit());
    });
}

// Keeps each run's real time per iteration for the summary.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                Means()[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(RayPair)->Name("Raycast/paired")->Iterations(20);
BENCHMARK(RayAllPair)->Name("RaycastAll/paired")->Iterations(20);
BENCHMARK(SpherePair)->Name("SphereCast/paired")->Iterations(20);
BENCHMARK(OverlapPair)->Name("OverlapSphere/paired")->Iterations(20);
BENCHMARK(StepEngine)->Name("Step/engine");
BENCHMARK(StepRaw)->Name("Step/raw");
BENCHMARK(MoveEngine)->Name("Move/engine");
BENCHMARK(MoveRaw)->Name("Move/raw");

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string shortTime = "--benchmark_min_time=0.01s";
    const char* shortRun = std::getenv("BD_BENCH_SHORT");
    if (shortRun && shortRun[0] == '1') args.push_back(shortTime.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-14s %12s %12s %8s  %s\n", "case", "engine ns", "raw ns", "ratio", "target");
    // The queries: medians of interleaved pairs.
    for (const auto& [name, q] : PairedQueries())
        std::printf("%-14s %12.0f %12.0f %8.2f  %s\n", name.c_str(), q.engineNs, q.rawNs, q.ratio,
                    "<= 1.3x raw (median of pairs)");
    auto& m = Means();
    const std::pair<const char*, const char*> cases[] = {{"Step", "<= 1.5x raw"}, {"Move", "<= 4000 ns"}};
    for (const auto& [name, target] : cases) {
        const double e = m[std::string(name) + "/engine"], r = m[std::string(name) + "/raw"];
        if (e <= 0 || r <= 0) continue;
        std::printf("%-14s %12.0f %12.0f %8.2f  %s\n", name, e, r, e / r, target);
    }
    return 0;
}
