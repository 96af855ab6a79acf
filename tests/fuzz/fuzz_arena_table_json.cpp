// Fuzzes the JSON form of an arena table: the input is the JSON text, read
// into the gun table. The reader either refuses the header (the table stays
// empty with version 0) or takes it; either way every record it keeps has
// a non-zero id under which it is filed, ids are unique and in order, and
// a second read of the same text into the filled table adds nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arena/data/BulletInfo.h"
#include "arena/data/InfoRes.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    engine::Application app;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSONObjectPtr json;
    try {
        json = JSONObjectParser::parseJSONObject(text);
    } catch (...) {
        return 0;  // not JSON: the parser's own concern
    }
    Zestrun::InfoRes<Zestrun::BulletInfo> table;
    const bool taken = table.LoadFromJson(json, "BulletInfoRes");
    if (!taken && (table.m_VersionNumber != 0 || !table.GetTInfoArray().empty())) std::abort();
    int32_t previous = 0;
    bool first = true;
    for (const auto& record : table.GetTInfoArray()) {
        if (!record || record->InfoId() == 0) std::abort();
        if (table.GetTInfoByID(record->InfoId()) != record) std::abort();
        if (!first && record->InfoId() <= previous) std::abort();
        previous = record->InfoId();
        first = false;
    }
    const size_t count = table.GetTInfoArray().size();
    table.LoadFromJson(json, "BulletInfoRes");
    if (table.GetTInfoArray().size() != count) std::abort();  // every id is present already
    return 0;
}
