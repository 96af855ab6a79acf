// Maps 1,000 profile-like records (100 with BD_BENCH_SHORT=1) to JSON and
// back, against the save text on the same records: ToJSON plus printing
// against SaveSerializer, parsing plus createFromJSON against
// SaveDeserializer. Each figure is the fastest call of ours over the
// fastest of the peer, over interleaved rounds, beside its target (at most
// 5x for writing, 6x for reading).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/json/JSONObjectSerializer.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

namespace bench_json_mapping {

// The save text methods of these records name no fields: a value is known by its position alone,
// so the reads in LoadSaveStringA must follow the writes in AppendSaveString one for one. Swapping
// two reads of the same type would still compile and put values in the wrong members.
struct Stats : ISaveSerializable {
    BD_REFLECT_RECORD(Stats)
    int32_t str = 0, vit = 0, dex = 0;
    std::vector<int32_t> modifiers;

    void AppendSaveString(SaveSerializer& s) const override {
        s.writeInt(str);
        s.writeInt(vit);
        s.writeInt(dex);
        s.writeNumArray(modifiers);
    }
    static std::shared_ptr<Stats> LoadSaveStringA(SaveDeserializer& d) {
        auto a = std::make_shared<Stats>();
        a->str = d.readInt();
        a->vit = d.readInt();
        a->dex = d.readInt();
        // The list read yields an optional-like result; when it holds no value, the member becomes
        // an empty vector.
        a->modifiers = d.readIntList().value_or(std::vector<int32_t>{});
        return a;
    }
};
// The JSON side has no hand-written code in these records and goes through this registration. A
// new member needs a line here as well as in both save text methods, or the two formats no longer
// carry the same data and the ratio compares unequal work.
void Stats::Reflect(engine::TypeBuilder<Stats>& type) {
    type.Serializable()
        .Field("str", &Stats::str)
        .Field("vit", &Stats::vit)
        .Field("dex", &Stats::dex)
        .Field("modifiers", &Stats::modifiers);
}

struct Character : ISaveSerializable {
    BD_REFLECT_RECORD(Character)
    engine::Text uniqueId;
    int32_t charId = 0, level = 0, exp = 0;
    float rate = 0;
    bool locked = false;
    std::vector<engine::Text> equipment;
    std::shared_ptr<Stats> stats;

    void AppendSaveString(SaveSerializer& s) const override {
        s.writeString(uniqueId);
        s.writeInt(charId);
        s.writeInt(level);
        s.writeInt(exp);
        s.writeFloat(rate);
        s.writeBool(locked);
        s.writeStringArray(equipment);
        s.writeClassObject(stats);
    }
    static std::shared_ptr<Character> LoadSaveStringA(SaveDeserializer& d) {
        auto c = std::make_shared<Character>();
        c->uniqueId = d.readString();
        c->charId = d.readInt();
        c->level = d.readInt();
        c->exp = d.readInt();
        c->rate = d.readFloat();
        c->locked = d.readBool();
        c->equipment = d.readStringList().value_or(std::vector<engine::Text>{});
        // The nested record is read by handing over its static loader, which consumes its own
        // values in the order Stats wrote them.
        c->stats = d.readClassObject(Stats::LoadSaveStringA);
        return c;
    }
};
void Character::Reflect(engine::TypeBuilder<Character>& type) {
    type.Serializable()
        .Field("uniqueId", &Character::uniqueId)
        .Field("charId", &Character::charId)
        .Field("level", &Character::level)
        .Field("exp", &Character::exp)
        .Field("rate", &Character::rate)
        .Field("locked", &Character::locked)
        .Field("equipment", &Character::equipment)
        .Field("stats", &Character::stats);
}

struct Roster : ISaveSerializable {
    BD_REFLECT_RECORD(Roster)
    std::vector<std::shared_ptr<Character>> characters;

    void AppendSaveString(SaveSerializer& s) const override { s.writeClassObjectArray(characters); }
    static std::shared_ptr<Roster> LoadSaveStringA(SaveDeserializer& d) {
        auto r = std::make_shared<Roster>();
        r->characters = d.readClassObjectList(Character::LoadSaveStringA).value_or(std::vector<std::shared_ptr<Character>>{});
        return r;
    }
};
void Roster::Reflect(engine::TypeBuilder<Roster>& type) { type.Serializable().Field("characters", &Roster::characters); }

}  // namespace bench_json_mapping

