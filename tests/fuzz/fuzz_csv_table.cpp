// Fuzzes the CSV table file: the input is read as a table file and its
// cells are converted to values, each cell to one kind chosen by its place
// (row plus column), so that every kind meets every sort of cell while each
// input throws only once a cell. The keyed update through the serializer is
// fuzzed on its own (fuzz_csv_serializer). Only the documented errors may
// come out; nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/CsvTable.h"
#include "foundation/text/Utf16.h"
#include "tests/fuzz/CsvExpected.h"

namespace fuzz_csv_table {

using fuzz_csv::Expecting;

template <class T>
void Parse(const CsvTable::Cell& cell) {
    Expecting([&] {
        T value{};
        CsvTable::ParseCsvFieldStr(cell, *engine::TypeOf<T>(), &value);
    });
}

}  // namespace fuzz_csv_table

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_csv_table;
    const std::string text(reinterpret_cast<const char*>(data), size);

    CsvTable table;
    Expecting([&] { table.ReadText(Utf16::ToUtf16(text)); });
    if (!table.dataRows) return 0;
    size_t place = 0;
    for (const CsvTable::Row& row : *table.dataRows) {
        ++place;
        for (size_t column = 0; column < row.size(); ++column) {
            const CsvTable::Cell& cell = row[column];
            switch ((place + column) % 8) {
                case 0: Parse<int32_t>(cell); break;
                case 1: Parse<uint64_t>(cell); break;
                case 2: Parse<double>(cell); break;
                case 3: Parse<char16_t>(cell); break;
                case 4: Parse<bool>(cell); break;
                case 5: Parse<std::vector<uint8_t>>(cell); break;
                case 6: Parse<std::vector<std::string>>(cell); break;
                default: Parse<std::array<float, 2>>(cell); break;
            }
        }
    }
    return 0;
}
