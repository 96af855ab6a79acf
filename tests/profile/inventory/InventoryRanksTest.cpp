// Ranks, achievement records, the daily choice, cards and previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/tables/OfflineTable.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Checks rank promotion, achievement records, the daily achievement choice, card dates and cached
// previews on a started profile. Start-up itself draws the daily choice, so the tests either
// inspect what it left behind or start a new run over a table of their own. For that the order is
// fixed: Restart(), then UseAchievementRows(), then MakeProfile() and Frame(). Restart() would
// otherwise put the shipped content back, and a profile started earlier would already have drawn
// from it. Time moves only through SetNow() or a date passed in.
class InventoryRanks : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        Frame();
        m_Inv->IsDirty(false);
    }

    // A content root of its own whose achievement table holds these rows
    // (or none), for the run started here.
    void UseAchievementRows(const std::vector<std::pair<int, int>>* idGroup) {
        // The folder lies inside m_Data, so TearDown() deletes it together with the save data.
        m_Root = m_Data / "content";
        std::filesystem::create_directories(m_Root / "resources" / "offline");
        // An earlier call in the same test may have written this file, and a null argument has to
        // mean that no table exists.
        std::filesystem::remove(m_Root / "resources" / "offline" / "achievementquest.bytes");
        if (idGroup) {
            std::string csv =
                "ResourceType,ItemOrCharInfoId,Qty,Quality,Rare,Level,Id,Type,Name,Desc,ReqKey1,ReqKey2,ReqCounter,"
                "SortOrder,GroupId,DisplayRequireId\n";
            for (const auto& [id, group] : *idGroup)
                csv += "cash,0,1,0,0,0," + std::to_string(id) + ",DrawEgg,n,d,0,0,1,0," + std::to_string(group) + ",0\n";
            // The text is changed in place into the form in which the table is stored, so this
            // must come after the last row is added and before the file is written.
            OfflineTable::Scramble(csv, OfflineResourceLoader::XorBit());
            std::ofstream(m_Root / "resources" / "offline" / "achievementquest.bytes", std::ios::binary) << csv;
        }
        m_Loader = std::make_unique<engine::ContentLoader>(m_Root.string());
        m_Loader->Install();
        engine::Folders::SetContentRoot(m_Root);
    }
    std::filesystem::path m_Root;
};

