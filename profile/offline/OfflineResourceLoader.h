#pragma once
// OfflineResourceLoader — the small data tables that ship scrambled in the
// resources folder under "offline/": egg-draw pools, achievements, day gifts,
// item-mall offers and their gifts, gift codes, banned and random names and
// the world-boss rewards.
//
// Each getter reads its table on the first call, keeps the result for the
// rest of the run (the Application) and hands the same list, with the same
// rows, to every caller; callers read the rows and never change them. A
// table that is missing, or holds a cell that cannot be read into its
// field, gives null, is logged and is not cached: the next call tries again.
// Its callers take null as an empty table. A table with only its header row
// is an empty list, cached.
//
// Stored form: see OfflineTable.h. After unscrambling, a UTF-8 byte-order
// mark at the start is dropped, so the first column keeps its name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/OfflineTable.h"

class EggPoolData;
class EggPoolGroupData;
class AchievementQuestData;
class DayGiftData;
class ItemmallGiftData;
class ItemmallData;
class KeycodeData;
class KeycodeProductData;
class BanNameData;
class RandomNameData;
class WorldBossRewardData;

// The rows of one table, in file order.
template <class T>
using OfflineRows = std::vector<std::shared_ptr<T>>;
// A cached table: the same list for every caller; null when it could not be read.
template <class T>
using OfflineList = std::shared_ptr<const OfflineRows<T>>;
// World-boss rewards by damage threshold: keys in order of first appearance,
// each key's rows in file order.
using WorldBossRewardMap = std::shared_ptr<const std::vector<std::pair<int32_t, OfflineRows<WorldBossRewardData>>>>;

class OfflineResourceLoader {
public:
    OfflineResourceLoader() = delete;

    static constexpr const char* EggPoolPath = "offline/eggpool";
    static constexpr const char* EggPoolGroupPath = "offline/eggpoolgroup";
    static constexpr const char* AchievementQuestPath = "offline/achievementquest";
    static constexpr const char* DayGiftLoginPath = "offline/daygiftlogin";
    static constexpr const char* DayGiftVip1Path = "offline/daygiftvip1";
    static constexpr const char* DayGiftVip2Path = "offline/daygiftvip2";
    static constexpr const char* DayGiftVip3Path = "offline/daygiftvip3";
    static constexpr const char* DayGiftVip4Path = "offline/daygiftvip4";
    static constexpr const char* ItemmallGiftPath = "offline/itemmallgift";
    static constexpr const char* ItemmallPath = "offline/itemmall";
    static constexpr const char* KeycodeListPath = "offline/keycode";
    static constexpr const char* KeycodeProductListPath = "offline/keycodeproduct";
    static constexpr const char* BanNamePath = "offline/bannames";
    static constexpr const char* PreRandomNamePath = "offline/prenames";
    static constexpr const char* PostRandomNamePath = "offline/postnames";
    static constexpr const char* TopWorldBossRewardPath = "offline/worldBossTopReward";
    static constexpr const char* AccWorldBossRewardPath = "offline/worldBossAccReward";

    // Every third byte, from the first, is scrambled.
    static constexpr int XorStep = static_cast<int>(OfflineTable::XorStep);
    // The scramble byte: the build setting "offline_table_xor_bit".
    static uint8_t XorBit();

    static OfflineList<EggPoolData> GetEggPoolDataList();
    static OfflineList<EggPoolGroupData> GetEggPoolGroupDataList();
    static OfflineList<AchievementQuestData> GetAchievementQuestDataList();
    static OfflineList<DayGiftData> GetDayGiftDataLoginList();
    static OfflineList<DayGiftData> GetDayGiftDataVip1List();
    static OfflineList<DayGiftData> GetDayGiftDataVip2List();
    static OfflineList<DayGiftData> GetDayGiftDataVip3List();
    static OfflineList<DayGiftData> GetDayGiftDataVip4List();
    static OfflineList<ItemmallGiftData> GetItemmallGiftDataList();
    // Replaces the gift table for the rest of the run (the server's
    // item-mall override); callers that hold the old list keep it.
    static void SetItemmallGiftDataList(OfflineList<ItemmallGiftData> rows);
    // Only the rows sold in the running edition (GameConfig::GameBuildTarget):
    // BuildTargetBitFlag -1, or sharing a bit with it.
    static OfflineList<ItemmallData> GetItemmallDataList();
    static OfflineList<KeycodeData> GetKeycodeDataList();
    static OfflineList<KeycodeProductData> GetKeycodeProductDataList();
    static OfflineList<BanNameData> GetBanNameDataList();
    static OfflineList<RandomNameData> GetPreRandomNameDataList();
    static OfflineList<RandomNameData> GetPostRandomNameDataList();
    static WorldBossRewardMap GetTopWorldBossRewardDataList();
    static WorldBossRewardMap GetAccWorldBossRewardDataList();

    // Reads, unscrambles and parses one table; null when it is missing or a
    // cell cannot be read (both logged with the path).
    template <class T>
    static OfflineList<T> ReadCsvFile(std::string_view path);

    // The unscrambled text of the table at the path; false when there is none (logged).
    static bool ReadTableText(std::string_view path, std::string& text);
    // Whether the header row names a public field of the row type (true
    // for a text without lines, which holds no rows at all).
    static bool HeaderNamesAField(std::string_view text, const engine::Type& rowType);
    // Logs a table that could not be parsed.
    static void LogUnreadable(std::string_view path, const char* what);
};

// ---------------------------------------------------------------------------

#include "engine/core/errors/Exceptions.h"
#include "foundation/tables/CSVReader.h"

template <class T>
OfflineList<T> OfflineResourceLoader::ReadCsvFile(std::string_view path) {
    std::string text;
    if (!ReadTableText(path, text)) return nullptr;
    if (!HeaderNamesAField(text, *engine::TypeOf<T>())) {
        // Every column unknown: the table was scrambled with another byte,
        // or is not this table. Its rows would all be defaults.
        LogUnreadable(path, "no column names a field of its rows (scrambled with another byte?)");
        return nullptr;
    }
    try {
        std::vector<T> parsed = CSVReader::ReadFromString<T>(text);
        auto rows = std::make_shared<OfflineRows<T>>();
        rows->reserve(parsed.size());
        for (T& row : parsed) rows->push_back(std::make_shared<T>(std::move(row)));
        return rows;
    } catch (const Exception& e) {
        // A cell that does not fit its field: the table is unusable as a whole.
        LogUnreadable(path, e.what());
        return nullptr;
    }
}
