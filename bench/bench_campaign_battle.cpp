// The campaign battle's hot paths, in the release build; each figure prints
// beside its target:
//   SpawnPointScore/64/engine  the spawner's choice of a spawn point among 64
//                              markers (their heat read, the score of each
//                              around the controlled unit's box, the lowest
//                              kept), paired and interleaved with
//   SpawnPointScore/64/flat    the same score over the same 64 points kept in
//                              plain arrays (also timed alone under this
//                              name); vs_flat_median is the median of
//                              the pair ratios (target <= 2), and
//                              allocs_per_choice counts the heap allocations
//                              of the engine's loop (target 0).
//   SpawnerDeath/3             one enemy death reported at the bottom of a
//                              three-level spawner tree (grandchild, child,
//                              root) and run up to the root, with four
//                              subscribers on the tree's events, in CPU time
//                              per death (target <= 300 ns).
//   ChestPlacement/4/engine    the spawner's chest step when all four of its
//                              tries land on a chest already there (four
//                              overlap queries, no chest placed), paired and
//                              interleaved with
//   ChestPlacement/4/raw       four bare CheckSphere calls at equal spots with
//                              the same radius and layer filter (also timed
//                              alone); vs_raw_median is the median of the
//                              pair ratios (target <= 1.3).
//   BoxWallLoops/8x8           a walk of a wall creator's eight loops and
//                              their eight corners each; allocs_per_walk
//                              counts its heap allocations (target 0).
//   BattleStage/601            stage 601 as `brawlden --stage 601` plays it
//                              (the start scene's new game in a data folder
//                              of its own, the ready panel's checks, the
//                              level, the autopilot, seed 1) stepped frame by
//                              frame as fast as possible from the first frame
//                              after the start scene to the driver's win
//                              event (10 simulated seconds in the short
//                              mode), as simulated seconds per second of the
//                              main thread's CPU, sim_x_cpu (target >= 200,
//                              aim 2000), with sim_x_real and the share of
//                              the stepping in each step-profile section and
//                              the rest (other_pct); campaign_pct (driver,
//                              spawner, camera, autopilot) above 0 and <= 5.
//   LadderFight/3v3            the ladder stage's scene from its load to the
//                              auto driver's end event, three content
//                              fighters a side, the player side preset to
//                              win: sim_x_real (simulated over real seconds)
//                              and the step profile's share of each section,
//                              as the Wave fight reports them; campaign_pct
//                              (the driver's own share) above 0 and <= 2.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BattleReport.h"
#include "DeviceStandIns.h"
#include "PairedTiming.h"
#include "campaign/spawn/BoxWallCreator.h"
#include "campaign/spawn/EnemySpawnEvent.h"
#include "StageRunner.h"
#include "campaign/driver/BattleLogicControllerAuto.h"
#include "combat/data/WeaponOnHand.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/nav/NavigationModule.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/friends/LadderFightSetting.h"
#include "profile/records/CharAttrib.h"
#include "campaign/spawn/EnemySpawner.h"
#include "campaign/spawn/EnemySpawnerExtra.h"
#include "campaign/spawn/UnitSpawned.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/core/object/Ref.h"
#include "engine/io/Folders.h"


namespace {

// The main thread's CPU time: the limits are on CPU time, steadier than
// wall time on a shared machine.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

// 64 markers on a ring of rings around the origin, under a root spawner.
struct PointField {
    engine::Application app;
    EnemySpawner* spawner = nullptr;
    std::vector<engine::Vector3> positions;  // the flat copy: positions
    std::vector<float> heats;                // and heats
    std::vector<float> times;                // and their update times

