// The publisher SDK's receiver: reading its activity list and delivering
// its callbacks.
//
// - ActivityList/parse: an answer of 20 activities with 3 tiers of 4 props
//   each through PavikPluginMsgManager::ReadActivityList, against the same
//   text through JSONObjectParser alone, interleaved in pairs of batches
//   (bench/PairedTiming.h); the figure is the median of the pair ratios
//   (target: at most 2x);
// - Callback/deliver: a callback the SDK stand-in sends, through the
//   bridge's queue, to the receiver's method at the next frame start, per
//   callback with ten to a frame (target: at most 20 us).
// BD_BENCH_SHORT=1 takes fewer pairs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

namespace {

bool ShortMode() {
    const char* mode = std::getenv("BD_BENCH_SHORT");
    return mode && std::string(mode) == "1";
}

size_t Pairs() { return ShortMode() ? 21 : 201; }

// 20 activities, each of 3 tiers of 4 props, as the SDK writes them.
std::string ActivityListText() {
    std::string text = "{\"result\":{\"data\":[";
    for (int a = 0; a < 20; ++a) {
        if (a) text += ",";
        text += "{\"id\":\"" + std::to_string(100 + a) +
                "\",\"type\":\"pay\",\"start_time\":\"2026-12-01 00:00:00\",\"end_time\":\"2027-01-15 23:59:59\","
                "\"prize_list\":[";
        for (int t = 0; t < 3; ++t) {
            if (t) text += ",";
            text += "{\"pz_type\":\"" + std::to_string(t + 1) +
                    "\",\"pz_url\":\"http:\\\\/\\\\/img.example\\\\/prize\\\\u0031" + std::to_string(t) +
                    ".png\",\"pz_identity\":\"P" + std::to_string(a * 3 + t) + "\",\"game_prop_list\":[";
            for (int p = 0; p < 4; ++p) {
                if (p) text += ",";
                text += "{\"pp_num\":" + std::to_string(p + 1) + ",\"pp_identity\":\"item|" + std::to_string(300 + p) +
                        "|2|" + std::to_string(5 * (p + 1)) + "\"}";
            }
            text += "]}";
        }
        text += "]}";
    }
    return text + "]}}";
}

void BM_ActivityListParse(benchmark::State& state) {
    const std::string text = ActivityListText();
    if (!PavikPluginMsgManager::ReadActivityList(text) || PavikPluginMsgManager::ReadActivityList(text)->size() != 20) {
        state.SkipWithError("the activity list did not read back whole");
        return;
    }
    constexpr int kBatch = 20;
    auto ours = [&] {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(PavikPluginMsgManager::ReadActivityList(text));
    };
    auto plain = [&] {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(JSONObjectParser::parseJSONObject(text));
    };
    for (auto _ : state) ours();
    const bench::PairedFigures f = bench::TimePairs(Pairs(), ours, plain);
    state.counters["vs_plain_median"] = f.medianRatio;
    state.counters["vs_plain_target"] = 2;
    state.counters["parse_us"] = f.oursMedian / kBatch * 1e6;
}

BENCHMARK(BM_ActivityListParse)->Name("ActivityList/parse");

void BM_CallbackDeliver(benchmark::State& state) {
    GameConfig::EnablePavik = true;
    GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    engine::Application app;
    auto sdk = engine::PavikSdkStandIn::Install();
    sdk->SetUserId("");
    engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(1.0 / 60.0);  // started, init answered
    int delivered = 0;
    PavikPluginMsgManager::onMinorsCurfewLimitEvent->Add([&](const std::string&) { ++delivered; });
    constexpr int kPerFrame = 10;
    auto frame = [&] {
        for (int i = 0; i < kPerFrame; ++i) sdk->Notify("OnMinorsCurfewLimit", "0");
        engine::Application::StepFrame(1.0 / 60.0);
    };
    for (auto _ : state) frame();
    std::vector<double> perCallback;  // no peer: the median of the batches
    for (size_t batch = 0; batch < Pairs(); ++batch) {
        engine::AndroidBridge::Clear();  // the journal's growth is not what is measured
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) frame();
        perCallback.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                              (10 * kPerFrame));
    }
    if (delivered == 0) state.SkipWithError("no callback arrived");
    state.counters["deliver_us"] = bench::MedianOf(perCallback) * 1e6;
    state.counters["deliver_us_target"] = 20;
}

BENCHMARK(BM_CallbackDeliver)->Name("Callback/deliver");

}  // namespace
