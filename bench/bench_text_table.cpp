// Cost of one text lookup by group and index, the call behind every text
// the player sees. Reports ns per lookup and the heap allocations per
// lookup beside their target: a lookup hands out the caller's own copy, so
// a hit may allocate once for a text too long for the string's inline
// buffer and never otherwise. The table is the shipped one, so the short
// mode (BD_BENCH_SHORT=1) needs no smaller input.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/io/Folders.h"
#include "foundation/text/TextResLang.h"

namespace {

// A running game with the live text table made from the shipped language.
class LiveTable {
public:
    LiveTable() {
        engine::Folders::SetContentRoot(BD_CONTENT_DIR);
        engine::SceneBuilder b;
        LanguageString* templ = b.AddComponent<LanguageString>(b.CreateObject("Template"));
        LangStringContent lang;
        lang._sourceTextFile = "textres/lang_zh";
        templ->AddLangContent(&lang);
        templ->autoLoadTextFile = true;
        TextResLang* front = b.AddComponent<TextResLang>(b.CreateObject("Front"));
        front->textRes = templ;
        b.Activate();
        TextResLang::get(TextResGroupEnum::Popup, 0);  // the first access reads the file
    }

private:
    engine::Application m_App;
};

void BM_TextResLangGetHit(benchmark::State& state) {
    LiveTable live;
    // Every text of every group in turn, short and long ones as the game asks for them.
    std::vector<std::pair<TextResGroupEnum, int>> keys;
    std::vector<size_t> lengths;
    const auto& groups = TextResLang::textResInstance->Get()->defLang()->_groupContent;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t i = 0; i < groups[g]._textArray.size(); ++i) {
            keys.emplace_back(static_cast<TextResGroupEnum>(g), static_cast<int>(i));
            lengths.push_back(groups[g]._textArray[i].size());
        }
    }
    const size_t inlineCapacity = std::string().capacity();
    long longVisits = 0;  // lookups of texts that need a heap block of their own
    size_t at = 0;
    const long before = g_Allocations.load();
    for (auto _ : state) {
        std::string text = TextResLang::get(keys[at].first, keys[at].second);
        benchmark::DoNotOptimize(text.data());
        if (lengths[at] > inlineCapacity) ++longVisits;
        at = at + 1 == keys.size() ? 0 : at + 1;
    }
    state.counters["allocs_per_get"] =
        benchmark::Counter(static_cast<double>(g_Allocations.load() - before), benchmark::Counter::kAvgIterations);
    // The target: one allocation per long text visited, none per short one.
    state.counters["allocs_target"] =
        benchmark::Counter(static_cast<double>(longVisits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextResLangGetHit);

// The missing-text path builds the missing form and writes a warning each
// time; logging is silenced so the number shows the lookup and the form.
void BM_TextResLangGetMiss(benchmark::State& state) {
    LiveTable live;
    engine::Log::SetSink([](const engine::LogEntry&) {});
    for (auto _ : state) {
        std::string text = TextResLang::get(TextResGroupEnum::Popup, 100000);
        benchmark::DoNotOptimize(text.data());
    }
    engine::Log::SetSink({});
}
BENCHMARK(BM_TextResLangGetMiss);

}  // namespace

