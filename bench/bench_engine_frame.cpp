// Frame-loop cost: per-component OnFrame dispatch, a realistic frame of
// moving components, routine resumes, and creating and destroying objects.
// Counters report nanoseconds per unit of work (per component per frame, per
// routine resume, per object), with the target beside the figure where one
// is set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <time.h>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"
#include "engine/math/Vector3.h"

namespace {

bool ShortRun() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && v[0] == '1';
}

// Wall time of the timed loop, for counters in nanoseconds per unit of work.
class LoopClock {
public:
    LoopClock() : m_Start(std::chrono::steady_clock::now()) {}
    double NsPer(double units) const {
        const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - m_Start).count();
        return units > 0 ? ns / units : 0;
    }

private:
    std::chrono::steady_clock::time_point m_Start;  // when the timed loop began
};

// This thread's processor time: unlike the wall clock it does not count the
// time the thread waits while other programs have the processor.
double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

class Ticker : public engine::Component {
public:
    int frames = 0;  // OnFrame calls
    void OnFrame() override { ++frames; }
};

class Host : public engine::Component {};

// A game-like component: falls under gravity in the physics step, moves its
// transform in the frame, and reads back where it ended up after the frame.
class Mover : public engine::Component {
public:
    engine::Vector3 velocity{1, 0, 0.5f};  // units per second
    float highest = 0;                     // highest world height seen after a frame

    void OnPhysicsStep() override {
        velocity.y -= 9.81f * engine::Time::fixedDeltaTime();
        if (transform()->localPosition().y < 0 && velocity.y < 0) velocity.y = -velocity.y * 0.8f;  // bounce
    }
    void OnFrame() override {
        engine::Transform* t = transform();
        t->SetLocalPosition(t->localPosition() + velocity * engine::Time::deltaTime());
    }
    void OnLateFrame() override { highest = std::max(highest, transform()->position().y); }
};

// Other objects' memory between the movers' (a filler that is destroyed
// again, and one that stays), so neither objects nor components sit in
// creation order in memory.
class Filler : public engine::Component {};

engine::Routine Forever(int* resumes) {
    for (;;) {
        ++*resumes;
        co_yield nullptr;
    }
}

void BM_FrameOfComponents(benchmark::State& state) {
    const int count = ShortRun() ? 1000 : 10000;
    engine::Application app;
    for (int i = 0; i < count; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
    engine::Application::StepFrame(0.02);  // starts, and drops callbacks nobody overrides
    const LoopClock clock;
    for (auto _ : state) engine::Application::StepFrame(0.02);
    state.counters["ns_per_component"] = clock.NsPer(static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_FrameOfComponents)->Unit(benchmark::kMicrosecond);

/*
 * The realistic frame: 10,000 movers, each with three callbacks (physics
 * step, frame, late frame), reading and writing its transform, at 60 frames
 * per second (so a physics step in most frames). The objects are made in
 * groups of a root and three children, interleaved with other objects, some
 * of them destroyed again; the movers are added to the objects in shuffled
 * order, so the callback order walks memory out of order as a game's
 * scene does after a while of spawning and despawning.
 */
void BM_FrameOfMovingComponents(benchmark::State& state) {
    constexpr double kTargetNsPerComponent = 50;
    const int count = ShortRun() ? 1000 : 10000;
    engine::Application app;
    std::mt19937 rng(7);
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    std::vector<engine::GameObject*> dropped;
    engine::Transform* group = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Mover", i % 4 == 0 ? nullptr : group);
        if (i % 4 == 0) group = go->transform();
        go->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(i % 100), 1, static_cast<float>(i / 100)));
        objects.push_back(go);
        engine::GameObject* filler = engine::GameObject::Create("Filler");
        filler->AddComponent<Filler>();
        if (rng() % 2) dropped.push_back(filler);
    }
    for (engine::GameObject* go : dropped) engine::Object::Destroy(go);
    engine::Application::StepFrame(1.0 / 60);  // frees the dropped fillers
    std::shuffle(objects.begin(), objects.end(), rng);
    for (engine::GameObject* go : objects) go->AddComponent<Mover>();
    engine::Application::StepFrame(1.0 / 60);  // starts
    // Warm-up: caches, the allocator and the frame's own lists settle.
    for (int i = 0; i < 60; ++i) engine::Application::StepFrame(1.0 / 60);
    // One sample is a tenth of a second of play: six frames holding five
    // physics steps, so every sample does the same work, timed in the
    // thread's processor time. On a shared machine the mean follows whatever
    // else runs; the median is the typical sample and the minimum the
    // undisturbed one, and both stay put from run to run.
    constexpr int kFramesPerSample = 6;
    std::vector<double> perComponent;
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        for (int f = 0; f < kFramesPerSample; ++f) engine::Application::StepFrame(1.0 / 60);
        perComponent.push_back((ThreadCpuNs() - start) / (static_cast<double>(kFramesPerSample) * count));
    }
    std::sort(perComponent.begin(), perComponent.end());
    state.counters["ns_per_component_median"] = perComponent[perComponent.size() / 2];
    state.counters["ns_per_component_min"] = perComponent.front();
    state.counters["target_ns_per_component"] = kTargetNsPerComponent;
}
// A fixed count of samples so each run takes the same measurement.
BENCHMARK(BM_FrameOfMovingComponents)->Unit(benchmark::kMicrosecond)->Iterations(ShortRun() ? 10 : 100);

void BM_RoutineResumes(benchmark::State& state) {
    const int count = ShortRun() ? 100 : 1000;
    engine::Application app;
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int resumes = 0;
    for (int i = 0; i < count; ++i) host->StartRoutine(Forever(&resumes));
    engine::Application::StepFrame(0.02);
    const int before = resumes;
    const LoopClock clock;
    for (auto _ : state) engine::Application::StepFrame(0.02);
    state.counters["resumes"] = resumes - before;
    state.counters["ns_per_resume"] = clock.NsPer(static_cast<double>(resumes - before));
}
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    const int count = ShortRun() ? 1000 : 10000;
    engine::Application app;
    std::vector<engine::GameObject*> made;
    made.reserve(static_cast<size_t>(count));
    const LoopClock clock;
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Unit");
            go->AddComponent<Ticker>();
            made.push_back(go);
        }
        for (engine::GameObject* go : made) engine::Object::Destroy(go);
        engine::Application::StepFrame(0.02);  // callbacks and freeing happen at the frame's end
    }
    state.counters["ns_per_object"] = clock.NsPer(static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMillisecond);

}  // namespace
