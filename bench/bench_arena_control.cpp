// The arena bot control and the snapshot suppression.
//
// BM_BotStep_VsPathQueries: eight bots handed to the client on the arena
// map ArenaMap01, each deciding one physics step (BattleAIControl::
// StepControl: target search, attack position, path upkeep, aiming and the
// snapshot), against eight plain navigation path queries between the same
// endpoints (each bot to its target, or to where it walks), interleaved
// pair by pair. The figures: the median time per bot and step (target at
// most 40 us) and the median of the per-pair ratios.
//
// BM_WalkingMessages: a unit walking straight at its base speed through
// the control's sending, in walks of 2 s (14 m, inside the map) each from
// the same start, for 10 s; the figure: messages sent per unit and second
// (target at most 6), beside the unsuppressed 50.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "bench/PairedTiming.h"
#include "bench/PeerCounters.h"
#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/GunModule.h"
#include "arena/weapons/Pickups.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/net/NetCommandId.h"

namespace {

constexpr int kBots = 8;

// The arena map with the content's unit template and tables, a replica and
// eight members on the map, each driven by a bot control.
struct Arena {
    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    engine::ContentLoader loader{BD_CONTENT_DIR};
    Zestrun::LobbyManager* room = nullptr;
    std::vector<Zestrun::BattleAIControl*> bots;

    Arena() {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::TrailRenderer>();
        (void)engine::TypeOf<engine::Outline>(), (void)engine::TypeOf<Zestrun::GunModule>();
        (void)engine::TypeOf<engine::Canvas>(), (void)engine::TypeOf<engine::Image>();
        (void)engine::TypeOf<Zestrun::BattleUnitBillboard>(), (void)engine::TypeOf<engine::SphereCollider>();
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        app->AddModule<engine::PhysicsWorld>();
        app->AddModule<engine::AnimationModule>();
        app->AddModule<engine::NavigationModule>();
        loader.Install();
        Zestrun::StaticResManager::LoadTableFrom(
            *engine::Resources::Load<Zestrun::CharInfoRes>("Arena/Tables/CharInfoRes"));
        Zestrun::StaticResManager::LoadTableFrom(
            *engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes"));
        engine::SceneManager::LoadScene("ArenaMap01");
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
        room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
        room->m_DummyTemplate = engine::Resources::Load<Zestrun::DummyUnit>("Arena/Templates/Unit");
        room->PlayerIndex = 1;
        for (int i = 0; i < kBots; ++i) {
            auto m = std::make_shared<Pb::CreateCharInfo>();
            m->set_playerindex(static_cast<uint32_t>(10 + i));
            m->mutable_transformattrib()->set_xpos(static_cast<float>((i % 4) * 6 - 9));
            m->mutable_transformattrib()->set_zpos(static_cast<float>((i / 4) * 12 - 6));
            m->mutable_unitattrib()->set_charinfoid(10006);
            m->mutable_unitattrib()->set_level(1);
            m->mutable_unitattrib()->set_maxhp(100);
            m->mutable_unitattrib()->set_curhp(100);
            m->mutable_unitattrib()->mutable_gunattrib()->set_guntype(20001);
            m->mutable_unitattrib()->mutable_gunattrib()->set_gunfrontlevel(1);
            room->InstantiateDummuUnit(m);
            Zestrun::DummyUnit* unit = room->UnitOf(static_cast<uint32_t>(10 + i));
            auto* bot = unit->gameObject()->AddComponent<Zestrun::BattleAIControl>();
            bot->AssignPlayerAI(unit);
            bot->SetEnabled(false);  // stepped by hand
            bots.push_back(bot);
        }
        room->GameStart();
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
    }
    void StepBots() {
        for (Zestrun::BattleAIControl* bot : bots) bot->StepControl();
        Zestrun::NetworkManager::I()->m_SendQueue.clear();
    }
    // The world moves on (units walk by the applied snapshots), untimed.
    static void Frame() { engine::Application::StepFrame(engine::Time::fixedDeltaTime()); }
};

// The peer: a path query per bot from its unit to where its path leads.
void PathQueries(const Arena& arena, engine::NavMeshPath& path) {
    for (const Zestrun::BattleAIControl* bot : arena.bots) {
        const engine::Vector3 from = bot->m_PlayerDummy->transform()->position();
        engine::NavMesh::FindPath(from, bot->m_PathDestination, bot->m_PlayerDummy->PathSearchQueryFilter, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}

void BM_BotStep_VsPathQueries(benchmark::State& state) {
    Arena arena;
    engine::NavMeshPath path;
    for (int i = 0; i < 100; ++i) {  // the bots find targets and paths
        arena.StepBots();
        Arena::Frame();
    }
    for (auto _ : state) {
        arena.StepBots();
        Arena::Frame();
    }
    // Between pairs the world moves on (untimed), so each pair is a fresh step.
    const bench::PairedFigures f = bench::TimePairs(
        bench::ShortRun() ? 20 : 400, [] { Arena::Frame(); }, [&] { arena.StepBots(); }, [] {},
        [&] { PathQueries(arena, path); });
    state.counters["us_per_bot_step"] = f.oursMedian / kBots * 1e6;
    state.counters["target_us_max"] = 40;
    state.counters["ratio_vs_path_queries"] = f.medianRatio;
    int attacking = 0;  // the bots are at work: each has a target
    for (const Zestrun::BattleAIControl* bot : arena.bots)
        attacking += bot->CurrentAutoPlayCommand() == Zestrun::BattleAIControl::CommandEnum::ATTACK_UNIT;
    state.counters["bots_attacking"] = attacking;
}
BENCHMARK(BM_BotStep_VsPathQueries)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_WalkingMessages(benchmark::State& state) {
    Arena arena;
    Zestrun::BattleAIControl* bot = arena.bots[0];
    Zestrun::DummyUnit* unit = bot->m_PlayerDummy.Get();
    const int frames = bench::ShortRun() ? 100 : 500;  // 2 s or 10 s at 50 steps a second
    const auto sentBefore = bot->m_SentCount[static_cast<uint16_t>(Zestrun::NetCommandId::SYS_AI_MOVE)];
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            if (f % 100 == 0) {
                const engine::Vector3 at = unit->transform()->position();
                unit->transform()->SetPosition(engine::Vector3(-9, at.y, -8));
            }
            Pb::CmdUnitSnapShot s;
            s.set_playerindex(unit->PlayerIndex);
            s.set_frameindex(arena.room->FrameIndex());
            s.set_movevecz(1);
            s.set_curstate(static_cast<uint32_t>(Zestrun::ActionEnum::WALK));
            const engine::Vector3 p = unit->transform()->position();
            s.mutable_transformattrib()->set_xpos(p.x);
            s.mutable_transformattrib()->set_zpos(p.z);
            s.mutable_transformattrib()->set_facevecz(1);
            bot->SendUnitSnapShot(static_cast<uint16_t>(Zestrun::NetCommandId::SYS_AI_MOVE), s, false);
            Arena::Frame();
        }
    }
    const double seconds = frames * engine::Time::fixedDeltaTime();
    const auto sent = bot->m_SentCount[static_cast<uint16_t>(Zestrun::NetCommandId::SYS_AI_MOVE)] - sentBefore;
    state.counters["messages_per_unit_second"] = sent / seconds;
    state.counters["target_max"] = 6;
    state.counters["unsuppressed"] = 1 / engine::Time::fixedDeltaTime();
}
BENCHMARK(BM_WalkingMessages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
