#pragma once
// The timing helpers of the benchmarks that pair the project with a peer:
// short mode, batches timed per call, and the median of the pairs.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_pairs {

// BD_BENCH_SHORT=1: the short run CI makes.
inline bool ShortMode() {
    const char* mode = std::getenv("BD_BENCH_SHORT");
    return mode && std::string(mode) == "1";
}

// Pairs of batches timed: fewer in short mode.
inline int Pairs() { return ShortMode() ? 21 : 201; }

inline double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

inline double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Times `batch` calls of `f` (given the call's index), per call.
template <class F>
double PerCall(int batch, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) f(i);
    return Seconds(start) / batch;
}

}  // namespace bench_pairs
