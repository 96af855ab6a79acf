// Combat hot paths, in the release build; each figure prints beside its
// target:
//   calcAttackDamage        one hit through the damage formula, the
//                           attacker's and defender's slots read through
//                           their stats (target <= 100 ns);
//   BulletPool/take+return  a bullet taken from the pool and given back,
//   BulletPool/instantiate  against a copy of the same template made and
//                           destroyed (target: the pool >= 5x cheaper);
//   UnitPhysicsStep33       the unit physics step of 33 units (stats,
//                           timers, the action update with a moving skill
//                           and knock-back), per unit, with the character
//                           controller's move and without it (controllers
//                           off: the bounded moves skip the sweep);
//   DamageMultiple          one DAMAGE_MULTIPLE event over 30 targets in its
//                           area, without damage texts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/actions/UnitActions.h"
#include "combat/bullets/Bullet.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "profile/defs/NPCInfo.h"

namespace {

// Figures in nanoseconds per iteration, keyed by benchmark name. Summary fills the map during the
// run and main reads it afterwards. Reading a name that has no figure inserts 0, which main takes
// as "did not run".
std::map<std::string, double>& Means() {
    static std::map<std::string, double> means;
    return means;
}

// The attacker side of a hit: stats and a side, nothing else.
class BenchAttacker : public engine::Component, public IAttacker {
public:
    // Has to be set before the first hit, since UnitAttribComponent hands it straight out. The
    // pointer is borrowed, not owned.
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

// Builds the definition and the stats on two separate objects. The info is filled in and assigned
// before onStart, which is called by hand because CalcAttackDamage steps no frames that could
// start the component.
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

// Both sides' battle attributes are worked out once before the loop, so an iteration times the
// damage formula and not calcBattleAttrib.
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
        // Keeps the optimiser from dropping a call whose result is otherwise unused.
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel("target: <= 100 ns per hit (release)");
}

// The object is made inactive before it gets its components, so the template itself never acts as
// a bullet in flight. The trail sits on a child object, so copying the template copies a small
// hierarchy and not just one object.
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
    // One take and return before timing starts, so that a bullet is already waiting when the loop
    // begins. The loop holds one bullet at a time, well within the template's cacheSize of 8.
    Bullet::DestroyToCache(Bullet::InstantiateFromCache(tmpl, {}, engine::Quaternion::identity));
    for (auto _ : state) {
        Bullet* b = Bullet::InstantiateFromCache(tmpl, {1, 0, 2}, engine::Quaternion::identity);
        // No frame is stepped in this loop, so the scheduled call would not come due here; it is
        // dropped before the bullet goes back.
        b->CancelInvoke();  // the trail restore a reused bullet schedules
        Bullet::DestroyToCache(b);
    }
    // Pairs with CacheEnable above. The cache is switched through static calls and not through the
    // app object, so it is turned off while this application still exists.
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
        // Destroys at once, so the cost falls inside the timed iteration. No frame runs here that
        // could carry out a deferred destroy.
        engine::Object::DestroyImmediate(b->gameObject());
    }
    state.SetLabel("the pool's peer");
}

class Summary : public benchmark::ConsoleReporter {
public:
    // Stores each figure, then lets the console reporter print as usual. The accumulated time is
    // in seconds for the whole run: 0.01 s over 100000 iterations gives 0.01 * 1e9 / 100000 = 100
    // ns. Aggregate rows are skipped, as are runs with no iterations, which would divide by zero.
    // When a case is repeated, the last repetition replaces the earlier ones.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                Means()[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// These names are also the keys main looks up in Means(). A name changed here but not there makes
// its summary row vanish without an error.
BENCHMARK(CalcAttackDamage)->Name("calcAttackDamage");
BENCHMARK(PoolTakeReturn)->Name("BulletPool/take+return");
BENCHMARK(InstantiateDestroy)->Name("BulletPool/instantiate+destroy");

namespace {

// One world for one benchmark run. The application is created before any object in it and goes
// away with the arena; the other pointers are never deleted here.
struct Arena {
    std::unique_ptr<engine::Application> app;
    engine::GameObject* defs = nullptr;
    std::vector<Unit*> units;
    engine::Animation* model = nullptr;

