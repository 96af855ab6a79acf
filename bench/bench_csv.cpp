// Reads a comma-separated table of about 1 MB (64 KB with BD_BENCH_SHORT=1)
// in the untyped form and in the typed form into reflected rows. Reports
// MB/s of table text.

#include "foundation/tables/CSVReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace bench_csv {

struct ItemRow {
    BD_REFLECT_RECORD(ItemRow)
    int32_t Id = 0;
    std::string Name;
    float Weight = 0;
    bool Enabled = false;
    int32_t Price = 0;
    std::string Desc;
};
void ItemRow::Reflect(engine::TypeBuilder<ItemRow>& type)
{
    // These names repeat the header row MakeTable writes, in the same order; change the two
    // together.
    type.Field("Id", &ItemRow::Id)
        .Field("Name", &ItemRow::Name)
        .Field("Weight", &ItemRow::Weight)
        .Field("Enabled", &ItemRow::Enabled)
        .Field("Price", &ItemRow::Price)
        .Field("Desc", &ItemRow::Desc);
}

}  // namespace bench_csv

namespace {

std::string MakeTable()
{
    const char* value = std::getenv("BD_BENCH_SHORT");
    // Only the exact value "1" picks the small size; the null test must come first, since a
    // std::string can't be built from null.
    const std::size_t target = value != nullptr && std::string(value) == "1" ? (64u << 10) : (1u << 20);
    std::string text = "Id,Name,Weight,Enabled,Price,Desc\r\n";
    // Size is tested before each append, so the text ends on a whole row, at or just past the
    // target.
    for (int i = 0; text.size() < target; ++i) {
        // The quotes keep the comma inside Name from splitting the field. For i = 123 the row
        // starts 4124,"Item 123, grade 4",23.3,TRUE,1599.
        text += std::to_string(4001 + i) + ",\"Item " + std::to_string(i) + ", grade " + std::to_string(i % 7) + "\"," +
                std::to_string(i % 100) + "." + std::to_string(i % 10) + "," + (i % 2 ? "TRUE" : "0") + "," +
                std::to_string(i * 13 % 5000) + ",A plain description of item number " + std::to_string(i) + "\r\n";
    }
    return text;
}

void BM_CsvUntyped(benchmark::State& state)
{
    const std::string text = MakeTable();
    for (auto _ : state) {
        // Rows are destroyed within each pass, so freeing them is timed too; building the text is
        // not.
        auto rows = CSVReader::ReadFromString(text);
        benchmark::DoNotOptimize(rows.data());
    }
    // kIsRate divides the total by elapsed time; MB here means 1e6 bytes, whereas the full table's
    // target is 1,048,576.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CsvUntyped);

void BM_CsvTyped(benchmark::State& state)
{
    const std::string text = MakeTable();
    for (auto _ : state) {
        auto rows = CSVReader::ReadFromString<bench_csv::ItemRow>(text);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CsvTyped);

}  // namespace
