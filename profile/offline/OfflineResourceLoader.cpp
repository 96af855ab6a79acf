/*
 * Serves the offline tables from one cache per table. A getter that finds its cache empty calls
 * ReadCsvFile, which fetches the text through ReadTableText, checks the header with
 * HeaderNamesAField and parses the rows. Most getters go through Cached; the item-mall list is
 * filtered by edition first and the world-boss rewards are grouped by damage. Null marks a failed
 * read all the way through, while an empty list is a valid, cached result.
 */
#include "profile/offline/OfflineResourceLoader.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/BanNameData.h"
#include "profile/offline/DayGiftData.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/offline/RandomNameData.h"
#include "profile/offline/WorldBossRewardData.h"
#include "profile/rewards/AchievementQuestData.h"

namespace {

// The cache of each table: empty at the start of every Application.
engine::Static<OfflineList<EggPoolData>> s_EggPool;
engine::Static<OfflineList<EggPoolGroupData>> s_EggPoolGroup;
engine::Static<OfflineList<AchievementQuestData>> s_AchievementQuest;
engine::Static<OfflineList<DayGiftData>> s_DayGiftLogin;
engine::Static<OfflineList<DayGiftData>> s_DayGiftVip1;
engine::Static<OfflineList<DayGiftData>> s_DayGiftVip2;
engine::Static<OfflineList<DayGiftData>> s_DayGiftVip3;
engine::Static<OfflineList<DayGiftData>> s_DayGiftVip4;
engine::Static<OfflineList<ItemmallGiftData>> s_ItemmallGift;
engine::Static<OfflineList<ItemmallData>> s_Itemmall;
engine::Static<OfflineList<KeycodeData>> s_Keycode;
engine::Static<OfflineList<KeycodeProductData>> s_KeycodeProduct;
engine::Static<OfflineList<BanNameData>> s_BanName;
engine::Static<OfflineList<RandomNameData>> s_PreRandomName;
engine::Static<OfflineList<RandomNameData>> s_PostRandomName;
engine::Static<WorldBossRewardMap> s_TopWorldBossReward;
engine::Static<WorldBossRewardMap> s_AccWorldBossReward;

// The cached list, read first when there is none. A failed read caches
// nothing, so the next call reads again.
template <class T>
OfflineList<T> Cached(engine::Static<OfflineList<T>>& cache, const char* path) {
    // The test is for a null pointer, not for an empty list, so a table without rows is read only
    // once.
    if (!*cache) *cache = OfflineResourceLoader::ReadCsvFile<T>(path);
    return *cache;
}

// The world-boss rows grouped by threshold, keys in order of first appearance.
WorldBossRewardMap CachedByDamage(engine::Static<WorldBossRewardMap>& cache, const char* path) {
    // Grouping happens once, on the first successful read; later calls share the finished map.
    if (*cache) return *cache;
    const OfflineList<WorldBossRewardData> rows = OfflineResourceLoader::ReadCsvFile<WorldBossRewardData>(path);
    if (!rows) return nullptr;
    auto map = std::make_shared<std::vector<std::pair<int32_t, OfflineRows<WorldBossRewardData>>>>();
    for (const auto& row : *rows) {
        // A linear search over a vector keeps the keys in file order, which a sorted map would
        // lose. Rows with Damage 100, 500, 100 give the keys 100 and 500, with the first and third
        // row under 100.
        auto it = std::find_if(map->begin(), map->end(), [&](const auto& entry) { return entry.first == row->Damage; });
        if (it == map->end()) map->emplace_back(row->Damage, OfflineRows<WorldBossRewardData>{row});
        else it->second.push_back(row);
    }
    *cache = map;
    return *cache;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Throws when the build setting does not parse; ReadTableText turns that into a logged failure.
uint8_t OfflineResourceLoader::XorBit() {
    uint8_t bit = 0;
    if (!OfflineTable::ParseXorBit(GameConfig::GetBuildSetting("offline_table_xor_bit"), bit))
        throw FormatException("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");
    return bit;
}

// On failure text is left as the caller passed it, because it is assigned only once both the asset
// and the scramble byte are known.
bool OfflineResourceLoader::ReadTableText(std::string_view path, std::string& text) {
    const auto* asset = engine::Resources::Load<engine::TextAsset>(std::string(path));
    if (!asset) {
        engine::Log::Error("Cannot read file: " + std::string(path));
        return false;
    }
    uint8_t bit = 0;
    // The exception stops here, so a bad setting reaches the getters as a null list, like a
    // missing file.
    try {
        bit = XorBit();
    } catch (const Exception& e) {
        engine::Log::Error("Cannot read file: " + std::string(path) + " (" + e.what() + ")");
        return false;
    }
    text = asset->bytes();
    // Must run before the byte-order mark is looked for, since the stored first byte is itself
    // scrambled.
    OfflineTable::Scramble(text, bit);
    // A byte-order mark written by an editor would become part of the first column's name.
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return true;
}

// One known column is enough, so a table may carry extra columns that no field matches. Text
// unscrambled with the wrong byte normally has no such column and is refused before any row is
// parsed.
bool OfflineResourceLoader::HeaderNamesAField(std::string_view text, const engine::Type& rowType) {
    const std::vector<std::string_view> lines = CSVReader::SplitLines(text);
    if (lines.empty()) return true;
    for (std::string_view cell : CSVReader::SplitCells(lines[0])) {
        const engine::Field* field = rowType.FindField(cell);
        if (field && field->IsPublic() && !field->IsStatic()) return true;
    }
    return false;
}

void OfflineResourceLoader::LogUnreadable(std::string_view path, const char* what) {
    engine::Log::Error("Cannot read table " + std::string(path) + ": " + what);
}

// Each getter pairs a cache with its own path. Tables that share a row type, such as the five
// day-gift lists, still need separate caches, or the first one read would answer for the others.
OfflineList<EggPoolData> OfflineResourceLoader::GetEggPoolDataList() { return Cached(s_EggPool, EggPoolPath); }
OfflineList<EggPoolGroupData> OfflineResourceLoader::GetEggPoolGroupDataList() {
    return Cached(s_EggPoolGroup, EggPoolGroupPath);
}
OfflineList<AchievementQuestData> OfflineResourceLoader::GetAchievementQuestDataList() {
    return Cached(s_AchievementQuest, AchievementQuestPath);
}
OfflineList<DayGiftData> OfflineResourceLoader::GetDayGiftDataLoginList() {
    return Cached(s_DayGiftLogin, DayGiftLoginPath);
}
OfflineList<DayGiftData> OfflineResourceLoader::GetDayGiftDataVip1List() { return Cached(s_DayGiftVip1, DayGiftVip1Path); }
OfflineList<DayGiftData> OfflineResourceLoader::GetDayGiftDataVip2List() { return Cached(s_DayGiftVip2, DayGiftVip2Path); }
OfflineList<DayGiftData> OfflineResourceLoader::GetDayGiftDataVip3List() { return Cached(s_DayGiftVip3, DayGiftVip3Path); }
OfflineList<DayGiftData> OfflineResourceLoader::GetDayGiftDataVip4List() { return Cached(s_DayGiftVip4, DayGiftVip4Path); }
OfflineList<ItemmallGiftData> OfflineResourceLoader::GetItemmallGiftDataList() {
    return Cached(s_ItemmallGift, ItemmallGiftPath);
}
// Storing null empties the cache, so the next GetItemmallGiftDataList call reads the shipped table
// again.
void OfflineResourceLoader::SetItemmallGiftDataList(OfflineList<ItemmallGiftData> rows) { *s_ItemmallGift = std::move(rows); }

// Filters before caching, so the cache holds only the running edition's rows and GameBuildTarget
// must be settled before the first call.
OfflineList<ItemmallData> OfflineResourceLoader::GetItemmallDataList() {
    if (*s_Itemmall) return *s_Itemmall;
    const OfflineList<ItemmallData> all = ReadCsvFile<ItemmallData>(ItemmallPath);
    if (!all) return nullptr;
    const int32_t edition = static_cast<int32_t>(GameConfig::GameBuildTarget);
    auto sold = std::make_shared<OfflineRows<ItemmallData>>();
    // With edition 4, a flag of 6 shares bit 4 and is kept, while 3 shares none and is dropped. A
    // flag of 0 is sold in no edition.
    for (const auto& row : *all)
        if (row->BuildTargetBitFlag == -1 || (row->BuildTargetBitFlag & edition) > 0) sold->push_back(row);
    *s_Itemmall = sold;
    return *s_Itemmall;
}

OfflineList<KeycodeData> OfflineResourceLoader::GetKeycodeDataList() { return Cached(s_Keycode, KeycodeListPath); }
OfflineList<KeycodeProductData> OfflineResourceLoader::GetKeycodeProductDataList() {
    return Cached(s_KeycodeProduct, KeycodeProductListPath);
}
OfflineList<BanNameData> OfflineResourceLoader::GetBanNameDataList() { return Cached(s_BanName, BanNamePath); }
OfflineList<RandomNameData> OfflineResourceLoader::GetPreRandomNameDataList() {
    return Cached(s_PreRandomName, PreRandomNamePath);
}
OfflineList<RandomNameData> OfflineResourceLoader::GetPostRandomNameDataList() {
    return Cached(s_PostRandomName, PostRandomNamePath);
}
WorldBossRewardMap OfflineResourceLoader::GetTopWorldBossRewardDataList() {
    return CachedByDamage(s_TopWorldBossReward, TopWorldBossRewardPath);
}
WorldBossRewardMap OfflineResourceLoader::GetAccWorldBossRewardDataList() {
    return CachedByDamage(s_AccWorldBossReward, AccWorldBossRewardPath);
}
