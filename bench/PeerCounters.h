#pragma once
// A benchmark that runs ours in Google Benchmark's loop and then times it
// against its peer in interleaved pairs (PairedTiming.h), reporting the
// medians of each side, the median ratio and its target as counters.
// BD_BENCH_SHORT=1 runs 20 pairs instead of 400.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"

namespace bench {

inline bool ShortRun() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1";
}

template <class Ours, class Peer>
void TimeAgainstPeer(benchmark::State& state, Ours& ours, Peer& peer, const std::string& peerName, double target) {
    for (auto _ : state) ours();
    const PairedFigures f = TimePairs(ShortRun() ? 20 : 400, ours, peer);
    state.counters["ours_us"] = f.oursMedian * 1e6;
    state.counters[peerName + "_us"] = f.peerMedian * 1e6;
    state.counters["vs_" + peerName + "_median"] = f.medianRatio;
    state.counters["vs_" + peerName + "_target_max"] = target;
}

// A benchmark without a peer: each iteration times one call (false: it
// failed, and the run stops with `error`); the counters are the median call
// (median_ms) and its target (target_ms).
template <class Call>
void TimeCalls(benchmark::State& state, Call& call, const char* error, double targetMs) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError(error);
            return;
        }
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["target_ms"] = targetMs;
}

}  // namespace bench
