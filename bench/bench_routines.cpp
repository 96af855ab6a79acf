// Routine scheduler cost: routines that only wait on time must cost nothing
// per frame (they sit in a heap by wake time), and routines whose waits keep
// coming due pay only for their resumes. Counters report nanoseconds per
// routine per frame beside their target.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Routine.h"

namespace {

bool ShortRun() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && v[0] == '1';
}

class Host : public engine::Component {};

// Waits on a clock, again and again; counts its resumes.
engine::Routine WaitLong(bool realTime, float seconds, long* resumes = nullptr) {
    for (;;) {
        if (resumes) ++*resumes;
        if (realTime)
            co_yield engine::WaitForSecondsRealtime{seconds};
        else
            co_yield engine::WaitForSeconds{seconds};
    }
}

// 10,000 routines (half on game time, half on real time) waiting while
// frames of 1/60 s run. The whole frame is counted, so the figure is an
// upper bound of what each waiting routine costs.
void BM_FrameWithTimeWaiters(benchmark::State& state) {
    constexpr int kCount = 10000;
    constexpr double kTargetNs = 1.0;  // per waiting routine per frame
    engine::Application app;
    for (int i = 0; i < kCount; ++i) {
        auto* host = engine::GameObject::Create("Waiter")->AddComponent<Host>();
        host->StartRoutine(WaitLong(i % 2 == 1, 1e6f + static_cast<float>(i)));
    }
    engine::Application::StepFrame(1.0 / 60);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::Application::StepFrame(1.0 / 60);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double perRoutine = ns / (static_cast<double>(state.iterations()) * kCount);
    state.counters["ns_per_waiting_routine"] = perRoutine;
    state.counters["target_ns"] = kTargetNs;
    state.SetLabel(perRoutine <= kTargetNs ? "within target" : "over target");
}
BENCHMARK(BM_FrameWithTimeWaiters)->Unit(benchmark::kMicrosecond);

// The same number of routines, each waiting a different short time in a
// loop, so a steady share (about 4 %) comes due every frame: the cost per
// resume, with the routines' memory spread as a game's would be.
void BM_FrameWithTimeWaitsComingDue(benchmark::State& state) {
    const int count = ShortRun() ? 1000 : 10000;
    engine::Application app;
    long resumes = 0;
    for (int i = 0; i < count; ++i) {
        auto* host = engine::GameObject::Create("Waiter")->AddComponent<Host>();
        host->StartRoutine(WaitLong(false, 0.1f + 0.001f * static_cast<float>(i % 1000), &resumes));
    }
    engine::Application::StepFrame(1.0 / 60);
    const long before = resumes;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::Application::StepFrame(1.0 / 60);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_routine_per_frame"] = ns / (static_cast<double>(state.iterations()) * count);
    state.counters["ns_per_resume"] = resumes > before ? ns / static_cast<double>(resumes - before) : 0;
}
BENCHMARK(BM_FrameWithTimeWaitsComingDue)->Unit(benchmark::kMicrosecond);

}  // namespace
