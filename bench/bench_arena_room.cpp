// The arena room replica's physics step and the bullet pool.
//
// BM_ReplicaStep_VsPlainLoop: one physics step of a replica with 20 remote
// units walking (a snapshot each per step) and firing (each unit once every
// 10 steps, one bullet a shot), beside a plain loop that moves 20 structs
// alike and appends a struct per shot, interleaved pair by pair. The
// figures: the median time of a replica step (target 0.3 ms) and the median
// of the per-pair ratios.
//
// BM_PooledBullet_VsInstantiate: 50 bullets taken from the pool, started and
// ended, then a frame; against 50 copies made, started and destroyed, then a
// frame; interleaved. The figure: the median of copy time over pool time
// (target at least 5); beside it the same without starting the bullets
// (taken and given back against made and destroyed), and each side's
// median time per bullet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/BulletManager.h"
#include "arena/weapons/GunModule.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"

namespace {

bool ShortMode() {
    const char* s = std::getenv("BD_BENCH_SHORT");
    return s && std::string(s) == "1";
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

constexpr int kUnits = 20;
constexpr int32_t kGunType = 30001;

// A bullet template as the content authors them, inactive.
Zestrun::BaseBullet* BulletTemplate() {
    engine::GameObject* go = engine::GameObject::Create("BenchBullet");
    go->SetActive(false);
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.1f);
    return go->AddComponent<Zestrun::SnipingBullet>();
}

// A world with a replica, a unit template with a gun, and 20 remote members.
struct Room {
    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    Zestrun::LobbyManager* room = nullptr;
    uint32_t frame = 0;

    Room() {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        app->AddModule<engine::PhysicsWorld>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(400, 1, 400));
        floor->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));

        Zestrun::BulletInfo gun;
        gun.m_BulletInfoId = kGunType;
        gun.m_BulletRange = 8;
        gun.m_BulletSpeed = 20;
        gun.m_BulletModelDetail = BulletTemplate()->gameObject();
        Zestrun::BulletInfo::BulletLevelSetting level;
        level.m_AngleSetting = {{engine::Vector3::zero, 0, 0}};
        gun.m_BulletLevelSetting = {level};
        Zestrun::StaticResManager::LoadTable(std::vector<Zestrun::BulletInfo>{gun});

        engine::GameObject* unit = engine::GameObject::Create("BenchUnit");
        unit->SetActive(false);
        unit->AddComponent<engine::CharacterController>();
        auto* dummy = unit->AddComponent<Zestrun::DummyUnit>();
        engine::GameObject* model = engine::GameObject::Create("Gun", unit->transform());
        engine::GameObject* aim = engine::GameObject::Create("AimLine", model->transform());
        aim->transform()->SetLocalPosition(engine::Vector3(0, 1, 0.8f));
        aim->AddComponent<engine::TrailRenderer>();
        model->AddComponent<Zestrun::GunModule>();

        room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
        room->m_DummyTemplate = dummy;
        room->PlayerIndex = 1;
        for (int i = 0; i < kUnits; ++i) {
            auto m = std::make_shared<Pb::CreateCharInfo>();
            m->set_playerindex(static_cast<uint32_t>(10 + i));
            m->mutable_transformattrib()->set_xpos(static_cast<float>((i % 5) * 12));
            m->mutable_transformattrib()->set_zpos(static_cast<float>((i / 5) * 12));
            m->mutable_unitattrib()->set_level(1);
            m->mutable_unitattrib()->mutable_gunattrib()->set_guntype(kGunType);
            m->mutable_unitattrib()->mutable_gunattrib()->set_gunfrontlevel(1);
            room->InstantiateDummuUnit(m);
            // The template carries no character: the gun is the one under the copy.
            Zestrun::DummyUnit* copy = room->UnitOf(static_cast<uint32_t>(10 + i));
            copy->gameObject()->SetActive(true);  // a copy of an inactive template starts inactive
            copy->m_UnitGunModule = copy->gameObject()->GetComponentInChildren<Zestrun::GunModule>(true);
            copy->m_GunReloadTime = 0.2f;
        }
        room->GameStart();
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
    }

    // One physics step: every unit walks in a circle, a tenth of them fire.
    void Step() {
        ++frame;
        for (int i = 0; i < kUnits; ++i) {
            auto s = std::make_shared<Pb::CmdUnitSnapShot>();
            s->set_playerindex(static_cast<uint32_t>(10 + i));
            s->set_frameindex(frame);
            const float a = static_cast<float>(frame + static_cast<uint32_t>(i)) * 0.05f;
            s->set_movevecx(std::cos(a));
            s->set_movevecz(std::sin(a));
            const bool fire = (frame + static_cast<uint32_t>(i)) % 10 == 0;
            s->set_curstate(fire ? 5 : 4);
            s->set_para2(frame);
            s->mutable_transformattrib()->set_facevecx(std::cos(a));
            s->mutable_transformattrib()->set_facevecz(std::sin(a));
            const engine::Vector3 at = room->UnitOf(static_cast<uint32_t>(10 + i))->transform()->position();
            s->mutable_transformattrib()->set_xpos(at.x);
            s->mutable_transformattrib()->set_zpos(at.z);
            room->EnqueueActionPack(s);
        }
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
    }
};

