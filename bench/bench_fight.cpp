// The fight's hot paths, in the release build; each figure prints beside
// its target:
//   PathwayRoot/findPath    a route across a waypoint graph of 200 points
//                           (a 20 x 10 grid, one metre apart, linked to
//                           their four neighbours) from one corner to the
//                           other, at most 100 expansions (target <= 20 us).
//   UnitAI/getDispersedPos  one dispersal around 8 units standing near the
//                           way to the goal, recomputed on every call
//                           (target <= 5 us);
//   UnitAI/onUpdate         the computer controller's step in a melee of 3
//                           party units against 12 enemies, all driven by
//                           UnitAI, per AI and step, without the unit's own
//                           step and the controller's move (target <= 3 us).
//   Wave/fight              the Wave scene's whole fight (a party of three
//                           against thirty, traps, rock and cannon) stepped
//                           frame by frame as fast as possible until it ends
//                           (at most 180 simulated seconds; 10 in the short
//                           mode), as simulated seconds per second of the
//                           main thread's CPU, sim_x_cpu (target >= 200, aim
//                           2000; steadier than real time on a shared
//                           machine), with sim_x_real and the share of the
//                           stepping spent in physics, AI, actions and skill
//                           events beside it.
//   Wave/fight60, fight120  the same scene with 60 and 120 enemies (its
//                           fight's counts and grid overridden before it
//                           starts), over the first 30 simulated seconds (5
//                           in the short mode); per_enemy_vs_30_median is
//                           the CPU time per simulated second and enemy over
//                           that span against the thirty's, as the median of
//                           interleaved pairs of runs (target <= 1.5).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "WaveFight.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/nav/NavigationModule.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/ai/UnitAI.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/pathway/PathwayRoot.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "profile/defs/NPCInfo.h"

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

namespace {

// A floor, NPC definitions with a jab combo, and units driven by UnitAI.
struct AiArena {
    std::unique_ptr<engine::Application> app;
    engine::GameObject* defs = nullptr;
    engine::Animation* model = nullptr;
    WeaponOnHandCategory* moves = nullptr;

    AiArena() : app(std::make_unique<engine::Application>()) {
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        defs = engine::GameObject::Create("Defs");
        defs->SetActive(false);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("IOFloor"));
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        engine::GameObject* go = engine::GameObject::Create("Model", defs->transform());
        model = go->AddComponent<engine::Animation>();
        model->m_PlayAutomatically = false;
        for (const char* name : {"Idle", "Walk", "Attack", "Hitted", "GetUp", "Die"}) {
            auto clip = std::make_unique<engine::AnimationClip>();
            clip->SetName(name);
            clip->m_Length = 0.6f;
            model->m_Clips.emplace_back(clip.get());
            engine::AssetStore::Adopt(std::move(clip));
        }
        engine::GameObject::Create("Reference", go->transform());
        moves = engine::GameObject::Create("Moves", defs->transform())->AddComponent<WeaponOnHandCategory>();
        for (int i = 0; i < 3; ++i) {
            auto* jab = engine::GameObject::Create("Jab", defs->transform())->AddComponent<SkillInfo>();
            jab->animationName = "Attack";
            jab->levelInfoArray.resize(1);
            jab->targetMask = SkillTargetEnum::HOSTILE;
            SkillEvent hit;
            hit.eventTime = 0.3f;
            hit.skillEventType = SkillEventEnum::DAMAGE_SINGLE;
            hit.paraPos = {1, 1, 1.5f};
            hit.paraDamageType = DamageType::PHY_MELEE;
            jab->events = {hit};
            moves->normalAttackSeq.emplace_back(jab);
        }
    }
    NPCInfo* Info(int hp) {
        engine::GameObject* holder = engine::GameObject::Create("Npc", defs->transform());
        auto* info = holder->AddComponent<NPCInfo>();
        auto* ref = holder->AddComponent<DynLoadedAnimation>();
        ref->resRef = model;
        info->modelPrefabRef = ref;
        info->bodyRadius = 0.5f;
        info->bodyHeight = 2;
        info->initUnitAttrib.hpMax = hp;
        info->initUnitAttrib.phyAtk = 1;
        info->initUnitAttrib.moveSpeed = 30;
        return info;
    }
    Unit* Make(NPCInfo* info, int side, const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Unit");
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer(side == 1 ? "UnitsPlayer" : "UnitsEnemy"));
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter({0, 1.08f, 0});
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        go->AddComponent<NPCAttribCPN>()->npcInfo = info;
        go->AddComponent<UnitAI>();
        Unit* u = go->AddComponent<Unit>();
        u->sideId = side;
        u->meleeWeaponMotion = moves;
        go->SetActive(true);
        return u;
    }
    static UnitAI* Ai(Unit* u) { return static_cast<UnitAI*>(u->unitControllerComponent.Get()); }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }
};