namespace {

using namespace bench_json_mapping;

bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    // Only the exact text "1" selects the short run; an unset variable, "0" or "true" gives the
    // full one. The null test must come first, since a std::string can't be built from a null
    // pointer.
    return value != nullptr && std::string(value) == "1";
}

// Every value derives from the index, with no random source, so both benchmarks and repeated runs
// work on equal records.
Roster MakeRoster() {
    Roster r;
    const int n = ShortRun() ? 100 : 1000;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<Character>();
        c->uniqueId = std::to_string(10000 + i);
        c->charId = 1001 + i % 60;
        c->level = i % 90;
        c->exp = i * 137;
        c->rate = 0.25f * static_cast<float>(i % 9);
        c->locked = i % 3 == 0;
        // Odd slots stay empty, so each record holds "20000", "", "20002", "", "20004" and both
        // formats also handle empty texts.
        for (int e = 0; e < 5; ++e) c->equipment.push_back(e % 2 ? engine::Text() : engine::Text(std::to_string(20000 + e)));
        c->stats = std::make_shared<Stats>();
        c->stats->str = i;
        // Values stay within -500 to 499, so signs and differing digit counts occur. Record 7 gets
        // -500, -493 and so on up to -437; record 999 ends with 8991 % 1000 - 500 = 491.
        for (int m = 0; m < 10; ++m) c->stats->modifiers.push_back((i * m) % 1000 - 500);
        r.characters.push_back(c);
    }
    return r;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest call of each over interleaved rounds: ours / the peer's.
template <class Ours, class Peer>
double FastestRatio(Ours&& ours, Peer&& peer, int rounds) {
    // Starting values far above any real call, so the first round replaces both. The minima are
    // kept separately and may come from different rounds: 6 ms against 2 ms gives 3.
    double a = 1e9, b = 1e9;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        ours();
        a = std::min(a, Seconds(start));
        // The clock restarts here so that our call isn't counted in the peer's time.
        start = std::chrono::steady_clock::now();
        peer();
        b = std::min(b, Seconds(start));
    }
    return a / b;
}

void BM_WriteVsSaveText(benchmark::State& state) {
    const Roster roster = MakeRoster();
    auto ours = [&] {
        // Each call builds its own serializer, as the peer does below, so setup cost counts on
        // both sides.
        JSONObjectSerializer s;
        benchmark::DoNotOptimize(JSONObjectParser::print(s.ToJSON(roster)).data());
    };
    auto peer = [&] {
        SaveSerializer s;
        s.writeClassObject(roster);
        benchmark::DoNotOptimize(s.ToString().data());
    };
    // The framework's reported time covers our side only; the ratio is measured afterwards,
    // outside this loop.
    for (auto _ : state) ours();
    state.counters["vs_savetext"] = FastestRatio(ours, peer, ShortRun() ? 5 : 30);
    state.counters["vs_savetext_target_max"] = 5;
}
BENCHMARK(BM_WriteVsSaveText)->Unit(benchmark::kMillisecond);

void BM_ReadVsSaveText(benchmark::State& state) {
    const Roster roster = MakeRoster();
    // Both inputs are made once from the same roster before any timing, so the cost of writing
    // stays out of the read figures.
    const std::string json = JSONObjectParser::print(JSONObjectSerializer().ToJSON(roster));
    SaveSerializer writer;
    writer.writeClassObject(roster);
    const std::string saved = writer.ToString();
    auto ours = [&] {
        JSONObjectSerializer s;
        // The roster is a local of the lambda, so freeing the records falls inside the timed call,
        // as it does for the peer's result.
        Roster r = s.createFromJSON<Roster>(JSONObjectParser::parseJSONObject(json));
        benchmark::DoNotOptimize(r.characters.data());
    };
    auto peer = [&] {
        SaveDeserializer d(saved);
        auto r = d.readClassObject(Roster::LoadSaveStringA);
        benchmark::DoNotOptimize(r.get());
    };
    for (auto _ : state) ours();
    state.counters["vs_savetext"] = FastestRatio(ours, peer, ShortRun() ? 5 : 30);
    state.counters["vs_savetext_target_max"] = 6;
}
BENCHMARK(BM_ReadVsSaveText)->Unit(benchmark::kMillisecond);

}  // namespace