// A rank at the table's end used to read past it.
TEST_F(InventoryRanks, RanksRiseWithFameUpToTheLast) {
    ASSERT_EQ(Inventory::fameTable->size(), 13u);
    struct Case {
        int rank;
        int fame;
        int expected;
    };
    // 1 means a promotion is possible, -1 too little fame and -2 no higher rank. The table has 13
    // entries, so rank 12 is the last: it gives -2 however much fame there is, as do ranks beyond
    // the table.
    const Case cases[] = {{11, 1000000, 1}, {12, 1000000, -2}, {13, 1000000, -2}, {40, 0, -2}, {3, 10, -1}, {0, 149, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        m_Inv->rank = c.rank;
        m_Inv->fame = c.fame;
        EXPECT_EQ(m_Inv->canLevelUpRank(), c.expected);
    }
    m_Inv->rank = 11;
    m_Inv->fame = 60000;
    m_Inv->IsDirty(false);
    EXPECT_TRUE(m_Inv->levelUpRank());
    EXPECT_EQ(m_Inv->rank, 12);
    // A promotion costs the entry of the rank being left, here number 11, and the rest of the fame
    // is kept.
    EXPECT_EQ(m_Inv->fame, 60000 - (*Inventory::fameTable)[11]);
    // A promotion used to leave the profile clean and be lost at restart.
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_FALSE(m_Inv->levelUpRank());
}

TEST_F(InventoryRanks, AchievementRecordsStaySorted) {
    m_Inv->achievementQuestArray.clear();
    // The records are made on first request, in the order 20, 5, 11, and inserted by id, so the
    // array reads 5, 11, 20. Asking again for 11 returns the same record, and none of this marks
    // the profile dirty.
    auto b = m_Inv->getAchievementQuest(20);
    auto a = m_Inv->getAchievementQuest(5);
    auto c = m_Inv->getAchievementQuest(11);
    EXPECT_EQ(m_Inv->getAchievementQuest(11), c);
    ASSERT_EQ(m_Inv->achievementQuestArray.size(), 3u);
    EXPECT_EQ(m_Inv->achievementQuestArray[0], a);
    EXPECT_EQ(m_Inv->achievementQuestArray[1], c);
    EXPECT_EQ(m_Inv->achievementQuestArray[2], b);
    EXPECT_FALSE(m_Inv->IsDirty());
}

TEST_F(InventoryRanks, TheDailyChoiceRenewsAtFive) {
    // Start-up renewed it: the shipped table fills every pool.
    ASSERT_EQ(m_Inv->dailyAchievementIdArray.size(), 8u);
    const OfflineList<AchievementQuestData> table = OfflineResourceLoader::GetAchievementQuestDataList();
    ASSERT_TRUE(table);
    std::set<int> groups;
    for (int id : m_Inv->dailyAchievementIdArray) {
        const auto row = std::find_if(table->begin(), table->end(), [id](const auto& r) { return r->Id == id; });
        ASSERT_NE(row, table->end());
        EXPECT_NE((*row)->GroupId, 10);
        EXPECT_NE((*row)->Type, "UnitRareUp");
        EXPECT_TRUE(m_Inv->isCurrentDailyAchievementQuest(id));
        groups.insert((*row)->GroupId);
    }
    // These six groups must each supply at least one of the eight ids. A set holds a group once,
    // so the count shows presence, not how many ids came from it.
    for (int g : {1, 2, 4, 7, 8, 9}) EXPECT_EQ(groups.count(g), 1u) << g;
    const std::set<int> distinct(m_Inv->dailyAchievementIdArray.begin(), m_Inv->dailyAchievementIdArray.end());
    EXPECT_EQ(distinct.size(), 8u);

    // The clock stands at noon on 10 March, so the reset falls at 05:00 on 11 March.
    const DateTime reset = DateTime::Today().AddDays(1).AddHours(5);
    EXPECT_EQ(m_Inv->dailyAchievementResetTime, reset);
    // A mark of progress on the old choice, to show that the ids drawn at the reset start again
    // from 0.
    m_Inv->getAchievementQuest(m_Inv->dailyAchievementIdArray[0])->_counter = 1;
    SetNow(reset.AddMinutes(-1));
    m_Inv->UpdateDailyAchievement();
    EXPECT_EQ(m_Inv->dailyAchievementResetTime, reset);
    SetNow(reset.AddMinutes(1));
    m_Inv->UpdateDailyAchievement();
    EXPECT_EQ(m_Inv->dailyAchievementResetTime, reset.AddDays(1));
    EXPECT_EQ(m_Inv->getAchievementQuest(m_Inv->dailyAchievementIdArray[0])->_counter, 0);
    // Renewed at 03:00 the next day (on purpose): the next reset is
    // 05:00 of the day after, so that choice lasts 26 hours.
    SetNow(reset.AddDays(2).AddHours(-2));
    // It is now 03:00 on 13 March, 22 hours after the reset that was due at 05:00 on 12 March. The
    // next one is counted from today's date, which gives 05:00 on 14 March.
    m_Inv->UpdateDailyAchievement();
    EXPECT_EQ(m_Inv->dailyAchievementResetTime, reset.AddDays(3));
}

// Empty pools and a missing table used to draw from nothing.
TEST_F(InventoryRanks, EmptyPoolsAndAMissingTableGiveFewerDailies) {
    // Group 10 is never drawn, so 110 must not appear. Group 3 is not among the groups that must
    // supply an id, but 103 is still used to fill up the choice.
    const std::vector<std::pair<int, int>> few = {{101, 1}, {102, 2}, {103, 3}, {110, 10}};
    Restart();
    UseAchievementRows(&few);
    m_Inv = MakeProfile();
    Frame();
    std::vector<int32_t> ids = m_Inv->dailyAchievementIdArray;
    // The draw has no fixed order, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{101, 102, 103}));

    Restart();
    UseAchievementRows(nullptr);
    m_Inv = MakeProfile();
    Frame();
    // Start-up still finishes without the table, and the reset time is set although nothing was
    // drawn.
    EXPECT_TRUE(m_Inv->loadGameFinished);
    EXPECT_TRUE(m_Inv->dailyAchievementIdArray.empty());
    EXPECT_EQ(m_Inv->dailyAchievementResetTime, DateTime::Today().AddDays(1).AddHours(5));
}

TEST_F(InventoryRanks, CardsCountTheirDays) {
    // Made from a date alone, so it is midnight; the card then ends at 06:00 on 20 March.
    const DateTime cur(2027, 3, 10, DateTimeKind::Local);
    m_Inv->monthCardAvailableDate = cur.AddDays(10).AddHours(6);
    m_Inv->monthCardLastGainGiftDate = cur.AddDays(-1);
    EXPECT_TRUE(m_Inv->IsMonthCardAvailable(cur));
    EXPECT_TRUE(m_Inv->IsMonthCardCanPick(cur));
    // Ten days and six hours count as 10 days while today's gift is open. Once it is taken the
    // count drops to 9, as today is used up.
    EXPECT_EQ(m_Inv->GetMonthCardValidDay(cur), 10);
    m_Inv->monthCardLastGainGiftDate = cur;
    EXPECT_FALSE(m_Inv->IsMonthCardCanPick(cur));
    EXPECT_EQ(m_Inv->GetMonthCardValidDay(cur), 9);
    EXPECT_TRUE(m_Inv->IsMonthCardCanPick(cur.AddDays(1)));
    m_Inv->memberCardAvailableDate = DateTime(1970, 1, 1, DateTimeKind::Local);
    EXPECT_FALSE(m_Inv->IsMemberCardAvailable(cur));
    // A card that ended long ago gives 0 days, not a negative number.
    EXPECT_EQ(m_Inv->GetMemberCardValidDay(cur), 0);
    m_Inv->memberCard2LastGainGiftDate = cur;
    EXPECT_FALSE(m_Inv->IsMemberCard2CanBuy(cur));
    EXPECT_TRUE(m_Inv->IsMemberCard2CanBuy(cur.AddDays(1)));
    int raised = 0;
    m_Inv->memberCard3StatusChanged.Add(engine::Delegate<void()>([&raised] { ++raised; }));
    m_Inv->MemberCard3StatusChanged();
    EXPECT_EQ(raised, 1);
    m_Inv->addAdMobGiftCounter();
    m_Inv->addAdMobGiftGetCount();
    EXPECT_EQ(m_Inv->adMobGiftCounter, 1);
    EXPECT_EQ(m_Inv->adMobGiftGetCount, 1);
    EXPECT_TRUE(m_Inv->IsDirty());
}

TEST_F(InventoryRanks, APreviewIsKeptForTheRunEvenWhenNone) {
    EXPECT_EQ(m_Inv->getCompoundChar(4999), nullptr);
    // The null result is stored under its id as well, so the entry exists although there is no
    // character to show.
    EXPECT_EQ(m_Inv->compoundCharAttribArray.count(4999), 1u);
    EXPECT_EQ(m_Inv->getCompoundItem(4999), nullptr);
    EXPECT_EQ(m_Inv->getCompoundSupporter(4999), nullptr);
}

}  // namespace
}  // namespace profile_test
