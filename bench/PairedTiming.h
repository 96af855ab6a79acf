#pragma once
// Times a work of ours against its peer as interleaved pairs in one loop:
// each pair runs one side then the other (the order alternating from pair
// to pair, so neither always runs on a warm cache), and the figures are the
// median of the per-pair ratios and differences. A burst of load on a
// shared machine skews a few pairs, not the median.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

struct PairedFigures {
    double medianRatio = 0;       // median of ours / peer over the pairs
    double medianDifference = 0;  // median of ours - peer (seconds)
    double oursMedian = 0;        // median time of ours (seconds)
    double peerMedian = 0;        // median time of the peer (seconds)
    size_t pairs = 0;
};

inline double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// `ours` and `peer` are timed as they are called: each call is one side of
// one pair, so a call that is too short for the clock should itself loop.
// `prepareOurs` and `preparePeer` run untimed just before their side.
template <class PrepareOurs, class Ours, class PreparePeer, class Peer>
PairedFigures TimePairs(size_t pairs, PrepareOurs&& prepareOurs, Ours&& ours, PreparePeer&& preparePeer,
                        Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    auto time = [](auto& prepare, auto& work) {
        prepare();
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> ratios, differences, oursTimes, peerTimes;
    ratios.reserve(pairs);
    differences.reserve(pairs);
    oursTimes.reserve(pairs);
    peerTimes.reserve(pairs);
    for (size_t pair = 0; pair < pairs; ++pair) {
        double a, b;
        if (pair % 2 == 0) {
            a = time(prepareOurs, ours);
            b = time(preparePeer, peer);
        } else {
            b = time(preparePeer, peer);
            a = time(prepareOurs, ours);
        }
        if (b > 0) ratios.push_back(a / b);
        differences.push_back(a - b);
        oursTimes.push_back(a);
        peerTimes.push_back(b);
    }
    PairedFigures f;
    f.medianRatio = MedianOf(ratios);
    f.medianDifference = MedianOf(differences);
    f.oursMedian = MedianOf(oursTimes);
    f.peerMedian = MedianOf(peerTimes);
    f.pairs = pairs;
    return f;
}

template <class Ours, class Peer>
PairedFigures TimePairs(size_t pairs, Ours&& ours, Peer&& peer) {
    auto none = [] {};
    return TimePairs(pairs, none, ours, none, peer);
}

}  // namespace bench
