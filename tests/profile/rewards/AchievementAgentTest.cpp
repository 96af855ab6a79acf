#include "tests/profile/rewards/AchievementFixture.h"

#include "profile/rewards/AchievementAgent.h"
#include "profile/rewards/OfflineManager.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using profile_test::AchievementFixture;
using A = AchievementTypeEnum;
using S = AchievementStatus;

class AchievementAgentTest : public AchievementFixture {};

TEST_F(AchievementAgentTest, EachKindFollowsItsProgressRule) {
    Table("1,FinishStage,601,0,2,0\n"
          "2,KingLevelGe,0,0,10,0\n"
          "3,ChapterStarGe,5,3,20,0\n"
          "4,UnitGemUpgrade,0,0,1,0\n"
          "5,CharGe,0,0,3,0\n"
          "6,UseGem,2,0,4,0\n");
    Profile();
    struct Case {
        int32_t id;
        A type;
        int32_t key1, key2, value;
        bool updated;
        int32_t counter;  // afterwards
    };
    const Case cases[] = {
        {1, A::FinishStage, 602, 0, 100, false, 0},  // another stage: nothing, whatever the value
        {1, A::FinishStage, 601, 0, 1, true, 1},
        {1, A::FinishStage, 601, 0, 5, true, 2},     // capped at the target
        {1, A::FinishStage, 601, 0, 1, false, 2},    // completed: no further progress
        {2, A::KingLevelGe, 0, 0, 7, true, 7},
        {2, A::KingLevelGe, 0, 0, 3, true, 7},       // the larger value stays
        {3, A::ChapterStarGe, 5, 2, 12, false, 0},   // key2 below ReqKey2
        {3, A::ChapterStarGe, 4, 3, 12, false, 0},   // another chapter
        {3, A::ChapterStarGe, 5, 3, 12, true, 12},
        {3, A::ChapterStarGe, 5, 9, 8, true, 12},
        {4, A::UnitGemUpgrade, 0, 0, 1, false, 0},   // never counts
        {5, A::CharGe, 9, 9, 1, true, 1},            // unkeyed: keys ignored
        {5, static_cast<A>(30), 0, 0, 1, false, 1},  // no such kind
        {6, A::UseGem, 2, 0, 2147483647, true, 4},   // a huge value does not wrap
    };
    for (const Case& c : cases) {
        AchievementAgent agent(c.id);
        EXPECT_EQ(agent.Update(c.type, c.key1, c.key2, c.value), c.updated) << "id " << c.id << " value " << c.value;
        EXPECT_EQ(Counter(c.id), c.counter) << "id " << c.id << " value " << c.value;
    }
}

TEST_F(AchievementAgentTest, StatusFollowsTheRecord) {
    Table("1,CharGe,0,0,2,0\n");
    Inventory* inv = Profile();
    AchievementAgent agent(1);
    EXPECT_EQ(agent.CheckStatus(), S::NotCompleted);
    EXPECT_TRUE(agent.CanUpdate());
    agent.Update(A::CharGe, 0, 0, 2);
    EXPECT_EQ(agent.CheckStatus(), S::Completed);
    EXPECT_FALSE(agent.CanUpdate());
    inv->IsDirty(false);
    agent.Rewarded();
    EXPECT_EQ(agent.CheckStatus(), S::Rewarded);
    EXPECT_TRUE(inv->IsDirty());
    EXPECT_TRUE(inv->getAchievementQuest(1)->_gotReward);  // the profile's own record changed
    EXPECT_EQ(AchievementAgent(99).CheckStatus(), S::NotFound);
    EXPECT_FALSE(AchievementAgent(99).Update(A::CharGe, 0, 0, 1));
}

TEST_F(AchievementAgentTest, OfflineDefinitionsComeFirstThenTheServers) {
    Table("1,CharGe,0,0,2,0\n3,ItemGet,0,0,2,0\n2,CharGe,0,0,2,0\n");
    Profile();
    Server(7, "CharGe", 1);
    Server(1, "CharGe", 5);  // an id the table has too: the offline one wins
    Server(8, "ItemGet", 1);

    std::vector<int32_t> ids;
    for (AchievementAgent& agent : AchievementAgent::CreateFromType(A::CharGe)) ids.push_back(agent.Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 7, 1}));

    AchievementAgent offline(1);
    ASSERT_TRUE(offline.AchievementQuestData());
    EXPECT_EQ(offline.AchievementQuestData()->ReqCounter, 2);
    EXPECT_FALSE(offline.IsNetAchievement);
    AchievementAgent server(7);
    ASSERT_TRUE(server.AchievementQuestData());
    EXPECT_TRUE(server.IsNetAchievement);
    EXPECT_TRUE(AchievementAgent::CreateFromType(A::DrawEgg).empty());
}

// A missing table used to be walked as if it were there.
TEST_F(AchievementAgentTest, AMissingTableCountsAsEmpty) {
    Profile();
    EXPECT_TRUE(AchievementAgent::CreateFromType(A::CharGe).empty());
    Server(7, "CharGe", 1);
    const auto agents = AchievementAgent::CreateFromType(A::CharGe);
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0].Id, 7);
    AchievementAgent agent(7);
    EXPECT_EQ(agent.CheckStatus(), S::NotCompleted);
}