    PointField() {
        engine::GameObject* root = engine::GameObject::Create("EnemySpawnRoot");
        for (int i = 0; i < 64; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Point" + std::to_string(i));
            go->transform()->SetParent(root->transform());
            const float angle = static_cast<float>(i) * 0.61f;
            const float radius = 6.0f + static_cast<float>(i % 8) * 5.0f;
            go->transform()->SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
            go->AddComponent<EnemySpawnPoint>()->SetSpawnHotRate(static_cast<float>(i % 3));
        }
        spawner = root->AddComponent<EnemySpawner>();
        for (const engine::Ref<EnemySpawnPoint>& p : spawner->SpawnPoints()) {
            positions.push_back(p->transform()->position());
            heats.push_back(p->prevSpawnHotRate);
            times.push_back(p->prevSpawnUpdateTime);
        }
    }

    // The same choice over plain arrays: heat decayed when time has moved,
    // the point mapped into box units, the distance cost, the heat cost.
    int FlatChoice(const engine::Matrix4x4& inverse, float prefer) {
        const float now = engine::Time::time();
        int best = -1;
        float bestScore = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            if (now > times[i]) {
                heats[i] *= std::exp(-(now - times[i]) * 10.0f * 0.6931472f);
                times[i] = now;
            }
            const engine::Vector3 p = inverse.MultiplyPoint3x4(positions[i]);
            const float ax = std::fabs(p.x) - 1, az = std::fabs(p.z) - 1;
            float dx, dz;
            if (ax > 0 || az > 0) {
                dx = ax - 1 > 0 ? ax - 1 : 0;
                dz = az - 1 > 0 ? az - 1 : 0;
            } else {
                dx = 2 - 8 * ax;
                dz = 2 - 8 * az;
            }
            const float h = heats[i] - prefer;
            const float score = engine::Random::value() + dx * dx + dz * dz + 1.5f * h * h;
            if (best < 0 || score < bestScore) {
                best = static_cast<int>(i);
                bestScore = score;
            }
        }
        return best;
    }
};

void BM_SpawnPointScore64(benchmark::State& state) {
    PointField field;
    const engine::Matrix4x4 box = EnemySpawner::SpawnBoxFrame({3, 0, -2}, 30);
    const engine::Matrix4x4 inverse = box.inverse();
    constexpr int kChoicesPerCall = 200;
    long allocations = 0, choices = 0;
    auto engineSide = [&] {
        const long before = g_Allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < kChoicesPerCall; ++i) benchmark::DoNotOptimize(field.spawner->chooseSpawnPoint(box, 0.5f));
        allocations += g_Allocations.load(std::memory_order_relaxed) - before;
        choices += kChoicesPerCall;
    };
    auto flatSide = [&] {
        for (int i = 0; i < kChoicesPerCall; ++i) benchmark::DoNotOptimize(field.FlatChoice(inverse, 0.5f));
    };
    for (auto _ : state) engineSide();
    const size_t pairs = ShortRun() ? 20 : 400;
    const bench::PairedFigures f = bench::TimePairs(pairs, engineSide, flatSide);
    state.counters["engine_ns_per_choice"] = f.oursMedian / kChoicesPerCall * 1e9;
    state.counters["flat_ns_per_choice"] = f.peerMedian / kChoicesPerCall * 1e9;
    state.counters["vs_flat_median"] = f.medianRatio;
    state.counters["vs_flat_target"] = 2.0;
    state.counters["allocs_per_choice"] = choices ? static_cast<double>(allocations) / static_cast<double>(choices) : 0;
    state.counters["allocs_target"] = 0;
}
BENCHMARK(BM_SpawnPointScore64)->Name("SpawnPointScore/64/engine");

// The flat loop alone, for its own figure beside the engine's.
void BM_SpawnPointScore64Flat(benchmark::State& state) {
    PointField field;
    const engine::Matrix4x4 inverse = EnemySpawner::SpawnBoxFrame({3, 0, -2}, 30).inverse();
    for (auto _ : state) benchmark::DoNotOptimize(field.FlatChoice(inverse, 0.5f));
}
BENCHMARK(BM_SpawnPointScore64Flat)->Name("SpawnPointScore/64/flat");

