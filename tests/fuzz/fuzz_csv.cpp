// Fuzzes the CSV reader in both forms. The untyped form must never fail;
// the typed form may only raise its documented conversion errors. Every
// untyped row holds at most one value per header column.

#include "foundation/tables/CSVReader.h"
#include "engine/core/errors/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz_csv {

enum class Kind : int32_t { A = 0, B = 1, C = 4 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Flags().Value("A", Kind::A).Value("B", Kind::B).Value("C", Kind::C); }

struct Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = 0;
    uint8_t Small = 0;
    float Rate = 0;
    double Price = 0;
    bool On = false;
    std::string Name;
    engine::Text Note;
    char16_t Letter = 0;
    Kind Type = Kind::A;
};
void Row::Reflect(engine::TypeBuilder<Row>& type)
{
    type.Field("Id", &Row::Id)
        .Field("Small", &Row::Small)
        .Field("Rate", &Row::Rate)
        .Field("Price", &Row::Price)
        .Field("On", &Row::On)
        .Field("Name", &Row::Name)
        .Field("Note", &Row::Note)
        .Field("Letter", &Row::Letter)
        .Field("Type", &Row::Type);
}

}  // namespace fuzz_csv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = CSVReader::SplitLines(text);
    const std::size_t headerCount = CSVReader::SplitCells(lines[0]).size();
    for (const auto& row : CSVReader::ReadFromString(text))
        if (row.size() > headerCount) std::abort();
    try {
        CSVReader::ReadFromString<fuzz_csv::Row>(text);
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    } catch (const ArgumentException&) {
    }
    return 0;
}
