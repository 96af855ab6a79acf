/*
 * Tests how game tables are filled and looked up: from records in code, from JSON, from scrambled
 * CSV text and from table components. Text is parsed into typed records, a table finds those by
 * id, and StaticResManager hands them out through static lookups. The first fixture gives each
 * test its own application and works on the lookups directly; the second adds a manager component
 * whose loading routine fills them over frames. The sources differ in strictness: a JSON cell that
 * does not convert costs one field, such a CSV cell the whole file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObjectParser.h"

namespace {

using Zestrun::BulletInfo;
using Zestrun::CharInfo;
using Zestrun::InfoRes;
using Zestrun::StageInfo;
using Zestrun::StageType;
using Zestrun::StaticResManager;

JSONObjectPtr Json(const std::string& text) { return JSONObjectParser::parseJSONObject(text); }

class ArenaTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests that begin by expecting empty lookups depend on nothing carrying over from the
        // test before, hence a new application each time.
        m_App = std::make_unique<engine::Application>();
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    }
    void TearDown() override { m_App.reset(); }

    // A gun with `levels` level settings; entry i holds i + 1 bullets.
    static BulletInfo Gun(int32_t id, size_t levels) {
        BulletInfo gun;
        gun.m_BulletInfoId = id;
        for (size_t i = 0; i < levels; ++i) {
            BulletInfo::BulletLevelSetting setting;
            setting.m_AngleSetting.resize(i + 1);
            gun.m_BulletLevelSetting.push_back(setting);
            // Both arrays grow together, so one expected index serves the lookups of either:
            // Gun(id, 2) has two level settings and two model settings.
            gun.m_GunModelSetting.emplace_back();
        }
        return gun;
    }
    static std::unique_ptr<engine::TextAsset> Scrambled(std::string text, const std::string& name) {
        // Scramble changes the text in place, which is why it is taken by value. It uses the
        // manager's own XorBit(), so ReadCsvFile can undo it, and that must hold a value when this
        // runs.
        OfflineTable::Scramble(text, *StaticResManager::XorBit());
        auto asset = std::make_unique<engine::TextAsset>(std::move(text));
        // The tests search the error log for this name.
        asset->SetName(name);
        return asset;
    }

    std::unique_ptr<engine::Application> m_App;
};

TEST_F(ArenaTablesTest, LevelLookupsGiveTheEntryOfTheLevelAndTheLastOutsideTheArray) {
    const struct {
        // Levels count from 1: with three entries level 2 gives index 1. Level 0, 5 and the
        // largest uint32_t all lie outside 1 to 3 and give the last index, 2. With no entries
        // there is no last one, so the answer is null.
        size_t entries;
        uint32_t level;
        int expected;  // index of the entry given, -1 for none
    } cases[] = {
        {3, 1, 0}, {3, 2, 1}, {3, 3, 2}, {3, 0, 2}, {3, 5, 2}, {3, 0xFFFFFFFFu, 2}, {1, 0, 0}, {0, 0, -1}, {0, 1, -1},
    };
    for (const auto& c : cases) {
        const BulletInfo gun = Gun(20001, c.entries);
        const auto* level = gun.GetBulletLevelSetting(c.level);
        const auto* model = gun.GetGunModelSetting(c.level);
        if (c.expected < 0) {
            EXPECT_EQ(level, nullptr) << c.entries << " entries, level " << c.level;
            EXPECT_EQ(model, nullptr) << c.entries << " entries, level " << c.level;
            // Leaves before -1 could be used as an index.
            continue;
        }
        // Addresses are compared, so an equal copy of the entry would not pass.
        EXPECT_EQ(level, &gun.m_BulletLevelSetting[c.expected]) << c.entries << " entries, level " << c.level;
        EXPECT_EQ(model, &gun.m_GunModelSetting[c.expected]) << c.entries << " entries, level " << c.level;
    }
}

TEST_F(ArenaTablesTest, LookupsFindNothingBeforeATableIsBuiltAndAfterItIsCleared) {
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20001), nullptr);
    EXPECT_TRUE(StaticResManager::GetInfoList<BulletInfo>().empty());
    EXPECT_TRUE(StaticResManager::GetInfoList2<BulletInfo>().empty());

    // Given in descending id order, so the ascending list expected further down cannot be mere
    // insertion order.
    StaticResManager::LoadTable<BulletInfo>({Gun(20004, 1), Gun(20001, 2)});
    StaticResManager::SetCharInfos({});
    const auto gun = StaticResManager::GetInfoByID<BulletInfo>(20001);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_BulletLevelSetting.size(), 2u);
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20002), nullptr) << "an id the table lacks";
    EXPECT_EQ(StaticResManager::GetInfoByID<StageInfo>(901), nullptr) << "a table never built";
    // Records passed in directly bring no version, so it reads 0; JSON tables carry their own.
    EXPECT_EQ(StaticResManager::GetTable<BulletInfo>()->m_VersionNumber, 0);

    // The list is the table's own (same array at each call), the second form a copy in id order.
    EXPECT_EQ(&StaticResManager::GetInfoList<BulletInfo>(), &StaticResManager::GetInfoList<BulletInfo>());
    std::vector<int32_t> ids;
    for (const auto& record : StaticResManager::GetInfoList2<BulletInfo>()) ids.push_back(record->InfoId());
    EXPECT_EQ(ids, (std::vector<int32_t>{20001, 20004}));

    StaticResManager::ClearTables();
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20001), nullptr);
    EXPECT_TRUE(StaticResManager::GetInfoList<BulletInfo>().empty());
}

TEST_F(ArenaTablesTest, JsonTableReadsCellsByColumnName) {
    InfoRes<CharInfo> table;
    // The first inner array names the columns and the rest are records. Cells convert across JSON
    // types: an id may be a number or a string, "7" becomes 7, and 1.9 is cut to 1, not rounded to
    // 2. A column that matches no field does not make the load fail.
    ASSERT_TRUE(table.LoadFromJson(Json(R"({"version": 3, "infoList": [
        ["charInfoId", "nameId", "unlockCost", "unknownColumn", "m_TransformIgnoreTrap", "m_Rare"],
        [10006, "7", 1.9, "x", 1, "2"],
        ["10009", 8, 300, "y", "0.0", -1]]})"),
                                   "CharInfoRes"));
    EXPECT_EQ(table.m_VersionNumber, 3);
    const auto first = table.GetTInfoByID(10006);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameId, 7);
    EXPECT_EQ(first->unlockCost, 1) << "a float cell into an integer field";
    EXPECT_TRUE(first->m_TransformIgnoreTrap);
    EXPECT_EQ(first->m_Rare, 2);
    const auto second = table.GetTInfoByID(10009);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->m_TransformIgnoreTrap) << "a cell that reads 0";
    EXPECT_EQ(second->m_Rare, -1);
}

TEST_F(ArenaTablesTest, JsonBoolIsFalseOnlyForAValueThatReadsZero) {
    const struct {
        // Raw JSON spliced into the row, so the inner quotes decide the kind: a bare 0 is a number
        // cell, a quoted one a string cell.
        const char* cell;
        bool expected;
    } cases[] = {
        {"0", false}, {"\"0\"", false}, {"0.0", false}, {"\"-0\"", false}, {"1", true},  {"\"false\"", true},
        {"false", true}, {"\"\"", true},  {"\"abc\"", true}, {"0.5", true}, {"true", true},
    };
    for (const auto& c : cases) {
        InfoRes<CharInfo> table;
        ASSERT_TRUE(table.LoadFromJson(
            Json(std::string(R"({"version": 1, "infoList": [["charInfoId", "unlockCostType_GoldCoin"], [5, )") +
                 c.cell + "]]}"),
            "CharInfoRes"));
        ASSERT_NE(table.GetTInfoByID(5), nullptr) << c.cell;
        // Text that reads as the number zero turns the flag off. The JSON literal false does not,
        // nor does an empty string, so a table has to write 0 to mean false.
        EXPECT_EQ(table.GetTInfoByID(5)->unlockCostType_GoldCoin, c.expected) << c.cell;
    }
}

TEST_F(ArenaTablesTest, JsonRowsWithIdZeroOrARepeatedIdAreDropped) {
    InfoRes<StageInfo> table;
    ASSERT_TRUE(table.LoadFromJson(Json(R"({"version": 2, "infoList": [
        ["m_StageInfoId", "m_MapSceneName", "m_StageType"],
        [0, "Zero", 1],
        [901, "ArenaMap01", 1],
        [901, "Second", 2],
        ["1000", "Arena\u0054utorMap", "0"]]})"),
                                   "StageInfoRes"));
    // Four data rows go in and two stay: id 0 and the second 901 are dropped.
    ASSERT_EQ(table.GetTInfoArray().size(), 2u);
    EXPECT_EQ(table.GetTInfoByID(0), nullptr);
    EXPECT_EQ(table.GetTInfoByID(901)->m_MapSceneName, "ArenaMap01") << "the first row of an id stays";
    // The dropped row has type 2, so this also shows that its type did not overwrite the first
    // row's.
    EXPECT_EQ(table.GetTInfoByID(901)->m_StageType, StageType::DEATHMATCH);
    EXPECT_EQ(table.GetTInfoByID(1000)->m_MapSceneName, "ArenaTutorMap");
    EXPECT_EQ(table.GetTInfoByID(1000)->m_StageType, StageType::TUTORIAL);
}

TEST_F(ArenaTablesTest, JsonHeaderThatIsRefusedLeavesTheTableAsItWas) {
    // Each text breaks one thing: no data rows, a missing or non-array list, a missing,
    // non-numeric or oversized version (4294967296 is 2 to the 32nd), a header that is not an
    // array, or a root that is not an object.
    const char* texts[] = {
        R"({"version": 9, "infoList": [["m_StageInfoId"]]})",  // only the header
        R"({"version": 9})",
        R"({"version": 9, "infoList": 5})",
        R"({"infoList": [["m_StageInfoId"], [7]]})",
        R"({"version": "nine", "infoList": [["m_StageInfoId"], [7]]})",
        R"({"version": 4294967296, "infoList": [["m_StageInfoId"], [7]]})",
        R"({"version": 9, "infoList": [5, [7]]})",
        R"([1, 2])",
    };
    for (const char* text : texts) {
        InfoRes<StageInfo> table;
        // Filled first, so that a half-done load would show: version 9 or row 7 would turn up in
        // place of version 2 and row 901.
        ASSERT_TRUE(table.LoadFromJson(Json(R"({"version": 2, "infoList": [["m_StageInfoId"], [901]]})"), "StageInfoRes"));
        EXPECT_FALSE(table.LoadFromJson(Json(text), "StageInfoRes")) << text;
        EXPECT_EQ(table.m_VersionNumber, 2) << text;
        ASSERT_EQ(table.GetTInfoArray().size(), 1u) << text;
        EXPECT_EQ(table.GetTInfoByID(7), nullptr) << text;
    }
    InfoRes<StageInfo> table;
    EXPECT_FALSE(table.LoadFromJson(nullptr, "StageInfoRes"));
}

// A row shorter than the header once read past its last cell; the cells
// it lacks are now skipped and the row keeps the defaults there.
TEST_F(ArenaTablesTest, JsonRowShorterThanTheHeaderKeepsDefaultsForTheMissingCells) {
    InfoRes<BulletInfo> table;
    // Two lengths are tried: 20001 brings two of four cells, so its reload keeps the default 0.5;
    // 20003 brings only its id, so its range stays 0.
    ASSERT_TRUE(table.LoadFromJson(Json(R"({"version": 1, "infoList": [
        ["m_BulletInfoId", "m_BulletRange", "m_BulletBaseReload", "m_BulletSpeed"],
        [20001, 12],
        [20003]]})"),
                                   "BulletInfoRes"));
    ASSERT_NE(table.GetTInfoByID(20001), nullptr);
    EXPECT_EQ(table.GetTInfoByID(20001)->m_BulletRange, 12);
    EXPECT_FLOAT_EQ(table.GetTInfoByID(20001)->m_BulletBaseReload, 0.5f);
    ASSERT_NE(table.GetTInfoByID(20003), nullptr);
    EXPECT_EQ(table.GetTInfoByID(20003)->m_BulletRange, 0);
}

// A cell that does not convert to its integer field once stored garbage;
// the field now keeps its default and the table, row and column are logged.
TEST_F(ArenaTablesTest, JsonCellThatDoesNotFitItsFieldKeepsTheDefaultAndIsLogged) {
    // Conversion takes the whole cell or nothing: "12abc" does not become 12. The two big numbers
    // exceed 32 bits, while -2147483648 is the lowest int32_t and still fits.
    const struct {
        const char* cell;
        int32_t range;
        bool logged;
    } cases[] = {
        {"\"12abc\"", 0, true},   {"4294967296", 0, true}, {"\"99999999999\"", 0, true},
        {"\"\"", 0, true},        {"\"12\"", 12, false},   {"-2147483648", -2147483648, false},
        {"null", 0, false},  // no text at all: skipped like a missing cell
    };
    for (const auto& c : cases) {
        // A new capture per case keeps errors of earlier cases out of the count.
        engine::LogCapture log;
        InfoRes<BulletInfo> table;
        ASSERT_TRUE(table.LoadFromJson(
            Json(std::string(R"({"version": 1, "infoList": [["m_BulletInfoId", "m_BulletRange"], [20001, )") + c.cell +
                 "]]}"),
            "BulletInfoRes"));
        // The row itself survives a bad cell; the field alone falls back.
        ASSERT_NE(table.GetTInfoByID(20001), nullptr) << c.cell;
        EXPECT_EQ(table.GetTInfoByID(20001)->m_BulletRange, c.range) << c.cell;
        // The header is row 0, so the first data row is logged as row 1.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletInfoRes row 1 column m_BulletRange"), c.logged ? 1 : 0)
            << c.cell;
    }
}

TEST_F(ArenaTablesTest, FailedJsonReloadLeavesTheLookupsEmpty) {
    ASSERT_TRUE(StaticResManager::LoadTableFromJson<StageInfo>(
        Json(R"({"version": 3, "infoList": [["m_StageInfoId"], [901], [1000]]})"), "StageInfoRes"));
    EXPECT_EQ(StaticResManager::GetTable<StageInfo>()->m_VersionNumber, 3);
    EXPECT_EQ(StaticResManager::GetInfoList<StageInfo>().size(), 2u);
    engine::LogCapture log;
    // A refused load into an InfoRes keeps its contents, but a failed load through the manager
    // costs the table that was there: 901 and 1000 were loaded before, and afterwards the list is
    // empty.
    EXPECT_FALSE(StaticResManager::LoadTableFromJson<StageInfo>(Json(R"({"version": "x", "infoList": [[], []]})"),
                                                                "StageInfoRes"));
    EXPECT_EQ(StaticResManager::GetInfoByID<StageInfo>(901), nullptr);
    EXPECT_TRUE(StaticResManager::GetInfoList<StageInfo>().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "StageInfoRes"), 1);
}

TEST_F(ArenaTablesTest, CsvTableIsUnscrambledAndReadByColumnName) {
    const auto asset = Scrambled(
        "m_BulletInfoId,m_BulletRange,m_BulletSpeed,m_BulletStayTime\n20001,14,30.5,0.25\n20003,9,12,0\n",
        "arena_bullets");
    // The result is an optional: rows in file order when the text reads, no value when it is
    // refused or the asset is null.
    const auto rows = StaticResManager::ReadCsvFile<BulletInfo>(asset.get());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].m_BulletInfoId, 20001);
    EXPECT_EQ((*rows)[0].m_BulletRange, 14);
    EXPECT_FLOAT_EQ((*rows)[0].m_BulletSpeed, 30.5f);
    EXPECT_FLOAT_EQ((*rows)[0].m_BulletStayTime, 0.25f);
    EXPECT_EQ((*rows)[1].m_BulletInfoId, 20003);
    EXPECT_FALSE(StaticResManager::ReadCsvFile<BulletInfo>(nullptr).has_value()) << "a missing asset";
}

// Text scrambled with another byte once came back as rows of garbage
// strings; text that is not UTF-8 once unscrambled is now refused by name.
TEST_F(ArenaTablesTest, CsvTableThatIsNotUtf8OnceUnscrambledIsRefusedByName) {
    const struct {
        // In the second case the literal is split after \x28 because a hex escape takes all hex
        // digits that follow it, and the 1 would become part of it.
        std::string bytes;
        bool scramble;
    } cases[] = {
        {"\xEDm_BulletInfoId\n20001\n", false},        // not scrambled: its lead byte unscrambles to garbage
        {"m_BulletInfoId\n2\xC3\x28" "1\n", true},     // a broken two-byte sequence
        {"m_BulletInfoId\n2\xED\xA0\x80\n", true},     // an encoded surrogate
        {"m_BulletInfoId\n2\xC0\xAF\n", true},         // an overlong form
        {"m_BulletInfoId\n20001\xF0\x9F", true},       // cut inside a sequence
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        std::unique_ptr<engine::TextAsset> asset;
        if (c.scramble) {
            asset = Scrambled(c.bytes, "arena_bullets");
        } else {
            // Plain text still goes through the reader's unscrambling, which turns these bytes
            // into something that is not UTF-8.
            asset = std::make_unique<engine::TextAsset>(c.bytes);
            asset->SetName("arena_bullets");
        }
        EXPECT_FALSE(StaticResManager::ReadCsvFile<BulletInfo>(asset.get()).has_value());
        // One error for each refusal, carrying the asset's name.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "arena_bullets"), 1);
    }
    // Text in other scripts is UTF-8 and reads.
    const auto asset = Scrambled("m_StageInfoId,m_MapSceneName\n901,\xE5\x9C\xB0\xF0\x9F\x94\xAB\n", "ok");
    const auto stages = StaticResManager::ReadCsvFile<StageInfo>(asset.get());
    ASSERT_TRUE(stages.has_value());
    ASSERT_EQ(stages->size(), 1u);
    EXPECT_EQ((*stages)[0].m_MapSceneName, "\xE5\x9C\xB0\xF0\x9F\x94\xAB");
}

TEST_F(ArenaTablesTest, CsvCellThatDoesNotFitIsRefusedWithTheReadersPosition) {
    engine::LogCapture log;
    // The cell abc cannot go into the integer range. In JSON that would leave the field's default
    // in place; here the whole file gives no rows.
    const auto asset = Scrambled("m_BulletInfoId,m_BulletRange\n20001,abc\n", "arena_bullets");
    EXPECT_FALSE(StaticResManager::ReadCsvFile<BulletInfo>(asset.get()).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "arena_bullets"), 1);
}

TEST_F(ArenaTablesTest, AuthoredTableSearchesInOrderAndBuildsTheLookups) {
    auto* table = engine::GameObject::Create("BulletInfoRes")->AddComponent<Zestrun::BulletInfoRes>();
    // The component keeps the repeated id as authored, and getInfo gives the first match, so 20001
    // is index 1 and not 2.
    table->infoArray = {Gun(20004, 1), Gun(20001, 2), Gun(20001, 3)};
    EXPECT_EQ(table->GetInfoType(), std::type_index(typeid(BulletInfo)));
    ASSERT_EQ(table->InfoArray().size(), 3u);
    EXPECT_EQ(table->getInfo(20001), &table->infoArray[1]) << "the first record of the id";
    EXPECT_EQ(table->getInfo(20002), nullptr);
    StaticResManager::LoadTableFrom(*table);
    // Three records become two, because building the lookups drops the second 20001.
    EXPECT_EQ(StaticResManager::GetInfoList<BulletInfo>().size(), 2u);
    EXPECT_NE(StaticResManager::GetInfoByID<BulletInfo>(20004), nullptr);
}

// The manager with its three references restored to table components.
class ArenaManagerTest : public ArenaTablesTest {
protected:
    void SetUp() override {
        // Runs first, so the application exists before the objects below are created.
        ArenaTablesTest::SetUp();
        chars = engine::GameObject::Create("CharInfoRes")->AddComponent<Zestrun::CharInfoRes>();
        CharInfo hero;
        hero.charInfoId = 10006;
        chars->charInfoArray = {hero};
        guns = engine::GameObject::Create("BulletInfoRes")->AddComponent<Zestrun::BulletInfoRes>();
        guns->infoArray = {Gun(20001, 5), Gun(20003, 1)};
        manager = engine::GameObject::Create("Tables")->AddComponent<StaticResManager>();
        // The references can still be set after AddComponent because the tables are not built
        // until the first frame.
        manager->charInfoResRef.resRef = engine::Ref<Zestrun::CharInfoRes>(chars);
        manager->bulletInfoResRef.resRef = engine::Ref<Zestrun::BulletInfoRes>(guns);
        // The stage reference stays unset: its table is never built.
    }
    static void Frame() { engine::Application::StepFrame(0.02); }

    // Plain pointers that own nothing: once a test has destroyed the manager's object, manager
    // must not be dereferenced again.
    Zestrun::CharInfoRes* chars = nullptr;
    Zestrun::BulletInfoRes* guns = nullptr;
    StaticResManager* manager = nullptr;
};

TEST_F(ArenaManagerTest, LoadingBuildsTheReferencedTablesBeforeItsFirstFrameAndFinishesAFrameLater) {
    EXPECT_EQ(StaticResManager::I(), manager);
    // The object was created as "Tables", so the manager renames the one it sits on.
    EXPECT_EQ(manager->gameObject()->GetName(), "StaticResManager");
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20001), nullptr) << "before the loading routine";
    Frame();
    EXPECT_TRUE(manager->autoLoading());
    ASSERT_NE(StaticResManager::GetInfoByID<BulletInfo>(20001), nullptr);
    // Level 2 is index 1 of the five settings.
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20001)->GetBulletLevelSetting(2),
              &StaticResManager::GetInfoByID<BulletInfo>(20001)->m_BulletLevelSetting[1]);
    EXPECT_NE(StaticResManager::GetInfoByID<CharInfo>(10006), nullptr);
    EXPECT_EQ(StaticResManager::GetTable<StageInfo>(), nullptr) << "an unset reference builds nothing";
    // Records can be looked up one frame before loading counts as finished, so finding a record
    // does not prove that loadFinished() is true.
    EXPECT_FALSE(manager->loadFinished());
    Frame();
    EXPECT_TRUE(manager->loadFinished());
    EXPECT_EQ(manager->loadResRefCount, 1);
}

TEST_F(ArenaManagerTest, ForceReloadEmptiesAndBuildsTheTablesAgain) {
    Frame();
    Frame();
    // Added after the first load, so finding 20004 below shows that the tables were built anew.
    guns->infoArray.push_back(Gun(20004, 1));
    manager->ForceReloadResource();
    // The reload frees the last reference (the tables go) and builds them again in its first step.
    EXPECT_EQ(manager->loadResRefCount, 1);
    EXPECT_FALSE(manager->loadFinished());
    // No frame has run since the call: the records are back at once, while loadFinished() turns
    // true with the next frame.
    EXPECT_NE(StaticResManager::GetInfoByID<BulletInfo>(20004), nullptr);
    Frame();
    EXPECT_TRUE(manager->loadFinished());
    // The two guns of the fixture and the one added here.
    EXPECT_EQ(StaticResManager::GetInfoList<BulletInfo>().size(), 3u);
}

TEST_F(ArenaManagerTest, AfterTheManagerIsDestroyedLookupsFindNothingForTheRestOfTheRun) {
    Frame();
    engine::GameObject::Create("Second")->AddComponent<StaticResManager>();
    Frame();
    EXPECT_EQ(StaticResManager::I(), manager) << "a second manager removes itself";
    // A frame runs between Destroy and the checks, so the removal need not be immediate.
    engine::Object::Destroy(manager->gameObject());
    Frame();
    EXPECT_EQ(StaticResManager::I(), nullptr);
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20001), nullptr);
    EXPECT_TRUE(StaticResManager::GetInfoList<CharInfo>().empty());
    // In the lookup test above the same call worked without a manager from the fixture; once one
    // has been destroyed, records passed in no longer reach the lookups.
    StaticResManager::LoadTable<BulletInfo>({Gun(20005, 1)});
    EXPECT_EQ(StaticResManager::GetInfoByID<BulletInfo>(20005), nullptr) << "no manager is made again";
}

}  // namespace
