// Combat hot paths, in the release build:
//   calcAttackDamage        one hit through the damage formula, the
//                           attacker's and defender's slots read through
//                           their stats (target <= 100 ns);
//   BulletPool/take+return  a bullet taken from the pool and given back,
//   BulletPool/instantiate  against a copy of the same template made and
//                           destroyed (target: the pool >= 5x cheaper).
// The summary after the run prints each figure beside its target.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/bullets/Bullet.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "profile/defs/NPCInfo.h"

namespace {

std::map<std::string, double>& Means() {
    static std::map<std::string, double> means;
    return means;
}

// The attacker side of a hit: stats and a side, nothing else.
class BenchAttacker : public engine::Component, public IAttacker {
public:
    IUnitAttribCPN* stats = nullptr;
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked*) override {}
    IUnitAttribCPN* UnitAttribComponent() const override { return stats; }
    int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
    bool isPlayer() const override { return true; }
    bool IsGuestTarget() const override { return false; }
    int32_t SideId() const override { return 1; }
    void setTarget(IAttacked*) override {}
    IAttacked* getTarget() const override { return nullptr; }
    void onMakeDamage(IAttacked*, int32_t) override {}
    void onKill(IAttacked*) override {}
};

NPCAttribCPN* MakeStats(const char* name, int hp, int atk, int def) {
    auto* info = engine::GameObject::Create(std::string(name) + "Info")->AddComponent<NPCInfo>();
    info->initUnitAttrib.hpMax = hp;
    info->initUnitAttrib.phyAtk = atk;
    info->initUnitAttrib.phyDef = def;
    info->defaultDamageElementType = DamageElementType::BLADE;
    auto* stats = engine::GameObject::Create(name)->AddComponent<NPCAttribCPN>();
    stats->npcInfo = info;
    stats->onStart();
    return stats;
}

void CalcAttackDamage(benchmark::State& state) {
    engine::Application app;
    NPCAttribCPN* own = MakeStats("Attacker", 1000, 120, 10);
    NPCAttribCPN* defender = MakeStats("Defender", 5000, 10, 40);
    auto* attacker = own->gameObject()->AddComponent<BenchAttacker>();
    attacker->stats = own;
    const UnitBattleAttrib atk = own->calcBattleAttrib(DamageType::PHY_MELEE);
    const UnitBattleAttrib def = defender->calcBattleAttrib(DamageType::PHY_MELEE);
    for (auto _ : state) {
        DamageResult r = UnitAttribCPN::calcAttackDamage(attacker, DamageType::PHY_MELEE, &atk, 20, 5, 0, 0, 10,
                                                         defender, def, 5000);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel("target: <= 100 ns per hit (release)");
}

Bullet* MakeBulletTemplate() {
    engine::GameObject* go = engine::GameObject::Create("Shot");
    go->SetActive(false);
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    engine::GameObject::Create("Trail", go->transform())->AddComponent<engine::TrailRenderer>();
    Bullet* b = go->AddComponent<Bullet>();
    b->cacheSize = 8;
    b->lifeTime = 2;
    return b;
}

void PoolTakeReturn(benchmark::State& state) {
    engine::Application app;
    Bullet::CacheEnable();
    Bullet* tmpl = MakeBulletTemplate();
    Bullet::DestroyToCache(Bullet::InstantiateFromCache(tmpl, {}, engine::Quaternion::identity));
    for (auto _ : state) {
        Bullet* b = Bullet::InstantiateFromCache(tmpl, {1, 0, 2}, engine::Quaternion::identity);
        b->CancelInvoke();  // the trail restore a reused bullet schedules
        Bullet::DestroyToCache(b);
    }
    Bullet::CacheDisable();
    state.SetLabel("target: >= 5x cheaper than instantiate");
}

void InstantiateDestroy(benchmark::State& state) {
    engine::Application app;
    Bullet* tmpl = MakeBulletTemplate();
    for (auto _ : state) {
        // The same end state as a take: an active bullet at rest, placed.
        Bullet* b = engine::Instantiate(tmpl, engine::Vector3{1, 0, 2}, engine::Quaternion::identity);
        b->gameObject()->SetActive(true);
        engine::Object::DestroyImmediate(b->gameObject());
    }
    state.SetLabel("the pool's peer");
}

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

BENCHMARK(CalcAttackDamage)->Name("calcAttackDamage");
BENCHMARK(PoolTakeReturn)->Name("BulletPool/take+return");
BENCHMARK(InstantiateDestroy)->Name("BulletPool/instantiate+destroy");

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
    auto& m = Means();
    std::printf("\n%-34s %12s  %s\n", "case", "figure", "target");
    if (double d = m["calcAttackDamage"]; d > 0) std::printf("%-34s %9.1f ns  %s\n", "calcAttackDamage", d, "<= 100 ns");
    const double pool = m["BulletPool/take+return"], copy = m["BulletPool/instantiate+destroy"];
    if (pool > 0 && copy > 0)
        std::printf("%-34s %9.1f x   %s  (pool %.0f ns, copy %.0f ns)\n", "bullet pool vs instantiate+destroy",
                    copy / pool, ">= 5x", pool, copy);
    return 0;
}
