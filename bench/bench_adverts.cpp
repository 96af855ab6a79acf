// The advert front's display rule: NewTarvoAgent::CanDisplay with the rate
// applied, for the last of 50 server rows with 50 day counters in the
// profile (the first-match scans run to their ends).
//
// - NewTarvo/CanDisplay: per query (target: at most 2 us);
// - NewTarvo/plain: the same first-match scans (identifier ignoring case,
//   then the counter by id, then the roll) over plain vectors, interleaved
//   in pairs of batches with the agent (bench/PairedTiming.h); the figure is
//   the median of the pair ratios (target: at most 3x).
// BD_BENCH_SHORT=1 takes fewer pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/NewTarvoAgent.h"
#include "profile/services/advert/NewTarvoData.h"

namespace {

bool ShortMode() {
    const char* mode = std::getenv("BD_BENCH_SHORT");
    return mode && std::string(mode) == "1";
}

size_t Pairs() { return ShortMode() ? 21 : 201; }

constexpr int kRows = 50;
constexpr int kBatch = 100;

std::string PlaceOf(int i) { return "AdvertPlace" + std::to_string(i); }

struct PlainRow {
    int32_t id;
    std::string identifier;
    int32_t dayMax, rate;
};

// The agent's comparison: ASCII letters fold to lower case, other bytes compare exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
    return true;
}

void BM_CanDisplay(benchmark::State& state) {
    const bool savedSwitch = GameConfig::EnablePavikMob;
    GameConfig::EnablePavikMob = true;
    {
        engine::Application app;
        Inventory* inv = engine::GameObject::Create("Profile")->AddComponent<Inventory>();
        inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        inv->tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = 1;
        auto* connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
        std::vector<PlainRow> plainRows;
        std::vector<int32_t> plainFlags;
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<NewTarvoData>();
            row->Id = 100 + i;
            row->Type = "video";
            row->Identifier = PlaceOf(i);
            row->DayMaxDisplayCount = 200;
            row->NonPayUserDisplayRate = row->PayUserDisplayRate = 100;
            connection->NewTarvoDataList.push_back(row);
            plainRows.push_back({row->Id, row->Identifier, row->DayMaxDisplayCount, 100});
            inv->dailyNewTarvoFlagArray.push_back((100 + i) * 256 + 3);
            plainFlags.push_back((100 + i) * 256 + 3);
        }
        const std::string asked = "ADVERTPLACE" + std::to_string(kRows - 1);
        const NewTarvoAgent agent(asked);
        if (!agent.CanDisplay(false)) {
            state.SkipWithError("the last row does not display");
            return;
        }
        std::mt19937 rng(7);
        auto ours = [&] {
            for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(agent.CanDisplay(false));
        };
        auto plain = [&] {
            for (int i = 0; i < kBatch; ++i) {
                bool shows = false;
                for (const PlainRow& row : plainRows) {
                    if (!SameIgnoringCase(row.identifier, asked)) continue;
                    int32_t today = 0;
                    for (int32_t e : plainFlags)
                        if ((e >> 8) == row.id) {
                            today = e & 0xFF;
                            break;
                        }
                    shows = today < row.dayMax && std::uniform_int_distribution<int>(1, 99)(rng) <= row.rate;
                    break;
                }
                benchmark::DoNotOptimize(shows);
            }
        };
        for (auto _ : state) ours();
        const bench::PairedFigures f = bench::TimePairs(Pairs(), ours, plain);
        state.counters["can_display_us"] = f.oursMedian / kBatch * 1e6;
        state.counters["can_display_us_target"] = 2;
        state.counters["plain_us"] = f.peerMedian / kBatch * 1e6;
        state.counters["vs_plain_median"] = f.medianRatio;
        state.counters["vs_plain_target"] = 3;
    }
    GameConfig::EnablePavikMob = savedSwitch;
}
BENCHMARK(BM_CanDisplay)->Name("NewTarvo/CanDisplay");

}  // namespace
