// The publisher SDK's receiver: reading its activity list and delivering
// its callbacks.
//
// - ActivityList/parse: an answer of 20 activities with 3 tiers of 4 props
//   each through PavikPluginMsgManager::ReadActivityList, against the same
//   text through JSONObjectParser alone, interleaved in pairs (a batch of
//   ours, then a batch of the parser's); the figure is the median of the
//   pair ratios (target: at most 2x);
// - Callback/deliver: a callback the SDK stand-in sends, through the
//   bridge's queue, to the receiver's method at the next frame start, per
//   callback with ten to a frame (target: at most 20 us).
// BD_BENCH_SHORT=1 takes fewer pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/PairTiming.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

namespace {

using bench_pairs::Median;
using bench_pairs::Pairs;
using bench_pairs::PerCall;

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
    auto ours = [&](int) { benchmark::DoNotOptimize(PavikPluginMsgManager::ReadActivityList(text)); };
    auto plain = [&](int) { benchmark::DoNotOptimize(JSONObjectParser::parseJSONObject(text)); };
    for (auto _ : state) ours(0);
    std::vector<double> ratios, times;
    for (int pair = 0; pair < Pairs(); ++pair) {
        const double a = PerCall(kBatch, ours);
        const double b = PerCall(kBatch, plain);
        ratios.push_back(a / b);
        times.push_back(a);
    }
    state.counters["vs_plain_median"] = Median(ratios);
    state.counters["vs_plain_target"] = 2;
    state.counters["parse_us"] = Median(times) * 1e6;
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
    auto frame = [&](int) {
        for (int i = 0; i < kPerFrame; ++i) sdk->Notify("OnMinorsCurfewLimit", "0");
        engine::Application::StepFrame(1.0 / 60.0);
    };
    for (auto _ : state) frame(0);
    std::vector<double> times;
    for (int pair = 0; pair < Pairs(); ++pair) {
        engine::AndroidBridge::Clear();
        times.push_back(PerCall(10, frame) / kPerFrame);
    }
    if (delivered == 0) state.SkipWithError("no callback arrived");
    state.counters["deliver_us"] = Median(times) * 1e6;
    state.counters["deliver_us_target"] = 20;
}
BENCHMARK(BM_CallbackDeliver)->Name("Callback/deliver");

}  // namespace
