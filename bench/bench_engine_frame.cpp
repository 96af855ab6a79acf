// Frame-loop cost: per-component OnFrame dispatch, routine resumes, and
// creating and destroying objects. Counters report nanoseconds per unit of
// work (per component per frame, per routine resume, per object).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Routine.h"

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

class Ticker : public engine::Component {
public:
    int frames = 0;  // OnFrame calls
    void OnFrame() override { ++frames; }
};

class Host : public engine::Component {};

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
