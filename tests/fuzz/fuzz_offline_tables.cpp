// Fuzzes the offline tables as the game reads them from its resources: the
// first byte picks the table (and, with its top bit, scrambles it with
// another byte than the build's), the rest is the table's plain CSV text,
// which the target scrambles and stores where the loader looks. The loader
// unscrambles it, checks its header against the row type and reads the
// rows: it gives a list, the same list on the next call, or null (logged)
// and reads again on the next call; nothing else may come out.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/BanNameData.h"
#include "foundation/tables/OfflineTable.h"
#include "profile/offline/DayGiftData.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/RandomNameData.h"
#include "profile/offline/WorldBossRewardData.h"
#include "profile/rewards/AchievementQuestData.h"

namespace {

namespace fs = std::filesystem;
using L = OfflineResourceLoader;

// Reads the table twice: a list the second time is the very same list.
template <class List>
void Twice(List (*get)()) {
    const List first = get();
    const List second = get();
    if (first && second != first) std::abort();
}

struct Table {
    const char* path;
    std::function<void()> read;
};

const Table kTables[] = {
    {L::EggPoolPath, [] { Twice(&L::GetEggPoolDataList); }},
    {L::EggPoolGroupPath, [] { Twice(&L::GetEggPoolGroupDataList); }},
    {L::AchievementQuestPath, [] { Twice(&L::GetAchievementQuestDataList); }},
    {L::DayGiftLoginPath, [] { Twice(&L::GetDayGiftDataLoginList); }},
    {L::DayGiftVip1Path, [] { Twice(&L::GetDayGiftDataVip1List); }},
    {L::ItemmallGiftPath, [] { Twice(&L::GetItemmallGiftDataList); }},
    {L::ItemmallPath, [] { Twice(&L::GetItemmallDataList); }},
    {L::KeycodeListPath, [] { Twice(&L::GetKeycodeDataList); }},
    {L::KeycodeProductListPath, [] { Twice(&L::GetKeycodeProductDataList); }},
    {L::BanNamePath, [] { Twice(&L::GetBanNameDataList); }},
    {L::PreRandomNamePath, [] { Twice(&L::GetPreRandomNameDataList); }},
    {L::TopWorldBossRewardPath, [] { Twice(&L::GetTopWorldBossRewardDataList); }},
};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

const fs::path& Root() {
    static const fs::path root = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        return base / ("bd_fuzz_offline_" + std::to_string(getpid()));
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        fs::create_directories(Root() / "resources" / "offline");
        std::atexit([] { fs::remove_all(Root()); });
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const Table& table = kTables[(data[0] & 0x7f) % kTableCount];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint8_t bit = L::XorBit();
    OfflineTable::Scramble(bytes, (data[0] & 0x80) ? static_cast<uint8_t>(bit ^ 0x21) : bit);
    const fs::path file = Root() / "resources" / (std::string(table.path) + ".bytes");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    // Each Application starts with empty table caches and no loaded assets.
    engine::Application app;
    engine::Folders::SetContentRoot(Root());
    engine::ContentLoader loader(Root().string());
    loader.Install();
    table.read();
    return 0;
}