    Arena() : app(std::make_unique<engine::Application>()) {
        // Applied before anything else because the floor below and the units in Make look their
        // layers up by name.
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        defs = engine::GameObject::Create("Defs");
        // Definitions, the model and the skills are created under this inactive parent, so they
        // serve as data and do not take part in the scene.
        defs->SetActive(false);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("IOFloor"));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
        // units are placed.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    // A model with the clips the benchmark's actions play.
    engine::Animation* Model() {
        // Built on the first call and shared by every NPCInfo made afterwards.
        if (model) return model;
        engine::GameObject* go = engine::GameObject::Create("Model", defs->transform());
        model = go->AddComponent<engine::Animation>();
        model->m_PlayAutomatically = false;
        for (const char* name : {"Idle", "Attack"}) {
            auto clip = std::make_unique<engine::AnimationClip>();
            clip->SetName(name);
            clip->m_Length = 0.6f;
            // The raw pointer has to be taken before the move below, which leaves clip empty. From
            // then on the asset store owns the clip.
            model->m_Clips.emplace_back(clip.get());
            engine::AssetStore::Adopt(std::move(clip));
        }
        engine::GameObject::Create("Reference", go->transform());
        return model;
    }
    NPCInfo* Info(int hp) {
        engine::GameObject* holder = engine::GameObject::Create("Npc", defs->transform());
        auto* info = holder->AddComponent<NPCInfo>();
        auto* ref = holder->AddComponent<DynLoadedAnimation>();
        ref->resRef = Model();
        info->modelPrefabRef = ref;
        info->bodyRadius = 0.5f;
        info->bodyHeight = 2;
        info->initUnitAttrib.hpMax = hp;
        info->initUnitAttrib.phyAtk = 100;
        info->initUnitAttrib.moveSpeed = 100;
        return info;
    }
    // The unit stays inactive while its components are added and npcInfo and sideId are set.
    // Activating it last means it wakes up complete; activating it earlier would expose a
    // half-built unit. Side 1 goes on the player layer, any other side on the enemy layer.
    Unit* Make(NPCInfo* info, int side, const engine::Vector3& at, float yaw = 0) {
        engine::GameObject* go = engine::GameObject::Create("Unit");
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer(side == 1 ? "UnitsPlayer" : "UnitsEnemy"));
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter({0, 1.08f, 0});
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        go->AddComponent<NPCAttribCPN>()->npcInfo = info;
        Unit* u = go->AddComponent<Unit>();
        u->sideId = side;
        go->SetActive(true);
        units.push_back(u);
        return u;
    }
    SkillInfo* Skill(std::vector<SkillEvent> events, bool locomotion) {
        auto* s = engine::GameObject::Create("Skill", defs->transform())->AddComponent<SkillInfo>();
        s->animationName = "Attack";
        s->levelInfoArray.resize(1);
        s->events = std::move(events);
        s->targetMask = SkillTargetEnum::HOSTILE;
        if (locomotion) {
            s->locomotionEnable = true;
            // A straight line from 0 at time 0 to 1.5 at time 1, so it reads 0.75 at time 0.5.
            s->locomotionZ = engine::AnimationCurve::Linear(0, 0, 1, 1.5f);
        }
        return s;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }
};

SkillEvent Event(float t, SkillEventEnum kind) {
    SkillEvent e;
    e.eventTime = t;
    e.skillEventType = kind;
    return e;
}

// 33 units spread out, each playing a moving skill with a few cheap events
// and being knocked back now and then.
void UnitPhysicsStep(benchmark::State& state, bool withMove) {
    Arena arena;
    NPCInfo* info = arena.Info(100000);
    SkillInfo* skill =
        arena.Skill({Event(0, SkillEventEnum::ACCEPT_BUFFER_ACTION), Event(0.2f, SkillEventEnum::ACCEPT_ACTION_ON),
                     Event(0.4f, SkillEventEnum::ACCEPT_ACTION_OFF), Event(0.6f, SkillEventEnum::ACCEPT_BUFFER_ACTION_OFF)},
                    true);
    // Lays the units out in 3 rows of 11, 6 apart, so that bodies of radius 0.5 do not touch. For
    // i = 16, 16 % 11 = 5 gives x = 0 and the integer division 16 / 11 = 1 gives z = 0.
    for (int i = 0; i < 33; ++i)
        arena.Make(info, 2, {static_cast<float>(i % 11) * 6 - 30, 0, static_cast<float>(i / 11) * 6 - 6});
    // Three frames, 0.06 s in all, let the new units start up before anything is timed.
    Arena::Steps(3);
    // Switched only after the start-up frames, so both variants begin from the same set-up and
    // differ just in the controller.
    for (Unit* u : arena.units) u->characterController->SetEnabled(withMove);
    int step = 0;
    for (auto _ : state) {
        for (Unit* u : arena.units) {
            // Asks for the skill again whenever the unit's latest action is something else, so the
            // loop keeps measuring attacking units and not idle ones.
            if (u->LatestActionEnum() != ActionEnum::MELEE_ATTACK) u->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
            // Knocks all the units back on the same step, at steps 0, 25, 50 and so on. The cost
            // is averaged into the figure.
            if (step % 25 == 0) u->addImpact({0, 0, 3});
            // Called directly and not through StepFrame, so the rest of the engine's frame stays
            // out of the measurement.
            u->OnPhysicsStep();
        }
        ++step;
    }
    // The rate is unit steps per second, and kInvert turns it into seconds per unit step: 10000
    // iterations in 0.33 s make 330000 unit steps, or 1e-6 s each.
    state.counters["per_unit_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 33, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(withMove ? "with the controller move (reported)" : "target <= 2000 ns per unit");
}

void DamageMultiple30(benchmark::State& state) {
    Arena arena;
    NPCInfo* tough = arena.Info(2000000);
    SkillEvent sweep = Event(0, SkillEventEnum::DAMAGE_MULTIPLE);
    sweep.paraEulerAngles = {90, 180, 8};
    sweep.paraDamageType = DamageType::PHY_MELEE;
    sweep.para1 = -90;
    SkillInfo* skill = arena.Skill({sweep}, false);
    Unit* hero = arena.Make(arena.Info(1000), 1, {0, 0, 0});
    std::vector<Unit*> targets;
    for (int i = 0; i < 30; ++i) {
        // Steps of 12 degrees take 30 targets once round the circle, at distance 5 from the hero.
        // For i = 5 the angle is 60 degrees, which puts the target near (4.33, 0, 2.5).
        const float a = static_cast<float>(i) * 12 * engine::Mathf::Deg2Rad;
        targets.push_back(arena.Make(tough, 2, {std::sin(a) * 5, 0, std::cos(a) * 5}));
    }
    Arena::Steps(3);
    int calls = 0;
    for (auto _ : state) {
        hero->executeSkillEvent(skill, 1, 0, 0);
        // Refills the targets every 1000 events with the clock stopped, so the sweep keeps hitting
        // living units. With 2000000 hit points, each target can take up to 2000 damage per event
        // between refills.
        if (++calls % 1000 == 0) {
            state.PauseTiming();
            for (Unit* t : targets) t->stats()->initializeHpMp(2000000, 0);
            state.ResumeTiming();
        }
    }
    state.SetLabel("target <= 60000 ns per event");
}

BENCHMARK_CAPTURE(UnitPhysicsStep, without_move, false)->Name("UnitPhysicsStep33/without_move");
BENCHMARK_CAPTURE(UnitPhysicsStep, with_move, true)->Name("UnitPhysicsStep33/with_move");
BENCHMARK(DamageMultiple30)->Name("DamageMultiple/30_targets");

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // Has to outlive Initialize, because args holds a pointer into this string's buffer.
    std::string shortTime = "--benchmark_min_time=0.01s";
    const char* shortRun = std::getenv("BD_BENCH_SHORT");
    if (shortRun && shortRun[0] == '1') args.push_back(shortTime.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Read only after the benchmarks have run. A case left out by a filter reads as 0, and the
    // checks below then skip its row.
    auto& m = Means();
    std::printf("\n%-34s %12s  %s\n", "case", "figure", "target");
    if (double d = m["calcAttackDamage"]; d > 0) std::printf("%-34s %9.1f ns  %s\n", "calcAttackDamage", d, "<= 100 ns");
    // One iteration steps all 33 units, so the mean is divided by 33: 33000 ns per iteration
    // prints as 1000 ns per unit.
    if (double d = m["UnitPhysicsStep33/without_move"]; d > 0)
        std::printf("%-34s %9.1f ns  %s\n", "unit step per unit, without move", d / 33, "<= 2000 ns");
    if (double d = m["UnitPhysicsStep33/with_move"]; d > 0)
        std::printf("%-34s %9.1f ns  %s\n", "unit step per unit, with move", d / 33, "(reported)");
    if (double d = m["DamageMultiple/30_targets"]; d > 0)
        std::printf("%-34s %9.1f ns  %s\n", "DAMAGE_MULTIPLE over 30 targets", d, "<= 60000 ns");
    // The ratio needs both cases, so the row is left out if either did not run, which also avoids
    // dividing by zero. A copy at 1000 ns against a take at 100 ns prints as 10.0 x.
    const double pool = m["BulletPool/take+return"], copy = m["BulletPool/instantiate+destroy"];
    if (pool > 0 && copy > 0)
        std::printf("%-34s %9.1f x   %s  (pool %.0f ns, copy %.0f ns)\n", "bullet pool vs instantiate+destroy",
                    copy / pool, ">= 5x", pool, copy);
    // Targets are printed for the reader and not enforced: a missed one still ends with exit
    // status 0.
    return 0;
}
