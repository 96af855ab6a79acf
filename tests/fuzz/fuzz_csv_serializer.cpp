// Fuzzes the CSV table serializer: the input serves as the root and
// sub-table files of a keyed update (the table file and its cells are
// fuzzed on their own, fuzz_csv_table), and what was read writes out again.
// Only the documented errors may come out; nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/CSVSerializer.h"
#include "foundation/tables/KilnCSVSerializer.h"
#include "foundation/text/Utf16.h"
#include "tests/fuzz/CsvExpected.h"

namespace fuzz_csv_serializer {

struct Part {
    BD_REFLECT_RECORD(Part)
    int32_t id = 0;
    std::vector<std::string> tags;
};
void Part::Reflect(engine::TypeBuilder<Part>& type) {
    type.Serializable().Field("id", &Part::id, engine::KeyColumn()).Field("tags", &Part::tags);
}

struct Rec {
    BD_REFLECT_RECORD(Rec)
    int32_t key = 0;
    engine::Text name;
    float rate = 0;
    char16_t letter = 0;
    std::vector<Part> parts;
    std::vector<uint8_t> bytes;
    std::array<bool, 2> flags{};
};
void Rec::Reflect(engine::TypeBuilder<Rec>& type) {
    type.Serializable()
        .Field("key", &Rec::key, engine::KeyColumn())
        .Field("name", &Rec::name)
        .Field("rate", &Rec::rate)
        .Field("letter", &Rec::letter)
        .Field("parts", &Rec::parts)
        .Field("bytes", &Rec::bytes)
        .Field("flags", &Rec::flags);
}

using fuzz_csv::Expecting;

}  // namespace fuzz_csv_serializer

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_csv_serializer;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The input up to the first NUL is the root file, the rest the sub-tables.
    const size_t cut = text.find('\0');
    std::map<std::string, std::string> files;
    files["Rec.txt"] = text.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string("key\titem\n") : text.substr(cut + 1);
    for (const char* name : {"Rec-parts.txt", "Rec-parts-tags.txt", "Rec-bytes.txt", "Rec-flags.txt"}) files[name] = rest;
    auto opener = [&](const std::string& name) -> std::unique_ptr<ICsvTextReader> {
        auto it = files.find(name);
        if (it == files.end()) return nullptr;
        return std::make_unique<StringCsvTextReader>(it->second);
    };
    for (int32_t key : {0, 1}) {
        KilnCSVSerializer s;
        s.SetReadFileSource("", ".txt", opener);
        Rec r;
        r.key = key;
        Expecting([&] { s.DeserializeUpdate(r); });
        // What was read writes out again.
        Expecting([&] {
            std::string out;
            s.Serialize(r);
            s.WriteAllFiles("", ".txt", [&](const std::string&) { return std::make_unique<StringCsvTextWriter>(&out); });
        });
    }
    return 0;
}
