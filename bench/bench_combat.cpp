// Combat's per-step work on the arena floor:
//   - the unit physics step of 33 units (stats, timers, the action update
//     with a moving skill and knock-back), per unit, with the character
//     controller's move and without it (controllers off: the bounded moves
//     skip the sweep);
//   - one DAMAGE_MULTIPLE event over 30 targets in its area, without damage
//     texts.
// Each figure prints beside its target.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/actions/UnitActions.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "profile/defs/NPCInfo.h"

namespace {

struct Arena {
    std::unique_ptr<engine::Application> app;
    engine::GameObject* defs = nullptr;
    std::vector<Unit*> units;
    engine::Animation* model = nullptr;

    Arena() : app(std::make_unique<engine::Application>()) {
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        defs = engine::GameObject::Create("Defs");
        defs->SetActive(false);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("IOFloor"));
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    // A model with the clips the benchmark's actions play.
    engine::Animation* Model() {
        if (model) return model;
        engine::GameObject* go = engine::GameObject::Create("Model", defs->transform());
        model = go->AddComponent<engine::Animation>();
        model->m_PlayAutomatically = false;
        for (const char* name : {"Idle", "Attack"}) {
            auto clip = std::make_unique<engine::AnimationClip>();
            clip->SetName(name);
            clip->m_Length = 0.6f;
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
    for (int i = 0; i < 33; ++i)
        arena.Make(info, 2, {static_cast<float>(i % 11) * 6 - 30, 0, static_cast<float>(i / 11) * 6 - 6});
    Arena::Steps(3);
    for (Unit* u : arena.units) u->characterController->SetEnabled(withMove);
    int step = 0;
    for (auto _ : state) {
        for (Unit* u : arena.units) {
            if (u->LatestActionEnum() != ActionEnum::MELEE_ATTACK) u->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
            if (step % 25 == 0) u->addImpact({0, 0, 3});
            u->OnPhysicsStep();
        }
        ++step;
    }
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
        const float a = static_cast<float>(i) * 12 * engine::Mathf::Deg2Rad;
        targets.push_back(arena.Make(tough, 2, {std::sin(a) * 5, 0, std::cos(a) * 5}));
    }
    Arena::Steps(3);
    int calls = 0;
    for (auto _ : state) {
        hero->executeSkillEvent(skill, 1, 0, 0);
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
    std::string shortTime = "--benchmark_min_time=0.01s";
    const char* shortRun = std::getenv("BD_BENCH_SHORT");
    if (shortRun && shortRun[0] == '1') args.push_back(shortTime.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
