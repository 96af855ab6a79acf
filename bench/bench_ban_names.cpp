// Masks 1,000 twelve-character names against a table of 10,000 banned
// words (1,000 names and 2,000 words with BD_BENCH_SHORT=1): names that
// hold no word, and names that hold one. Reports names per second beside
// the targets: at least 50,000 clean names/s and 10,000 names/s with a hit.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/text/BanNameTable.h"

namespace {

bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

// A small deterministic generator, so every run masks the same names.
struct Lcg {
    uint32_t state = 12345;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    char Letter(char first, int count) { return static_cast<char>(first + static_cast<int>(Next() >> 8) % count); }
};

// Words use the letters a-m, clean names n-z, so a clean name holds no word.
const Zestrun::BanNameTable& Table() {
    static const Zestrun::BanNameTable table = [] {
        Zestrun::BanNameTable t;
        Lcg g;
        const int words = ShortRun() ? 2000 : 10000;
        for (int i = 0; i < words; ++i) {
            std::string w;
            const int length = 4 + static_cast<int>(g.Next() >> 8) % 5;
            for (int c = 0; c < length; ++c) w.push_back(g.Letter('a', 13));
            t.Add(std::string_view(w));
        }
        t.Add(std::string_view("abcd"));  // the word the names with a hit hold
        return t;
    }();
    return table;
}

std::vector<std::string> Names(bool withHit) {
    Lcg g;
    g.state = withHit ? 777 : 999;
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        std::string n;
        for (int c = 0; c < 12; ++c) n.push_back(g.Letter('N', 13));  // capitals: normalised to n-z
        if (withHit) n.replace(4, 4, "abcd");
        names.push_back(n);
    }
    return names;
}

void Run(benchmark::State& state, bool withHit) {
    const Zestrun::BanNameTable& table = Table();
    const std::vector<std::string> names = Names(withHit);
    size_t masked = 0;
    for (auto _ : state)
        for (const std::string& n : names) {
            std::string out = table.Replace(std::string_view(n), u'*');
            masked += out != n;
            benchmark::DoNotOptimize(out.data());
        }
    if (masked != (withHit ? names.size() * state.iterations() : 0)) state.SkipWithError("unexpected masking");
    state.counters["names_per_s"] =
        benchmark::Counter(static_cast<double>(names.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["target_names_per_s"] = withHit ? 10000 : 50000;
}

void BM_ReplaceCleanNames(benchmark::State& state) { Run(state, false); }
void BM_ReplaceNamesWithOneHit(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_ReplaceCleanNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceNamesWithOneHit)->Unit(benchmark::kMillisecond);

}  // namespace