// Reports keep what they found between calls; each must still reach the
// profile's record of the day and the server's list of the day.
TEST_F(AchievementAgentTest, ReportsReachTheRecordsAndListsInForceAfterTheyChange) {
    Table("5,ItemGet,0,0,9,0\n6,CharGe,0,0,9,0\n");
    Inventory* p = Profile();
    OfflineManager* grants = OfflineManager::Instance();
    auto report = [&] { grants->UpdateAchievement(A::ItemGet, 0, 1); };
    report();
    EXPECT_EQ(Counter(5), 1);

    p->getAchievementQuest(1);  // a record placed before it
    p->getAchievementQuest(2);
    report();
    EXPECT_EQ(Counter(5), 2);

    const auto before = p->getAchievementQuest(5);
    p->achievementQuestArray.clear();  // a profile loaded again: new records
    report();
    EXPECT_EQ(Counter(5), 1);
    EXPECT_EQ(before->_counter, 2) << "the old record is left alone";

    const auto old = Server(7, "ItemGet", 9);
    report();
    EXPECT_EQ(Counter(7), 1);
    ConnectionManager* manager = ConnectionManager::Instance();
    manager->NetAchievementDataList.emplace();  // a new list: the old definition is gone
    Server(8, "ItemGet", 9);
    report();
    EXPECT_EQ(Counter(7), 1);
    EXPECT_EQ(Counter(8), 1);
    (*manager->NetAchievementDataList)[0] = Server(9, "CharGe", 9);  // replaced in place by another kind
    manager->NetAchievementDataList->pop_back();
    report();
    EXPECT_EQ(Counter(8), 1);
    EXPECT_EQ(Counter(9), 0);
    EXPECT_EQ(Counter(5), 4);
}

// The reports index the server list once and index it again only when it
// was replaced or changed since; every way of changing it between two
// reports must be seen, and a new manager's list is never taken for the
// old one's.
TEST_F(AchievementAgentTest, ReportsSeeEveryChangeOfTheServerListSinceTheLast) {
    using List = ConnectionManager::AchievementList;
    const auto def = [](int32_t id, const char* type) {
        auto data = std::make_shared<AchievementQuestData>();
        data->Id = id;
        data->Type = std::string(type);
        data->ReqCounter = 99;
        return data;
    };
    struct Case {
        const char* what;
        std::function<void(ConnectionManager&)> change;
        std::vector<std::pair<int32_t, int32_t>> counters;  // id, counter after the second report
    };
    const Case cases[] = {
        {"unchanged", [](ConnectionManager&) {}, {{10, 2}}},
        {"replaced whole", [&](ConnectionManager& m) { m.NetAchievementDataList = List{def(11, "ItemGet")}; },
         {{10, 1}, {11, 1}}},
        {"made again, then filled",
         [&](ConnectionManager& m) {
             m.NetAchievementDataList.emplace();
             m.NetAchievementDataList->push_back(def(11, "ItemGet"));
         },
         {{10, 1}, {11, 1}}},
        {"replaced in place", [&](ConnectionManager& m) { (*m.NetAchievementDataList)[0] = def(11, "ItemGet"); },
         {{10, 1}, {11, 1}}},
        {"replaced in place by another kind",
         [&](ConnectionManager& m) { m.NetAchievementDataList.value()[0] = def(11, "CharGe"); },
         {{10, 1}, {11, 0}}},
        {"one added", [&](ConnectionManager& m) { m.NetAchievementDataList->push_back(def(11, "ItemGet")); },
         {{10, 2}, {11, 1}}},
        {"emptied", [](ConnectionManager& m) { m.NetAchievementDataList->clear(); }, {{10, 1}}},
        {"none any more", [](ConnectionManager& m) { m.NetAchievementDataList = std::nullopt; }, {{10, 1}}},
        {"reset", [](ConnectionManager& m) { m.NetAchievementDataList.reset(); }, {{10, 1}}},
        {"a new manager with a list as long",
         [&](ConnectionManager& m) {
             engine::Object::DestroyImmediate(m.gameObject());
             ConnectionManager::Instance()->NetAchievementDataList = List{def(11, "ItemGet")};
         },
         {{10, 1}, {11, 1}}},
    };
    Table("5,CharGe,0,0,9,0\n");
    Inventory* p = Profile();
    OfflineManager* grants = OfflineManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->achievementQuestArray.clear();  // fresh records and a manager of its own for each case
        if (ConnectionManager* old = ConnectionManager::Registered()) engine::Object::DestroyImmediate(old->gameObject());
        ConnectionManager::Instance()->NetAchievementDataList = List{def(10, "ItemGet")};
        grants->UpdateAchievement(A::ItemGet, 0, 1);
        ASSERT_EQ(Counter(10), 1);
        c.change(*ConnectionManager::Instance());
        grants->UpdateAchievement(A::ItemGet, 0, 1);
        for (const auto& [id, counter] : c.counters) EXPECT_EQ(Counter(id), counter) << "achievement " << id;
    }
}

}  // namespace
