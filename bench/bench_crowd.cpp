// The controllers' crowd, in the release build; each figure prints beside
// its target. Engine and peer cases run in one loop, interleaved, and the
// figure is the median of the pair ratios (a burst of load on a shared
// machine skews a few pairs, not the median).
//   ControllerMove/crowd_vs_alone  30 controllers pressed into a ring round
//                 one point, every one moving towards it on every step,
//                 against one controller alone on the same floor making the
//                 same moves: time per move, crowd over alone (target <= 3).
//   CapsuleSweep/closed_vs_bullet  a controller's capsule swept against the
//                 same pairs (upright capsules, spheres, walls, the floor,
//                 crates, turned crates) by the closed forms (the form made
//                 for the pair included) and by Bullet's cast of one object:
//                 closed over Bullet (target <= 0.2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/internal/SweepForms.h"

namespace {

bool ShortRun() {
    const char* s = std::getenv("BD_BENCH_SHORT");
    return s && s[0] == '1';
}

constexpr int kCrowd = 30;

engine::CharacterController* Controller(const engine::Vector3& feet) {
    engine::GameObject* go = engine::GameObject::Create("Unit");
    go->transform()->SetPosition(feet);
    auto* c = go->AddComponent<engine::CharacterController>();
    c->SetCenter({0, 1.08f, 0});
    return c;
}

void Floor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
}

// The move of ring member i at one step: towards the centre, a little down.
engine::Vector3 Towards(const engine::Vector3& at) {
    engine::Vector3 in(-at.x, 0, -at.z);
    const float len = in.magnitude();
    in = len > 1e-4f ? in * (0.06f / len) : engine::Vector3::zero;
    return {in.x, -0.02f, in.z};
}

void CrowdVsAlone(benchmark::State& state) {
    // Two worlds, one after the other in one application each would need two
    // applications alive at once; the crowd and the loner stand far apart on
    // one floor instead, beyond each other's reach.
    auto app = std::make_unique<engine::Application>();
    Floor();
    std::vector<engine::CharacterController*> ring;
    for (int i = 0; i < kCrowd; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / kCrowd;
        ring.push_back(Controller({std::cos(a) * 5.5f - 15, 0, std::sin(a) * 5.5f}));
    }
    engine::CharacterController* alone = Controller({15, 0, 0});
    const engine::Vector3 home = alone->transform()->position();
    auto crowdStep = [&](std::vector<engine::Vector3>& moves) {
        moves.clear();
        for (engine::CharacterController* c : ring) {
            engine::Vector3 at = c->transform()->position();
            at.x += 15;
            moves.push_back(Towards(at));
            c->Move(moves.back());
        }
    };
    std::vector<engine::Vector3> moves;
    // Press them together first.
    for (int i = 0; i < 120; ++i) crowdStep(moves);
    for (auto _ : state) {  // warms both sides
        crowdStep(moves);
        for (const engine::Vector3& m : moves) alone->Move(m);
    }
    // The loner makes the crowd's latest moves; back home before each turn
    // (untimed): the moves' sum is near zero, but drift adds up.
    const bench::PairedFigures f = bench::TimePairs(
        ShortRun() ? 40 : 400, [] {}, [&] { crowdStep(moves); }, [&] { alone->transform()->SetPosition(home); },
        [&] {
            for (const engine::Vector3& m : moves) alone->Move(m);
        });
    float spread = 0;
    for (engine::CharacterController* c : ring) {
        engine::Vector3 at = c->transform()->position();
        spread = std::max(spread, std::sqrt((at.x + 15) * (at.x + 15) + at.z * at.z));
    }
    state.counters["crowd_vs_alone_median"] = f.medianRatio;
    state.counters["crowd_vs_alone_target"] = 3;
    state.counters["crowd_ns_per_move"] = f.oursMedian / kCrowd * 1e9;
    state.counters["alone_ns_per_move"] = f.peerMedian / kCrowd * 1e9;
    state.counters["ring_radius_m"] = spread;
    state.SetLabel("target crowd_vs_alone_median <= 3");
    app.reset();
}

// --- one pair at a time ----------------------------------------------------------

struct Other {
    std::unique_ptr<btCollisionShape> shape;
    btTransform pose;
    btVector3 from, to;
};

