// Feeds arbitrary text to the JSON reader and, when it gives a tree, reads the
// tree as a packed server table. The reader either raises one of its
// documented errors or gives one record per row after the header; each read
// text field holds the text of its column's cell, and the class-wide and the
// non-public field are never touched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/util/Util.h"

namespace fuzz_packed_table {

enum class Kind : uint8_t { None = 0, News = 1, Gift = 200 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Value("None", Kind::None).Value("News", Kind::News).Value("Gift", Kind::Gift); }

class Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = 0;              // an integer
    float Weight = 0.0f;         // a single
    bool On = false;             // a flag
    std::string Name;            // never-null text
    engine::Text Note;           // nullable text
    Kind Type = Kind::None;      // an enumeration
    std::vector<int32_t> Items;  // a list: no text form
    engine::DateTime When;       // a date
    char16_t Mark = u'-';        // one character
    static int32_t Shared;       // class-wide: never set from a row
    int32_t Hidden = 5;          // not public: never set from a row
};
int32_t Row::Shared = 100;

void Row::Reflect(engine::TypeBuilder<Row>& type) {
    type.Field("Id", &Row::Id)
        .Field("Weight", &Row::Weight)
        .Field("On", &Row::On)
        .Field("Name", &Row::Name)
        .Field("Note", &Row::Note)
        .Field("Type", &Row::Type)
        .Field("Items", &Row::Items)
        .Field("When", &Row::When)
        .Field("Mark", &Row::Mark)
        .Field("Shared", &Row::Shared)
        .Field("Hidden", &Row::Hidden, engine::Private);
}

}  // namespace fuzz_packed_table

namespace {

using fuzz_packed_table::Row;

// The last header column named `name` (the one whose cell is stored), or -1.
int LastColumn(const JSONList& header, std::string_view name) {
    int found = -1;
    for (size_t c = 0; c < header.size(); ++c) {
        if (header[c] && header[c]->str() == std::optional<std::string>(name)) found = static_cast<int>(c);
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JSONObjectPtr table;
    try {
        table = JSONObjectParser::parseJSONObject(text);
    } catch (const FormatException&) {
        return 0;
    }

    std::vector<Row> rows;
    try {
        rows = Util::ReadPackedJsonObjectArray<Row>(table);
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    } catch (const ArgumentOutOfRangeException&) {
    } catch (const InvalidOperationException&) {
    } catch (const InvalidCastException&) {
    }
    if (Row::Shared != 100) std::abort();
    for (const Row& row : rows) {
        if (row.Hidden != 5) std::abort();
    }
    if (rows.empty()) return 0;

    // A read table has a list of at least two rows, the first holding cells.
    const JSONList* list = table ? table->list() : nullptr;
    if (list == nullptr || list->size() < 2 || rows.size() != list->size() - 1) std::abort();
    const JSONList* header = (*list)[0] ? (*list)[0]->list() : nullptr;
    if (header == nullptr) std::abort();
    const int name = LastColumn(*header, "Name");
    const int note = LastColumn(*header, "Note");
    for (size_t r = 0; r < rows.size(); ++r) {
        const JSONObjectPtr& source = (*list)[r + 1];
        if (name >= 0 && rows[r].Name != source->Item(name)->str().value_or("")) std::abort();
        if (note >= 0 && rows[r].Note != source->Item(note)->str()) std::abort();
    }
    return 0;
}
