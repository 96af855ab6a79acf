// Writes and reads a profile-shaped save text: a profile record with
// hundreds of owned-character records (each with nested attribute records,
// equipment arrays and texts) and thousands of values. Reports MB/s of save
// text. BD_BENCH_SHORT=1 uses a small profile.

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An unset variable gives null, and the null test has to come first because a std::string cannot
// be built from a null pointer. Only the exact text "1" selects the small profile; "10" or "true"
// leaves the full one.
bool ShortRun()
{
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

struct Attributes : ISaveSerializable {
    int32_t str = 0, vit = 0, dex = 0, lead = 0;
    std::vector<int32_t> modifiers = std::vector<int32_t>(49);

    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeInt(str);
        s.writeInt(vit);
        s.writeInt(dex);
        s.writeInt(lead);
        s.writeNumArray(modifiers);
    }
    // The read calls name no fields, so they must follow AppendSaveString in the same order and
    // with matching types. A field added or moved in one has to change in the other, or later
    // values land in the wrong members. The same holds for Character and Profile below.
    static std::shared_ptr<Attributes> LoadSaveStringA(SaveDeserializer& d)
    {
        auto a = std::make_shared<Attributes>();
        a->str = d.readInt();
        a->vit = d.readInt();
        a->dex = d.readInt();
        a->lead = d.readInt();
        // The 49 matches the member's initial size and the fill loop in MakeProfile. When the
        // reader yields no array the result is empty, not 49 zeros, so a loaded record's size
        // needs checking before indexing.
        a->modifiers = d.readIntArray(49).value_or(std::vector<int32_t>{});
        return a;
    }
};

struct Character : ISaveSerializable {
    engine::Text uniqueId;
    int32_t charId = 0, level = 0, exp = 0, rarity = 0, quality = 0;
    bool locked = false;
    std::vector<engine::Text> equipment;
    std::shared_ptr<Attributes> attributes;
    engine::DateTime obtained;

    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeString(uniqueId);
        s.writeInt(charId);
        s.writeInt(level);
        s.writeInt(exp);
        s.writeInt(rarity);
        s.writeInt(quality);
        s.writeBool(locked);
        s.writeStringArray(equipment);
        s.writeClassObject(attributes);
        s.writeDateTimeSec(obtained);
    }
    static std::shared_ptr<Character> LoadSaveStringA(SaveDeserializer& d)
    {
        auto c = std::make_shared<Character>();
        c->uniqueId = d.readString();
        c->charId = d.readInt();
        c->level = d.readInt();
        c->exp = d.readInt();
        c->rarity = d.readInt();
        c->quality = d.readInt();
        c->locked = d.readBool();
        // Five is the number of entries MakeProfile gives each character, blanks included.
        c->equipment = d.readStringArray(5).value_or(std::vector<engine::Text>{});
        c->attributes = d.readClassObject(Attributes::LoadSaveStringA);
        c->obtained = d.readDateTimeSec();
        return c;
    }
};

struct Profile : ISaveSerializable {
    engine::Text name;
    int64_t cash = 0, gold = 0;
    std::vector<std::shared_ptr<Character>> characters;
    std::vector<int32_t> stageStars;

    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeString(name);
        s.writeLong(cash);
        s.writeLong(gold);
        s.writeClassObjectArray(characters);
        s.writeNumArray(stageStars);
    }
    static std::shared_ptr<Profile> LoadSaveStringA(SaveDeserializer& d)
    {
        auto p = std::make_shared<Profile>();
        p->name = d.readString();
        p->cash = d.readLong();
        p->gold = d.readLong();
        p->characters = d.readClassObjectList(Character::LoadSaveStringA).value_or(std::vector<std::shared_ptr<Character>>{});
        // No length is passed here, unlike the fixed 49 and 5 above, since the number of stars
        // differs between the short and the full profile.
        p->stageStars = d.readIntList().value_or(std::vector<int32_t>{});
        return p;
    }
};

// Every value derives from the loop indices, so both benchmarks work on the same content in a
// given mode and runs stay comparable.
Profile MakeProfile()
{
    const int characters = ShortRun() ? 20 : 400;
    Profile p;
    // The escaped bytes and inner quotes put non-ASCII and quote characters through the text
    // paths.
    p.name = "Pilot \xE9\xBE\x99 \"Ace\"";
    p.cash = 123456789;
    p.gold = 98765;
    for (int i = 0; i < characters; ++i) {
        auto c = std::make_shared<Character>();
        c->uniqueId = std::to_string(10000 + i);
        c->charId = 1001 + i % 60;
        c->level = i % 90;
        c->exp = i * 137;
        c->rarity = i % 8;
        c->quality = i % 5;
        c->locked = i % 3 == 0;
        // Odd slots stay default texts and even ones get ids unique across characters: i = 2 gives
        // 20010, blank, 20012, blank, 20014.
        for (int e = 0; e < 5; ++e) c->equipment.push_back(e % 2 ? engine::Text() : engine::Text(std::to_string(20000 + i * 5 + e)));
        c->attributes = std::make_shared<Attributes>();
        c->attributes->str = i;
        // Values run from -500 to 499, so signs and differing digit counts occur: i = 30, m = 40
        // gives 1200 % 1000 - 500 = -300.
        for (int m = 0; m < 49; ++m) c->attributes->modifiers[static_cast<std::size_t>(m)] = (i * m) % 1000 - 500;
        // The day stops at 28 so that it exists in every month: i = 40 gives 13 May 2020, 16:40.
        c->obtained = engine::DateTime(2020, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0, engine::DateTimeKind::Local);
        p.characters.push_back(c);
    }
    for (int s = 0; s < (ShortRun() ? 50 : 1000); ++s) p.stageStars.push_back(s % 4);
    return p;
}

void BM_SaveTextWrite(benchmark::State& state)
{
    const Profile profile = MakeProfile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new serializer each pass makes every text start empty, so bytes is the size of one
        // text, not a running sum.
        SaveSerializer s;
        s.writeClassObject(profile);
        bytes = s.strBld.size();
        benchmark::DoNotOptimize(s.strBld.data());
    }
    // kIsRate divides the total by the measured time: 200,000 bytes over 50 iterations is 10 MB,
    // and in half a second that reports 20.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveTextWrite);

void BM_SaveTextRead(benchmark::State& state)
{
    SaveSerializer s;
    s.writeClassObject(MakeProfile());
    // The text is built once, before the timed loop, so writing it costs the read figure nothing.
    const std::string text = s.ToString();
    for (auto _ : state) {
        SaveDeserializer d(text);
        // The loaded profile is released at the end of each pass, so freeing its records is timed
        // along with the reading.
        auto profile = d.readClassObject(Profile::LoadSaveStringA);
        benchmark::DoNotOptimize(profile);
    }
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveTextRead);

}  // namespace