// Root <- child <- grandchild, each child's programme reporting to its
// parent; four subscribers: two on the root's die event, one on its
// last-enemy event, one on the child's die event.
struct SpawnerTree {
    engine::Application app;
    EnemySpawner* root = nullptr;
    EnemySpawnerExtra* child = nullptr;
    EnemySpawnerExtra* grandchild = nullptr;
    std::vector<UnitSpawned*> records;
    long heard = 0;

    explicit SpawnerTree(int recordCount) {
        engine::GameObject* rootObject = engine::GameObject::Create("EnemySpawnRoot");
        root = rootObject->AddComponent<EnemySpawner>();
        root->isSceneSpawner = true;
        auto make = [&](const std::string& name, EnemySpawner* parent) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(parent->transform());
            auto* programme = go->AddComponent<EnemySpawnProgramme>();
            programme->reportUnitToParentSpawner = true;
            programme->spawnEvents.resize(1);  // one pending event: the programme has not ended
            auto* s = go->AddComponent<EnemySpawnerExtra>();
            s->spawnProgramme = programme;
            s->parentSpawner = parent;
            return s;
        };
        child = make("Child", root);
        grandchild = make("Grandchild", child);
        root->unitDieEvent.Add([this](UnitSpawned*) { ++heard; });
        root->unitDieEvent.Add([this](UnitSpawned* u) { heard += u->assignEnemyWeight; });
        root->lastUnitDieEvent.Add([this](UnitSpawned*, bool) { ++heard; });
        child->unitDieEvent.Add([this](UnitSpawned*) { ++heard; });
        engine::GameObject* units = engine::GameObject::Create("Units");
        for (int i = 0; i < recordCount; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Unit");
            go->transform()->SetParent(units->transform());
            records.push_back(go->AddComponent<UnitSpawned>());
        }
    }
    void BornAll() {
        for (UnitSpawned* r : records) r->init(grandchild, 2, EnemyDieEventEnum::NONE);
    }
};

void BM_SpawnerDeath3(benchmark::State& state) {
    constexpr int kBatch = 256;
    SpawnerTree tree(kBatch);
    double seconds = 0;
    for (auto _ : state) {
        tree.BornAll();  // untimed: the births that the deaths count down
        const double start = ThreadCpuSeconds();
        for (UnitSpawned* r : tree.records) tree.grandchild->onUnitDie(r, true);
        const double spent = ThreadCpuSeconds() - start;
        state.SetIterationTime(spent);
        seconds += spent;
    }
    benchmark::DoNotOptimize(tree.heard);
    const double deaths = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ns_per_death"] = deaths > 0 ? seconds / deaths * 1e9 : 0;
    state.counters["target_ns"] = 300;
}
BENCHMARK(BM_SpawnerDeath3)->Name("SpawnerDeath/3")->UseManualTime();

// The spawner's chest step, reached as the spawner itself calls it.
struct SpawnerChestAccess : EnemySpawner {
    using EnemySpawner::spawnChest;
};

// A spawn point whose whole square lies under a chest already placed, and a
// spawner with a chest template of a unit box.
struct ChestArena {
    engine::Application app;
    EnemySpawner* spawner = nullptr;
    EnemySpawnPoint* point = nullptr;
    EnemySpawnEvent event;
    float radius = 0;
    int32_t mask = 0;
    std::vector<engine::Vector3> spots;  // the raw side's four query centres

    ChestArena() {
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
        for (int i = 0; i < 4; ++i) spots.push_back(point->RandomPos());
        engine::Application::StepFrame(0.02);  // the colliders enter the physics world
    }
    void Engine() { (spawner->*(&SpawnerChestAccess::spawnChest))(event, point); }
    // True when some spot is free (never, in this arena).
    bool Raw() const {
        bool free = false;
        for (const engine::Vector3& s : spots) free |= !engine::Physics::CheckSphere(s, radius, mask);
        return free;
    }
};

