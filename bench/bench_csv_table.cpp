// The CSV table serializer on 1,000 keyed records with a list member (100
// with BD_BENCH_SHORT=1), against the game's plain CSV tools on the same
// records: Serialize plus WriteAllFiles into files against Util::WriteCSV
// (target at most 3x), and a DeserializeUpdate of every record by its key
// against CSVReader::ReadFromString of the whole table (at most 4x). Each
// figure is the fastest call of ours over the fastest of the peer, over
// interleaved rounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "engine/io/AtomicWrite.h"
#include "foundation/tables/CSVReader.h"
#include "foundation/tables/CSVSerializer.h"
#include "foundation/util/Util.h"

namespace bench_csv_table {

struct Item {
    BD_REFLECT_RECORD(Item)
    int32_t Id = 0;
    std::string Name;
    float Weight = 0;
    bool Enabled = false;
    int32_t Price = 0;
    std::vector<int32_t> Drops;
};
void Item::Reflect(engine::TypeBuilder<Item>& type) {
    type.Serializable()
        .Field("Id", &Item::Id, engine::KeyColumn())
        .Field("Name", &Item::Name)
        .Field("Weight", &Item::Weight)
        .Field("Enabled", &Item::Enabled)
        .Field("Price", &Item::Price)
        .Field("Drops", &Item::Drops);
}

}  // namespace bench_csv_table

namespace {

using bench_csv_table::Item;

bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

std::vector<Item> MakeItems() {
    std::vector<Item> items;
    const int n = ShortRun() ? 100 : 1000;
    for (int i = 0; i < n; ++i) {
        Item it;
        it.Id = 4001 + i;
        it.Name = "Item " + std::to_string(i);
        it.Weight = 0.5f * static_cast<float>(i % 20);
        it.Enabled = i % 2 == 0;
        it.Price = i * 13 % 5000;
        it.Drops = {i % 7, i % 11, i % 13};
        items.push_back(it);
    }
    return items;
}

// Writes a file the way Util::WriteCSV does: the whole text, atomically, at close.
class AtomicFileWriter : public ICsvTextWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path) : m_Path(std::move(path)) {}
    void Write(std::string_view text) override { m_Text.append(text); }
    void WriteLine() override { m_Text.push_back('\n'); }
    void Close() override { engine::AtomicWrite(m_Path, m_Text); }

private:
    std::filesystem::path m_Path;  // target file
    std::string m_Text;            // the text written so far
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Ours, class Peer>
double FastestRatio(Ours&& ours, Peer&& peer, int rounds) {
    double a = 1e9, b = 1e9;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        ours();
        a = std::min(a, Seconds(start));
        start = std::chrono::steady_clock::now();
        peer();
        b = std::min(b, Seconds(start));
    }
    return a / b;
}

void BM_WriteVsUtilWriteCSV(benchmark::State& state) {
    const std::vector<Item> items = MakeItems();
    // Both write into memory-backed files where there are any, so the figure
    // compares the work of writing, not the disk's flushes (two files
    // against one).
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / "bd_bench_csv_table";
    std::filesystem::create_directories(folder);
    auto ours = [&] {
        CSVSerializer s;
        for (const Item& it : items) s.Serialize(it);
        s.WriteAllFiles("", ".txt", [&](const std::string& name) { return std::make_unique<AtomicFileWriter>(folder / name); });
    };
    auto peer = [&] { Util::WriteCSV(items, (folder / "peer.csv").string()); };
    for (auto _ : state) ours();
    state.counters["vs_util_writecsv"] = FastestRatio(ours, peer, ShortRun() ? 3 : 40);
    state.counters["vs_util_writecsv_target_max"] = 3;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteVsUtilWriteCSV)->Unit(benchmark::kMillisecond);

void BM_ReadVsCSVReader(benchmark::State& state) {
    const std::vector<Item> items = MakeItems();
    std::map<std::string, std::string> files;
    {
        CSVSerializer s;
        for (const Item& it : items) s.Serialize(it);
        s.WriteAllFiles("", ".txt", [&](const std::string& name) { return std::make_unique<StringCsvTextWriter>(&files[name]); });
    }
    // The peer reads the same root table as comma-separated text.
    std::string csv = "Id,Name,Weight,Enabled,Price\n";
    for (const Item& it : items)
        csv += std::to_string(it.Id) + "," + it.Name + "," + std::to_string(it.Weight) + "," +
               (it.Enabled ? "1" : "0") + "," + std::to_string(it.Price) + "\n";
    auto ours = [&] {
        CSVSerializer s;
        s.SetReadFileSource("", ".txt", [&](const std::string& name) {
            return std::make_unique<StringCsvTextReader>(files.at(name));
        });
        for (const Item& source : items) {
            Item it;
            it.Id = source.Id;
            s.DeserializeUpdate(it);
            benchmark::DoNotOptimize(it.Drops.data());
        }
    };
    auto peer = [&] {
        auto rows = CSVReader::ReadFromString<Item>(csv);
        benchmark::DoNotOptimize(rows.data());
    };
    for (auto _ : state) ours();
    state.counters["vs_csvreader"] = FastestRatio(ours, peer, ShortRun() ? 3 : 40);
    state.counters["vs_csvreader_target_max"] = 4;
}
BENCHMARK(BM_ReadVsCSVReader)->Unit(benchmark::kMillisecond);

}  // namespace
