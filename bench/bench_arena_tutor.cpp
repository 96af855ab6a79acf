// The arena's offline tutorial.
//
// TutorFlow/VsEmptyFrames: the whole tutorial as `brawlden --scene
// ArenaTutor` plays it (the entry, the loading scene, stage 1000's map and
// the tutorial's battle scene, the autopilot walking the nine lessons
// through the input to the final tap and the arena menus), on the
// simulated clock at 60 frames a second, against the same number of frames
// of an empty scene, interleaved pair by pair. The figures: simulated
// seconds per CPU second of the tutorial (target >= 20), the median of the
// per-pair time ratios, the frames and the simulated seconds of one flow,
// the runs that did not finish and the errors logged.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "BenchGameEngine.h"
#include "PairedTiming.h"
#include "PeerCounters.h"
#include "TutorAutopilot.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"

namespace {

const std::string kContent = BD_CONTENT_DIR;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFrameLimit = 240 * 60;  // the run's bound, as `make run ... SECONDS=240`

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's engine as brawlden starts it, with the arena's navigation.
struct Game : bench::GameEngine {
    Game() : GameEngine(kContent, {}, true) {}
};

// One tutorial from the entry scene until the arena menus load (the
// autopilot then ends the run); the frames it took, or -1 at the bound.
int TutorialFlow(int& errors) {
    Game game;
    bool menus = false;
    TutorAutopilot::Print = [&menus](const std::string& line) { menus = menus || line == "screen: MainScene"; };
    engine::SceneManager::LoadScene("ArenaTutor");
    int frames = 0;
    while (!menus && frames < kFrameLimit) {
        Game::Step();
        ++frames;
    }
    TutorAutopilot::Print = nullptr;
    errors += game.errors;
    return menus ? frames : -1;
}

// The same engine stepping an empty scene for `frames` frames.
void EmptyFrames(int frames) {
    Game game;
    engine::GameObject::Create("Empty");
    Game::Step(frames);
}

void BM_TutorFlow(benchmark::State& state) {
    int errors = 0, unfinished = 0, frames = 0;
    double cpu = 0;
    size_t flows = 0;
    for (auto _ : state) {
        const bench::PairedFigures f = bench::TimePairs(
            bench::ShortRun() ? 1 : 5, [] {},
            [&] {
                const double start = CpuSeconds();
                const int n = TutorialFlow(errors);
                cpu += CpuSeconds() - start;
                ++flows;
                if (n < 0) ++unfinished;
                frames = n < 0 ? kFrameLimit : n;
            },
            [] {}, [&] { EmptyFrames(frames > 0 ? frames : kFrameLimit); });
        state.counters["ratio_vs_empty_frames"] = f.medianRatio;
        state.counters["flow_ms_median"] = f.oursMedian * 1e3;
        state.counters["empty_ms_median"] = f.peerMedian * 1e3;
    }
    const double simulated = frames * kFrameSeconds;
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated * static_cast<double>(flows) / cpu : 0;
    state.counters["sim_s_per_cpu_s_target_min"] = 20;
    state.counters["frames"] = frames;
    state.counters["simulated_s"] = simulated;
    state.counters["unfinished"] = unfinished;
    state.counters["errors"] = errors;
    // A flow that logs an error or never reaches the menu measured something
    // other than the tutorial: the figure is not worth printing.
    if (errors > 0 || unfinished > 0)
        throw std::runtime_error("the tutorial flow logged " + std::to_string(errors) + " errors, " +
                                 std::to_string(unfinished) + " runs unfinished");
}
BENCHMARK(BM_TutorFlow)->Name("TutorFlow/VsEmptyFrames")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
