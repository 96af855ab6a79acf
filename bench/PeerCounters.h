#pragma once
// A benchmark that runs ours in Google Benchmark's loop and then times it
// against its peer in interleaved pairs (PairedTiming.h), reporting the
// medians of each side, the median ratio and its target as counters.
// BD_BENCH_SHORT=1 runs 20 pairs instead of 400.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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

}  // namespace bench
