// The platform bridge: analytics reports through their fronts into the
// call journal, and round trips to the activity's UI thread.
//
// Each figure with a peer is the median of interleaved pairs (a batch of
// ours, then a batch of the peer's), so a burst of load on a shared machine
// skews a few pairs, not the figure:
// - FlurryEvent: a three-parameter event through FlurryPluginHelper, its
//   parameter map and the journal, against the same pairs copied into a
//   vector (target: at most 4x, and at most 5 us an event);
// - TrakFlow: one custom event flow through TrakPluginHelper (target 2 us);
// - ClipboardRead: a clipboard read through ClipboardManager (a UI-thread
//   round trip with the plug-in's work) against an empty task posted to the
//   UI thread and awaited (target: at most 1.5x, and at most 200 us).
// BD_BENCH_SHORT=1 takes fewer pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/platform/ClipboardManager.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"

namespace {

bool ShortMode() {
    const char* mode = std::getenv("BD_BENCH_SHORT");
    return mode && std::string(mode) == "1";
}

int Pairs() { return ShortMode() ? 21 : 201; }

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Times `batch` calls of `f`, per call.
template <class F>
double PerCall(int batch, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) f(i);
    return Seconds(start) / batch;
}

// Runs `f` as the benchmark's own loop. The journal keeps every call for
// tests to read back; a game reads nothing back, so a million calls kept in
// it, and the heap a million kept and freed calls leave, are not what a
// game's report costs. It is cleared after every `batch` calls, as between
// the timed batches of the pairs, with the clock paused, so neither its
// growth nor its clearing is timed.
template <class F>
void RunJournaled(benchmark::State& state, int batch, F&& f) {
    int sinceClear = 0;
    for (auto _ : state) {
        f(0);
        if (++sinceClear < batch) continue;
        state.PauseTiming();
        engine::AndroidBridge::Clear();
        sinceClear = 0;
        state.ResumeTiming();
    }
}

// Interleaved pairs of batches, ours then the peer's, each pair on a
// journal cleared outside the timed batches (as above): the median of the
// ratios and the medians of our and the peer's time per call.
struct PairFigures {
    double ratio;
    double oursSeconds;
    double peerSeconds;
};
template <class A, class B>
PairFigures Paired(int batch, A&& ours, B&& peer) {
    std::vector<double> ratios, oursTimes, peerTimes;
    for (int pair = 0; pair < Pairs(); ++pair) {
        engine::AndroidBridge::Clear();
        const double a = PerCall(batch, ours);
        const double b = PerCall(batch, peer);
        ratios.push_back(a / b);
        oursTimes.push_back(a);
        peerTimes.push_back(b);
    }
    return {Median(ratios), Median(oursTimes), Median(peerTimes)};
}

// The analytics switches on and Flurry initialised, in a fresh Application.
struct Analytics {
    Analytics() {
        GameConfig::EnableFlurry = GameConfig::EnablePavik = true;
        FlurryPluginHelper::Init("WN4JEQ7LBR2UVA9PMF6K");
    }
    engine::Application app;
};

void BM_FlurryEvent(benchmark::State& state) {
    Analytics analytics;
    using P = FlurryEventParaEnum;
    const FlurryPluginHelper::ParamMap params = {{P::ItemmallId, "3"}, {P::ItemmallDoubleGain, "1"}, {P::Count, "10"}};
    const std::vector<std::pair<std::string, std::string>> named = {
        {"ItemmallId", "3"}, {"ItemmallDoubleGain", "1"}, {"Count", "10"}};
    constexpr int kBatch = 200;
    auto ours = [&](int) { FlurryPluginHelper::LogEvent(FlurryEventEnum::BuyItemall, params); };
    auto plain = [&](int) {
        std::vector<std::pair<std::string, std::string>> copy(named);
        benchmark::DoNotOptimize(copy.data());
    };
    RunJournaled(state, kBatch, ours);
    const PairFigures figures = Paired(kBatch, ours, plain);
    state.counters["vs_plain_median"] = figures.ratio;
    state.counters["vs_plain_target"] = 4;
    state.counters["event_us"] = figures.oursSeconds * 1e6;
    state.counters["event_us_target"] = 5;
    state.counters["plain_us"] = figures.peerSeconds * 1e6;
}
BENCHMARK(BM_FlurryEvent)->Name("FlurryEvent/3params");

void BM_TrakFlow(benchmark::State& state) {
    Analytics analytics;
    constexpr int kBatch = 200;
    auto flow = [](int) { TrakPluginHelper::customEventFlow("ButtonClick", "Start", "", std::nullopt); };
    RunJournaled(state, kBatch, flow);
    std::vector<double> times;
    for (int pair = 0; pair < Pairs(); ++pair) {
        engine::AndroidBridge::Clear();
        times.push_back(PerCall(kBatch, flow));
    }
    state.counters["flow_us"] = Median(times) * 1e6;
    state.counters["flow_us_target"] = 2;
}
BENCHMARK(BM_TrakFlow)->Name("TrakFlow");

void BM_ClipboardRead(benchmark::State& state) {
    engine::Application app;
    engine::ClipboardStandIn::Install();
    ClipboardManager::CopyToClipboard("Hello Kiln!");
    constexpr int kBatch = 20;
    auto read = [](int) { benchmark::DoNotOptimize(ClipboardManager::ReadFromClipboard().size()); };
    auto ping = [](int) { engine::AndroidBridge::RunOnUiThreadAndWait([] {}); };
    RunJournaled(state, kBatch, read);
    const PairFigures figures = Paired(kBatch, read, ping);
    state.counters["vs_ping_median"] = figures.ratio;
    state.counters["vs_ping_target"] = 1.5;
    state.counters["read_us"] = figures.oursSeconds * 1e6;
    state.counters["read_us_target"] = 200;
    state.counters["ping_us"] = figures.peerSeconds * 1e6;
}
BENCHMARK(BM_ClipboardRead)->Name("ClipboardRead");

}  // namespace
