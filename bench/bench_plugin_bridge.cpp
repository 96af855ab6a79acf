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
    for (auto _ : state) {
        ours(0);
        if (engine::AndroidBridge::CallCount() > 10000) engine::AndroidBridge::Clear();
    }
    std::vector<double> ratios, oursTimes;
    for (int pair = 0; pair < Pairs(); ++pair) {
        engine::AndroidBridge::Clear();  // the journal's growth is not what is measured
        const double a = PerCall(kBatch, ours);
        const double b = PerCall(kBatch, plain);
        ratios.push_back(a / b);
        oursTimes.push_back(a);
    }
    state.counters["vs_plain_median"] = Median(ratios);
    state.counters["vs_plain_target"] = 4;
    state.counters["event_us"] = Median(oursTimes) * 1e6;
    state.counters["event_us_target"] = 5;
}
BENCHMARK(BM_FlurryEvent)->Name("FlurryEvent/3params");

void BM_TrakFlow(benchmark::State& state) {
    Analytics analytics;
    constexpr int kBatch = 200;
    auto flow = [](int) { TrakPluginHelper::customEventFlow("ButtonClick", "Start", "", std::nullopt); };
    for (auto _ : state) {
        flow(0);
        if (engine::AndroidBridge::CallCount() > 10000) engine::AndroidBridge::Clear();
    }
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
    for (auto _ : state) {
        read(0);
        if (engine::AndroidBridge::CallCount() > 10000) engine::AndroidBridge::Clear();
    }
    std::vector<double> ratios, reads;
    for (int pair = 0; pair < Pairs(); ++pair) {
        engine::AndroidBridge::Clear();
        const double a = PerCall(kBatch, read);
        const double b = PerCall(kBatch, ping);
        ratios.push_back(a / b);
        reads.push_back(a);
    }
    state.counters["vs_ping_median"] = Median(ratios);
    state.counters["vs_ping_target"] = 1.5;
    state.counters["read_us"] = Median(reads) * 1e6;
    state.counters["read_us_target"] = 200;
}
BENCHMARK(BM_ClipboardRead)->Name("ClipboardRead");

}  // namespace