void GetDispersedPos8(benchmark::State& state) {
    AiArena arena;
    NPCInfo* info = arena.Info(1000);
    Unit* walker = arena.Make(info, 2, {0, 0, 0});
    // Eight units around the way toward +z, within the dispersal's reach.
    const engine::Vector3 blockers[] = {{0.3f, 0, 1.5f}, {-0.8f, 0, 2.2f}, {1.2f, 0, 2.6f}, {-1.9f, 0, 1.4f},
                                        {0.2f, 0, 3.3f}, {2.1f, 0, 1.1f}, {-0.4f, 0, 3.9f}, {1.5f, 0, 3.4f}};
    for (const engine::Vector3& at : blockers) arena.Make(info, 2, at);
    AiArena::Steps(2);
    UnitAI* ai = AiArena::Ai(walker);
    int type = 0;
    for (auto _ : state) {
        ai->lastDispersedDetectTime = -1e9f;  // due again on every call
        ai->lastDispersedPosFlag = false;
        benchmark::DoNotOptimize(ai->getDispersedPos({0, 0, 10}, nullptr, type));
    }
    state.counters["dispersing_type"] = type;
    state.SetLabel("target <= 5 us per call");
}

// The AIs' steps are timed alone: the controllers are switched off so the
// units' own steps skip them, and each is called by hand before the frame.
void AiOnUpdate(benchmark::State& state) {
    AiArena arena;
    NPCInfo* hero = arena.Info(100000000);
    NPCInfo* grunt = arena.Info(100000000);
    std::vector<Unit*> units;
    for (int i = 0; i < 3; ++i) units.push_back(arena.Make(hero, 1, {static_cast<float>(i) * 1.5f - 1.5f, 0, 0}));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30 * engine::Mathf::Deg2Rad;
        units.push_back(arena.Make(grunt, 2, {std::sin(a) * 12, 0, std::cos(a) * 12}));
    }
    AiArena::Steps(2);
    std::vector<UnitAI*> ais;
    for (Unit* u : units) {
        UnitAI* ai = AiArena::Ai(u);
        ai->searchTargetTime = 0;
        ai->SetEnabled(false);
        ais.push_back(ai);
    }
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (UnitAI* ai : ais) ai->onUpdate();
        const auto t1 = std::chrono::steady_clock::now();
        AiArena::Steps(1);
        const double spent = std::chrono::duration<double>(t1 - t0).count();
        total += spent;
        state.SetIterationTime(spent);
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(ais.size());
    state.counters["per_ai_ns"] = calls > 0 ? total / calls * 1e9 : 0;
    int fighting = 0;
    for (UnitAI* ai : ais) fighting += ai->curTarget != nullptr;
    state.counters["ais_with_target"] = fighting;
    state.SetLabel("target <= 3000 ns per AI and step");
}


