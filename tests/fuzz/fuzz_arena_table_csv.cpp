// Fuzzes the scrambled CSV form of the gun table: the input is the plain
// text, which the target scrambles as the build does. The reader gives the
// rows or none (logged with the asset's name); reading the same asset again
// gives the same outcome, and text that is not UTF-8 is always refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arena/data/StaticResManager.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/OfflineTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        return true;
    }();
    (void)ready;
    engine::Application app;
    const std::string plain(reinterpret_cast<const char*>(data), size);
    std::string bytes = plain;
    OfflineTable::Scramble(bytes, *Zestrun::StaticResManager::XorBit());
    engine::TextAsset asset(bytes);
    asset.SetName("arena_bullets");
    engine::LogCapture log;
    const auto rows = Zestrun::StaticResManager::ReadCsvFile<Zestrun::BulletInfo>(&asset);
    if (!rows && log.Count(engine::LogLevel::Error, "arena_bullets") == 0) std::abort();  // a refusal is named
    if (rows && !Zestrun::StaticResManager::IsValidUtf8(plain)) std::abort();
    const auto again = Zestrun::StaticResManager::ReadCsvFile<Zestrun::BulletInfo>(&asset);
    if (rows.has_value() != again.has_value()) std::abort();
    if (rows && rows->size() != again->size()) std::abort();
    return 0;
}
