// The arena's table lookups and effect pool against their plain forms.
//
// Lookup: StaticResManager::GetInfoByID<BulletInfo> over a table of 200
// guns against the authored table's own linear getInfo on the same array,
// every id looked up once per call. Pool: FXCache::CreateFX and the return
// of the copy against Instantiate and Destroy of the same template, each
// side with the frame that takes its returns or destroyed copies. Both
// are timed as interleaved pairs in one loop; the figure is the median of
// the pair ratios (ours over the plain form; the goal is 0.2 or below, five
// times faster), printed beside its target.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/weapons/AutoDestroy.h"
#include "arena/weapons/FXCache.h"
#include "bench/PairedTiming.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

bool ShortMode() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && std::string(v) == "1";
}

constexpr int kGuns = 200;
constexpr double kTargetRatio = 0.2;  // five times faster

void BM_GunLookupVsLinearSearch(benchmark::State& state) {
    engine::Application app;
    auto* table = engine::GameObject::Create("BulletInfoRes")->AddComponent<Zestrun::BulletInfoRes>();
    for (int i = 0; i < kGuns; ++i) {
        Zestrun::BulletInfo gun;
        gun.m_BulletInfoId = 20001 + i * 7;
        gun.m_BulletBaseDamage = i;
        table->infoArray.push_back(gun);
    }
    Zestrun::StaticResManager::LoadTableFrom(*table);
    std::vector<int32_t> ids;
    for (int i = kGuns - 1; i >= 0; --i) ids.push_back(20001 + ((i * 37) % kGuns) * 7);
    const int rounds = ShortMode() ? 2 : 20;
    long sum = 0;
    bench::PairedFigures figures;
    for (auto _ : state) {
        figures = bench::TimePairs(
            ShortMode() ? 21 : 201, [] {},
            [&] {
                for (int r = 0; r < rounds; ++r)
                    for (int32_t id : ids) sum += Zestrun::StaticResManager::GetInfoByID<Zestrun::BulletInfo>(id)->m_BulletBaseDamage;
            },
            [] {},
            [&] {
                for (int r = 0; r < rounds; ++r)
                    for (int32_t id : ids) sum += table->getTInfo(id)->m_BulletBaseDamage;
            });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["vs_linear_median"] = figures.medianRatio;
    state.counters["vs_linear_target"] = kTargetRatio;
}

void BM_EffectPoolVsInstantiate(benchmark::State& state) {
    engine::Application app;
    engine::GameObject* flash = engine::GameObject::Create("MuzzleFlash");
    flash->SetActive(false);
    flash->AddComponent<Zestrun::AutoDestroy>()->delayDestroyTime = 1.0f;
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Spark", flash->transform());
    const int perCall = ShortMode() ? 20 : 200;
    std::vector<engine::GameObject*> shown;
    shown.reserve(static_cast<size_t>(perCall));
    // Warm the pool: its copies exist before the timing, as in a match.
    for (int i = 0; i < perCall; ++i) shown.push_back(Zestrun::FXCache::CreateFX(flash));
    for (auto* fx : shown) Zestrun::FXCache::ReturnFX(fx);
    shown.clear();
    engine::Application::StepFrame(0.02);  // copies returned in a frame are taken from the next
    bench::PairedFigures figures;
    for (auto _ : state) {
        figures = bench::TimePairs(
            ShortMode() ? 11 : 101, [] {},
            [&] {
                for (int i = 0; i < perCall; ++i) shown.push_back(Zestrun::FXCache::CreateFX(flash));
                for (auto* fx : shown) Zestrun::FXCache::ReturnFX(fx);
                shown.clear();
                engine::Application::StepFrame(0.02);  // returns become takeable in the next frame
            },
            [] {},
            [&] {
                for (int i = 0; i < perCall; ++i) {
                    engine::GameObject* copy = engine::Instantiate(flash);
                    copy->SetActive(true);
                    shown.push_back(copy);
                }
                for (auto* fx : shown) engine::Object::Destroy(fx);
                shown.clear();
                engine::Application::StepFrame(0.02);  // destroyed copies go at the frame's end
            });
    }
    state.counters["vs_instantiate_median"] = figures.medianRatio;
    state.counters["vs_instantiate_target"] = kTargetRatio;
}

}  // namespace

BENCHMARK(BM_GunLookupVsLinearSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EffectPoolVsInstantiate)->Unit(benchmark::kMillisecond)->Iterations(1);