void BM_ChestPlacement4(benchmark::State& state) {
    ChestArena arena;
    constexpr int kCallsPerSide = 200;
    auto engineSide = [&] {
        for (int i = 0; i < kCallsPerSide; ++i) arena.Engine();
    };
    auto rawSide = [&] {
        for (int i = 0; i < kCallsPerSide; ++i) benchmark::DoNotOptimize(arena.Raw());
    };
    for (auto _ : state) arena.Engine();
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 20 : 400, engineSide, rawSide);
    state.counters["engine_ns_per_step"] = f.oursMedian / kCallsPerSide * 1e9;
    state.counters["raw_ns_per_4"] = f.peerMedian / kCallsPerSide * 1e9;
    state.counters["vs_raw_median"] = f.medianRatio;
    state.counters["vs_raw_target"] = 1.3;
    state.counters["free_spots"] = arena.Raw() ? 1 : 0;  // 0: every try overlapped
}
BENCHMARK(BM_ChestPlacement4)->Name("ChestPlacement/4/engine");

void BM_ChestPlacement4Raw(benchmark::State& state) {
    ChestArena arena;
    for (auto _ : state) benchmark::DoNotOptimize(arena.Raw());
}
BENCHMARK(BM_ChestPlacement4Raw)->Name("ChestPlacement/4/raw");

// Eight loops of eight corners, each loop between two children that are
// not loops, each corner beside a child that is not a corner.
void BM_BoxWallLoops(benchmark::State& state) {
    engine::Application app;
    engine::GameObject* walls = engine::GameObject::Create("Walls");
    auto* creator = walls->AddComponent<BoxWallCreator>();
    for (int g = 0; g < 8; ++g) {
        engine::GameObject::Create("Marker", walls->transform());
        engine::GameObject* group = engine::GameObject::Create("group" + std::to_string(g), walls->transform());
        for (int c = 0; c < 8; ++c) {
            engine::GameObject::Create("point" + std::to_string(c), group->transform());
            engine::GameObject::Create("Pivot", group->transform());
        }
    }
    long allocations = 0, walks = 0, corners = 0;
    for (auto _ : state) {
        const long before = g_Allocations.load(std::memory_order_relaxed);
        for (engine::Transform* group : creator->LoopGroups())
            for (engine::Transform* corner : BoxWallCreator::enumPointInGroup(group)) {
                benchmark::DoNotOptimize(corner);
                ++corners;
            }
        allocations += g_Allocations.load(std::memory_order_relaxed) - before;
        ++walks;
    }
    state.counters["corners_per_walk"] = walks ? static_cast<double>(corners) / static_cast<double>(walks) : 0;
    state.counters["allocs_per_walk"] = walks ? static_cast<double>(allocations) / static_cast<double>(walks) : 0;
    state.counters["allocs_target"] = 0;
}
BENCHMARK(BM_BoxWallLoops)->Name("BoxWallLoops/8x8");

// ---- BattleStage/601 ----------------------------------------------------------------------

// Stage 601 as `brawlden --stage 601` plays it: the start scene's new game
// in a data folder of its own, the ready panel's checks, the level load and
// the autopilot at the controls, timed from the first frame after the start
// scene to the driver's win event.
struct StageFigures {
    double simulated = 0, real = 0, cpu = 0;  // seconds
    std::array<double, engine::StepProfile::Count> shares{};
    bool won = false;
};

