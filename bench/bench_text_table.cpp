// Cost of one text lookup by group and index, the call behind every text
// the player sees. Reports ns per lookup and the heap allocations per
// lookup (the hit path must make none). The table is the shipped one, so
// the short mode (BD_BENCH_SHORT=1) needs no smaller input.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "foundation/LanguageStringBase.h"
#include "foundation/TextResLangGroupEnum.h"

namespace {

std::atomic<long> g_Allocations{0};

LanguageStringBase& Table() {
    static LanguageStringBase table = [] {
        LanguageStringBase t;
        LangStringContent lang;
        lang._sourceTextFile = std::string(BD_CONTENT_DIR) + "/resources/textres/lang_zh.txt";
        t._langArray.push_back(lang);
        t.autoLoadTextFile = true;
        t.defLang();
        return t;
    }();
    return table;
}

void BM_TextLookupHit(benchmark::State& state) {
    LanguageStringBase& table = Table();
    const int group = static_cast<int>(TextResGroupEnum::Popup);
    const int count = static_cast<int>(table.defLang()->_groupContent[group]._textArray.size());
    int index = 0;
    const long before = g_Allocations.load();
    for (auto _ : state) {
        const std::string* text = table.FindText(group, index);
        benchmark::DoNotOptimize(text);
        index = index + 1 == count ? 0 : index + 1;
    }
    state.counters["allocs_per_get"] =
        benchmark::Counter(static_cast<double>(g_Allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextLookupHit);

void BM_TextLookupMiss(benchmark::State& state) {
    LanguageStringBase& table = Table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindText(static_cast<int>(TextResGroupEnum::Popup), 100000));
    }
}
BENCHMARK(BM_TextLookupMiss);

}  // namespace

// Counting replacement of the global allocator. GCC cannot see that the
// replaced new and delete belong together and warns on the free below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