std::vector<Other> Pairs() {
    std::vector<Other> out;
    auto add = [&](btCollisionShape* s, const btTransform& pose, const btVector3& from, const btVector3& to) {
        out.push_back({std::unique_ptr<btCollisionShape>(s), pose, from, to});
    };
    auto at = [](btScalar x, btScalar y, btScalar z, btScalar yaw = 0) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(x, y, z));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
        return t;
    };
    // Neighbours in a crowd: side on, glancing, passing, end on end.
    for (int i = 0; i < 8; ++i) {
        const btScalar s = static_cast<btScalar>(i) * 0.15f;
        add(new btCapsuleShape(0.5f, 1.16f), at(1.1f, 1.08f, s), btVector3(0, 1.08f, 0), btVector3(0.06f, 1.06f, 0.01f));
        add(new btCapsuleShape(0.5f, 1.16f), at(1.0f + s, 1.08f, 0.5f), btVector3(0, 1.08f, 0), btVector3(0.2f, 1.08f, 0.1f));
    }
    add(new btCapsuleShape(0.6f, 1.2f), at(7, 1.2f, -6), btVector3(5.5f, 1.08f, -6), btVector3(6.0f, 1.08f, -6.1f));
    add(new btSphereShape(0.6f), at(1.2f, 0.6f, 0.2f), btVector3(0, 1.08f, 0), btVector3(0.3f, 1.05f, 0));
    add(new btSphereShape(0.6f), at(0.2f, -0.3f, 0.2f), btVector3(0, 1.2f, 0), btVector3(0, 0.9f, 0));
    // The floor under the ground probe, walls, crates and a turned crate.
    for (int i = 0; i < 6; ++i)
        add(new btBoxShape(btVector3(30, 0.5f, 30)), at(0, -0.5f, 0), btVector3(0.1f * i, 1.16f, 0),
            btVector3(0.1f * i, 0.84f, 0));
    add(new btBoxShape(btVector3(0.5f, 1.5f, 30)), at(30, 1.5f, 0), btVector3(28.9f, 1.08f, 0), btVector3(29.1f, 1.08f, 0.1f));
    add(new btBoxShape(btVector3(8, 1.5f, 0.5f)), at(22, 1.5f, 0), btVector3(20, 1.08f, -1.05f), btVector3(20.1f, 1.08f, -0.9f));
    add(new btBoxShape(btVector3(0.6f, 0.7f, 0.6f)), at(-6, 0.7f, -8), btVector3(-7.2f, 1.08f, -7.3f), btVector3(-6.9f, 1.08f, -7.1f));
    add(new btBoxShape(btVector3(0.6f, 0.7f, 0.6f)), at(-6, 0.7f, -8, 0.5f), btVector3(-7.2f, 1.08f, -8), btVector3(-6.9f, 1.08f, -8));
    return out;
}

void ClosedVsBullet(benchmark::State& state) {
    const std::vector<Other> pairs = Pairs();
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Other& o : pairs) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(o.shape.get());
        obj->setWorldTransform(o.pose);
        objects.push_back(std::move(obj));
    }
    btCapsuleShape capsule(0.5f, 1.16f);
    int hitsClosed = 0, hitsBullet = 0;
    auto closed = [&] {
        hitsClosed = 0;
        for (const Other& o : pairs) {
            engine::detail::SweepForm form;
            if (!engine::detail::MakeForm(*o.shape, o.pose, capsule.getRadius(), capsule.getHalfHeight(), form)) continue;
            hitsClosed += engine::detail::SweepAgainst(form, o.from, o.to - o.from).hit;
        }
    };
    auto bullet = [&] {
        hitsBullet = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Other& o = pairs[i];
            const btTransform a(btQuaternion::getIdentity(), o.from), b(btQuaternion::getIdentity(), o.to);
            btCollisionWorld::ClosestConvexResultCallback cb(o.from, o.to);
            btCollisionWorld::objectQuerySingle(&capsule, a, b, objects[i].get(), o.shape.get(), o.pose, cb, 0);
            hitsBullet += cb.hasHit();
        }
    };
    for (auto _ : state) {  // warms both sides
        closed();
        bullet();
    }
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 20 : 300, closed, bullet);
    const double n = static_cast<double>(pairs.size());
    state.counters["closed_vs_bullet_median"] = f.medianRatio;
    state.counters["closed_vs_bullet_target"] = 0.2;
    state.counters["closed_ns_per_sweep"] = f.oursMedian / n * 1e9;
    state.counters["bullet_ns_per_sweep"] = f.peerMedian / n * 1e9;
    state.counters["hits_closed"] = hitsClosed;
    state.counters["hits_bullet"] = hitsBullet;
    state.SetLabel("target closed_vs_bullet_median <= 0.2");
}

}  // namespace

BENCHMARK(CrowdVsAlone)->Name("ControllerMove/crowd_vs_alone")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ClosedVsBullet)->Name("CapsuleSweep/closed_vs_bullet")->Iterations(1)->Unit(benchmark::kMillisecond);