// The Wave fight as the game runs it (the same settings, modules and
// content), timed over the frames of the fight only. `enemies` other than
// the scene's own thirty come from overriding the loaded scene's fight
// (grunts, shooters and the wave's grid) before it starts.
struct FightFigures {
    double simulated = 0, real = 0, cpu = 0;  // seconds
    double windowSimulated = 0, windowCpu = 0;  // over the first kWindow simulated seconds
    std::array<double, engine::StepProfile::Count> shares{};
    int kills = 0, total = 0;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The span over which fights of different sizes are compared.
double Window() { return std::getenv("BD_BENCH_SHORT") != nullptr ? 5.0 : 30.0; }

bool RunFight(int enemies, double limit, FightFigures& out) {
    constexpr double kFrame = 1.0 / 60.0;
    auto app = std::make_unique<engine::Application>();
    const std::string content = BD_CONTENT_DIR;
    GameConfig::Load(content + "/config/build.json");
    engine::ProjectSettings::Load(content + "/config/project.json").Apply();
    app->AddModule<engine::NavigationModule>();
    app->AddModule<engine::AnimationModule>();
    engine::ContentLoader loader(content);
    loader.Install();
    app->AddModule<engine::UIModule>();
    engine::SceneManager::LoadScene("Wave");
    engine::Application::StepFrame(kFrame);  // the scene is built at the frame's end; the fight starts in the next
    engine::GameObject* go = engine::GameObject::Find("/Fight");
    WaveFight* fight = go ? go->GetComponent<WaveFight>() : nullptr;
    if (!fight) return false;
    if (enemies != 30) {
        // Two grunts to a shooter and the boss; beyond 60 the grid's rows
        // widen (the scene's spacing kept) so that the wave stands inside the walls.
        fight->shooters = (enemies - 1) / 3;
        fight->grunts = enemies - 1 - fight->shooters;
        if (enemies > 60) fight->waveColumns = 16;
    }
    fight->printLines = false;
    fight->quitAtEnd = false;
    engine::StepProfile::Reset();
    engine::StepProfile::SetEnabled(true);
    const double t0 = engine::Time::time();
    const auto r0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    const double window = std::min(Window(), limit);
    bool windowDone = false;
    while (!fight->Done() && engine::Time::time() - t0 < limit) {
        engine::Application::StepFrame(kFrame);
        if (!windowDone && (engine::Time::time() - t0 >= window || fight->Done())) {
            windowDone = true;
            out.windowSimulated += engine::Time::time() - t0;
            out.windowCpu += ThreadCpuSeconds() - c0;
        }
    }
    out.cpu += ThreadCpuSeconds() - c0;
    const auto r1 = std::chrono::steady_clock::now();
    engine::StepProfile::SetEnabled(false);
    out.simulated += engine::Time::time() - t0;
    out.real += std::chrono::duration<double>(r1 - r0).count();
    for (int i = 0; i < engine::StepProfile::Count; ++i)
        out.shares[static_cast<size_t>(i)] += engine::StepProfile::Seconds(static_cast<engine::StepProfile::Section>(i));
    out.kills = fight->Kills();
    out.total = enemies;
    app.reset();
    return true;
}

void WaveFightCase(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    const bool shortRun = std::getenv("BD_BENCH_SHORT") != nullptr;
    // The scene's own fight runs to its end; the larger ones over the window only.
    const double limit = enemies == 30 ? (shortRun ? 10.0 : 180.0) : Window();
    FightFigures f;
    for (auto _ : state) {
        FightFigures one;
        if (!RunFight(enemies, limit, one)) {
            state.SkipWithError("the Wave scene has no fight");
            return;
        }
        state.SetIterationTime(one.real);
        f.simulated += one.simulated;
        f.real += one.real;
        f.cpu += one.cpu;
        f.windowSimulated += one.windowSimulated;
        f.windowCpu += one.windowCpu;
        for (size_t i = 0; i < f.shares.size(); ++i) f.shares[i] += one.shares[i];
        f.kills = one.kills;
    }
    state.counters["sim_x_cpu"] = f.cpu > 0 ? f.simulated / f.cpu : 0;
    state.counters["sim_x_cpu_target"] = 200;
    state.counters["sim_x_real"] = f.real > 0 ? f.simulated / f.real : 0;
    for (int i = 0; i < engine::StepProfile::Count; ++i) {
        const auto section = static_cast<engine::StepProfile::Section>(i);
        state.counters[std::string(engine::StepProfile::Name(section)) + "_pct"] =
            f.real > 0 ? 100.0 * f.shares[static_cast<size_t>(i)] / f.real : 0;
    }
    state.counters["kills"] = f.kills;
    const double perEnemy = f.windowSimulated > 0 ? f.windowCpu / f.windowSimulated / enemies : 0;
    state.counters["cpu_us_per_sim_s_and_enemy"] = perEnemy * 1e6;
    if (enemies == 30) {
        state.SetLabel("target sim_x_cpu >= 200 (aim 2000)");
        return;
    }
    // Against the thirty as interleaved pairs over the window (the thirty's
    // run, then this size's, the order alternating), the median of the pairs'
    // ratios: the machine's speed drifts between runs seconds apart.
    const int pairs = shortRun ? 1 : 5;
    std::vector<double> ratios;
    for (int p = 0; p < pairs; ++p) {
        FightFigures small, large;
        const bool smallFirst = p % 2 == 0;
        if (smallFirst) RunFight(30, Window(), small);
        RunFight(enemies, Window(), large);
        if (!smallFirst) RunFight(30, Window(), small);
        if (small.windowCpu > 0 && large.windowSimulated > 0 && small.windowSimulated > 0)
            ratios.push_back((large.windowCpu / large.windowSimulated / enemies) /
                             (small.windowCpu / small.windowSimulated / 30));
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["per_enemy_vs_30_median"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["per_enemy_vs_30_target"] = 1.5;
    state.SetLabel("target sim_x_cpu >= 200 (aim 2000); per_enemy_vs_30_median <= 1.5 (at 120)");
}

}  // namespace

BENCHMARK(WaveFightCase)->Name("Wave/fight")->Arg(30)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WaveFightCase)->Name("Wave/fight60")->Arg(60)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WaveFightCase)->Name("Wave/fight120")->Arg(120)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GetDispersedPos8)->Name("UnitAI/getDispersedPos/8_blockers")->Unit(benchmark::kMicrosecond);
BENCHMARK(AiOnUpdate)->Name("UnitAI/onUpdate/15_ais")->UseManualTime()->Unit(benchmark::kMicrosecond);