bool RunStage(double limit, StageFigures& out) {
    constexpr double kFrame = 1.0 / 60.0;
    std::string folder = (std::filesystem::temp_directory_path() / "bd-bench-stage-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return false;
    bool played = false;
    {
        engine::Application app;
        const std::string content = BD_CONTENT_DIR;
        GameConfig::Load(content + "/config/build.json");
        engine::ProjectSettings::Load(content + "/config/project.json").Apply();
        engine::Folders::SetContentRoot(content);
        engine::Folders::SetPersistentDataPath(folder);
        InstallDeviceStandIns();
        app.AddModule<engine::NavigationModule>();
        app.AddModule<engine::AnimationModule>();
        engine::ContentLoader loader(content);
        loader.Install();
        app.AddModule<engine::UIModule>();
        *BattleReport::quiet = true;
        engine::SceneManager::LoadScene("StartPageScene");
        engine::Application::StepFrame(kFrame);
        int exitCode = 5;
        engine::Ref<StageRunner> runner = StageRunner::Start({601, 1, StageRunner::Pilot::Attack, true}, exitCode);
        engine::StepProfile::Reset();
        engine::StepProfile::SetEnabled(true);
        const double t0 = engine::Time::time();
        const auto r0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        while (runner && runner->result() == StageRunner::Result::None && exitCode == 5 &&
               engine::Time::time() - t0 < limit)
            if (!engine::Application::StepFrame(kFrame)) break;
        out.cpu = ThreadCpuSeconds() - c0;
        out.real = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        engine::StepProfile::SetEnabled(false);
        out.simulated = engine::Time::time() - t0;
        for (int i = 0; i < engine::StepProfile::Count; ++i)
            out.shares[static_cast<size_t>(i)] = engine::StepProfile::Seconds(static_cast<engine::StepProfile::Section>(i));
        out.won = runner && runner->result() == StageRunner::Result::Won;
        played = exitCode == 5;  // not refused, the level loaded
    }
    *BattleReport::quiet = false;  // after the run's end, whose hash line it silences too
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return played;
}

void BattleStage601(benchmark::State& state) {
    // The whole stage; the short mode plays its first 10 simulated seconds.
    const double limit = ShortRun() ? 10.0 : 600.0;
    StageFigures f;
    for (auto _ : state) {
        if (!RunStage(limit, f)) {
            state.SkipWithError("stage 601 was refused or its level did not load");
            return;
        }
        state.SetIterationTime(f.real);
    }
    state.counters["sim_x_cpu"] = f.cpu > 0 ? f.simulated / f.cpu : 0;
    state.counters["sim_x_cpu_target"] = 200;
    state.counters["sim_x_real"] = f.real > 0 ? f.simulated / f.real : 0;
    double counted = 0;
    for (int i = 0; i < engine::StepProfile::Count; ++i) {
        const auto section = static_cast<engine::StepProfile::Section>(i);
        const double pct = f.real > 0 ? 100.0 * f.shares[static_cast<size_t>(i)] / f.real : 0;
        counted += pct;
        state.counters[std::string(engine::StepProfile::Name(section)) + "_pct"] = pct;
    }
    state.counters["other_pct"] = f.real > 0 ? 100.0 - counted : 0;
    state.counters["simulated_s"] = f.simulated;
    state.counters["won"] = f.won ? 1 : 0;
    state.SetLabel("target sim_x_cpu >= 200 (aim 2000); campaign_pct above 0 and <= 5");
}
BENCHMARK(BattleStage601)->Name("BattleStage/601")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// The ladder fight as the game runs it (the project's settings, modules and
// content), timed from the scene's load to the end event.
struct LadderFigures {
    double simulated = 0, real = 0;                     // seconds
    std::array<double, engine::StepProfile::Count> shares{};
    bool ended = false;
};

bool RunLadderFight(double limit, LadderFigures& out) {
    constexpr double kFrame = 1.0 / 60.0;
    auto app = std::make_unique<engine::Application>();
    const std::string content = BD_CONTENT_DIR;
    GameConfig::Load(content + "/config/build.json");
    GameConfig::OnlineMode = false;
    engine::ProjectSettings::Load(content + "/config/project.json").Apply();
    app->AddModule<engine::NavigationModule>();
    app->AddModule<engine::AnimationModule>();
    engine::ContentLoader loader(content);
    loader.Install();
    app->AddModule<engine::UIModule>();

    // A profile that loads nothing, holding the ladder stage and the fight.
    engine::GameObject* go = engine::GameObject::Create("Profile");
    go->SetActive(false);
    auto* inv = go->AddComponent<Inventory>();
    inv->persistentInstance = true;
    inv->charInfoRes = go->AddComponent<CharInfoRes>();
    inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
    inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
    inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
    go->SetActive(true);
    engine::GameObject* chars = engine::Resources::Load("Combat/Characters");
    engine::GameObject* weapons = engine::Resources::Load("Combat/Weapons");
    engine::GameObject* stages = engine::Resources::Load("Data/StageInfoRes");
    if (!chars || !weapons || !stages) return false;
    std::vector<CharInfo*> fighters = chars->GetComponentsInChildren<CharInfo>(true);
    if (fighters.size() < 2) return false;
    // The content characters carry no weapon: armed as the Wave fight arms them.
    for (CharInfo* c : fighters) {
        engine::Transform* w = weapons->transform()->Find(c->gameObject()->GetName() == "Tinker" ? "TwinGuns" : "Sword");
        if (w && !c->defaultWeaponPrefab) c->defaultWeaponPrefab = w->gameObject()->GetComponent<AbstractWeaponOnHand>();
    }
    for (StageInfo* st : stages->GetComponentsInChildren<StageInfo>(true))
        if (st->stageId == 871) inv->battleStageInfo = st;
    if (!inv->battleStageInfo) return false;
    auto set = std::make_shared<LadderFightSetting>();
    for (int i = 0; i < 3; ++i) {
        set->m_PlayerCharArray.push_back(CharAttrib::createCharAttrib(fighters[static_cast<size_t>(i) % 2]));
        set->m_EnemyCharArray.push_back(CharAttrib::createCharAttrib(fighters[static_cast<size_t>(i + 1) % 2]));
    }
    set->m_IsPlayerWin = true;
    inv->ladderFightSet = set;
    engine::Application::StepFrame(kFrame);

    engine::StepProfile::Reset();
    engine::StepProfile::SetEnabled(true);
    const double t0 = engine::Time::time();
    const auto r0 = std::chrono::steady_clock::now();
    engine::SceneManager::LoadScene(inv->battleStageInfo->levelName);
    engine::Application::StepFrame(kFrame);  // the scene is built at the frame's end
    BattleLogicControllerAuto* driver = BattleLogicControllerAuto::findInstance();
    if (!driver) return false;
    bool ended = false;
    driver->battleEndEvent.Add([&ended](bool) { ended = true; });
    while (!ended && engine::Time::time() - t0 < limit) engine::Application::StepFrame(kFrame);
    const auto r1 = std::chrono::steady_clock::now();
    engine::StepProfile::SetEnabled(false);
    out.simulated += engine::Time::time() - t0;
    out.real += std::chrono::duration<double>(r1 - r0).count();
    for (int i = 0; i < engine::StepProfile::Count; ++i)
        out.shares[static_cast<size_t>(i)] += engine::StepProfile::Seconds(static_cast<engine::StepProfile::Section>(i));
    out.ended = ended;
    app.reset();
    return true;
}

void BM_LadderFight3v3(benchmark::State& state) {
    LadderFigures f;
    for (auto _ : state) {
        LadderFigures one;
        if (!RunLadderFight(ShortRun() ? 60.0 : 300.0, one)) {
            state.SkipWithError("the ladder stage's scene or its content is missing");
            return;
        }
        state.SetIterationTime(one.real);
        f.simulated += one.simulated;
        f.real += one.real;
        for (size_t i = 0; i < f.shares.size(); ++i) f.shares[i] += one.shares[i];
        f.ended = one.ended;
    }
    state.counters["sim_x_real"] = f.real > 0 ? f.simulated / f.real : 0;
    for (int i = 0; i < engine::StepProfile::Count; ++i) {
        const auto section = static_cast<engine::StepProfile::Section>(i);
        state.counters[std::string(engine::StepProfile::Name(section)) + "_pct"] =
            f.real > 0 ? 100.0 * f.shares[static_cast<size_t>(i)] / f.real : 0;
    }
    state.counters["simulated_s"] = f.simulated;
    state.counters["ended"] = f.ended ? 1 : 0;
    state.SetLabel("target 0 < campaign_pct <= 2");
}
BENCHMARK(BM_LadderFight3v3)->Name("LadderFight/3v3")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