// The peer: 20 structs moved alike, a shot appended as a struct.
struct PlainUnits {
    struct Unit {
        float x = 0, z = 0, vx = 0, vz = 0, yaw = 0;
    };
    struct Shot {
        float x, z, dx, dz;
        uint32_t index;
    };
    std::vector<Unit> units = std::vector<Unit>(kUnits);
    std::vector<Shot> shots;
    uint32_t frame = 0;

    void Step() {
        ++frame;
        const float dt = 0.02f;
        for (int i = 0; i < kUnits; ++i) {
            Unit& u = units[static_cast<size_t>(i)];
            const float a = static_cast<float>(frame + static_cast<uint32_t>(i)) * 0.05f;
            u.vx = std::cos(a) * 6.9f;
            u.vz = std::sin(a) * 6.9f;
            u.yaw = std::atan2(u.vx, u.vz);
            u.x += u.vx * dt;
            u.z += u.vz * dt;
            if ((frame + static_cast<uint32_t>(i)) % 10 == 0) shots.push_back({u.x, u.z, std::cos(a), std::sin(a), frame});
        }
        for (Shot& s : shots) {
            s.x += s.dx * 20 * dt;
            s.z += s.dz * 20 * dt;
        }
        if (shots.size() > 64) shots.erase(shots.begin(), shots.begin() + 32);
        benchmark::DoNotOptimize(units.data());
    }
};

void BM_ReplicaStep_VsPlainLoop(benchmark::State& state) {
    Room room;
    PlainUnits plain;
    for (int i = 0; i < 50; ++i) room.Step();  // the pools and the world settle
    for (auto _ : state) room.Step();
    const int pairs = ShortMode() ? 20 : 400;
    std::vector<double> ratios, steps;
    for (int p = 0; p < pairs; ++p) {
        auto start = std::chrono::steady_clock::now();
        room.Step();
        const double ours = Seconds(start);
        start = std::chrono::steady_clock::now();
        plain.Step();
        const double peer = Seconds(start);
        steps.push_back(ours);
        ratios.push_back(ours / std::max(peer, 1e-9));
    }
    state.counters["step_ms_median"] = Median(steps) * 1e3;
    state.counters["step_ms_target"] = 0.3;
    state.counters["vs_plain_loop_median"] = Median(ratios);
}

void BM_PooledBullet_VsInstantiate(benchmark::State& state) {
    Room room;
    Zestrun::BaseBullet* shot = BulletTemplate();
    auto record = std::make_shared<Zestrun::BulletInfo>();
    record->m_BulletRange = 8;
    record->m_BulletSpeed = 20;
    constexpr int kBatch = 50;
    // `start`: the bullet's whole flight is started and ended (InitBullet,
    // ShowDestroyFX) on both sides; else only taken and given back.
    auto pooled = [&](bool start) {
        std::vector<Zestrun::BaseBullet*> taken;
        for (int i = 0; i < kBatch; ++i) {
            Zestrun::BaseBullet* b = Zestrun::BulletManager::CreateBullet(shot);
            b->transform()->SetPosition(engine::Vector3(static_cast<float>(i), 50, 0));
            if (start)
                b->InitBullet(record, 1, 0, 1, static_cast<uint32_t>(i), engine::Vector3(1, 0, 0), 0, 1, 0);
            else
                b->gameObject()->SetActive(true);
            taken.push_back(b);
        }
        for (Zestrun::BaseBullet* b : taken) {
            if (start)
                b->ShowDestroyFX();
            else
                Zestrun::BulletManager::ReturnBullet(b);
        }
        engine::Application::StepFrame(0);
    };
    auto copied = [&](bool start) {
        std::vector<Zestrun::BaseBullet*> made;
        for (int i = 0; i < kBatch; ++i) {
            Zestrun::BaseBullet* b = engine::Instantiate(shot);
            b->transform()->SetPosition(engine::Vector3(static_cast<float>(i), 50, 0));
            if (start)
                b->InitBullet(record, 1, 0, 1, static_cast<uint32_t>(i), engine::Vector3(1, 0, 0), 0, 1, 0);
            else
                b->gameObject()->SetActive(true);
            made.push_back(b);
        }
        for (Zestrun::BaseBullet* b : made) engine::Object::Destroy(b->gameObject());
        engine::Application::StepFrame(0);
    };
    pooled(true);
    pooled(true);  // the pool holds a batch
    for (auto _ : state) pooled(true);
    const int pairs = ShortMode() ? 10 : 200;
    for (const bool start : {true, false}) {
        std::vector<double> ratios, pools, copies;
        for (int p = 0; p < pairs; ++p) {
            auto begin = std::chrono::steady_clock::now();
            pooled(start);
            const double pool = Seconds(begin);
            begin = std::chrono::steady_clock::now();
            copied(start);
            const double copy = Seconds(begin);
            ratios.push_back(copy / std::max(pool, 1e-9));
            pools.push_back(pool);
            copies.push_back(copy);
        }
        const std::string side = start ? "" : "bare_";
        state.counters[side + "instantiate_over_pool_median"] = Median(ratios);
        // Per bullet, with its share of the frame.
        state.counters[side + "pool_us_median"] = Median(pools) / kBatch * 1e6;
        state.counters[side + "instantiate_us_median"] = Median(copies) / kBatch * 1e6;
    }
    state.counters["instantiate_over_pool_target"] = 5;
}

}  // namespace

BENCHMARK(BM_ReplicaStep_VsPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PooledBullet_VsInstantiate)->Unit(benchmark::kMillisecond);
