// Taking achievement rewards over the content pack's achievements: once
// per completed achievement, daily missions counting towards the
// daily-mission boxes, and refusals that change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "profile/rewards/AchievementAgent.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using Answers = std::vector<std::pair<bool, std::optional<int32_t>>>;  // success, definition id

class AchievementReward : public GrantsFixture {
protected:
    void SetUp() override {
        // The base must run first, as it provides m_Inv. Clearing the records afterwards lets
        // every counter start from a new one.
        GrantsFixture::SetUp();
        m_Inv->achievementQuestArray.clear();
    }
    // Sets the counter directly, without a progress report, so no completion event mixes with the
    // events a test compares.
    void Complete(int32_t id, int32_t counter) { m_Inv->getAchievementQuest(id)->_counter = counter; }
    int32_t Counter(int32_t id) { return m_Inv->getAchievementQuest(id)->_counter; }
    Answers m_Answers;
    // The callback keeps a copy of the id, not the definition pointer. A refusal passes no
    // definition, the cast of null gives null, and the answer becomes {false, nullopt}. It
    // captures this, so it must not outlive the test.
    OfflineManager::AchievementRewardCallback Record() {
        return [this](bool ok, const ResourceData* definition) {
            const auto* data = dynamic_cast<const AchievementQuestData*>(definition);
            m_Answers.emplace_back(ok, data ? std::optional<int32_t>(data->Id) : std::nullopt);
        };
    }
};

TEST_F(AchievementReward, ADailyMissionsRewardIsTakenOnceAndCountsOneMission) {
    Complete(102, 1);  // daily training: 300 cash, group 2
    EXPECT_TRUE(m_Grants->GetAchievementReward(102, Record()));
    EXPECT_EQ(m_Inv->cash, 300);
    EXPECT_TRUE(m_Inv->getAchievementQuest(102)->_gotReward);
    EXPECT_EQ(Counter(201), 1);  // both daily-mission boxes advance
    EXPECT_EQ(Counter(202), 1);
    // The whole event list is compared, so a second report of the same reward would fail here.
    EXPECT_EQ(Events("Achievement"), std::vector<std::string>{"GotReward=102"});
    EXPECT_EQ(Events("AddResourceData"), std::vector<std::string>{"AddCash=GetAchievementReward;300"});

    EXPECT_FALSE(m_Grants->GetAchievementReward(102, Record()));  // already taken
    EXPECT_EQ(m_Inv->cash, 300);
    EXPECT_EQ(Counter(201), 1);
    EXPECT_EQ(m_Answers, (Answers{{true, 102}, {false, std::nullopt}}));
}

TEST_F(AchievementReward, BoxesAndStoryAchievementsCountNoDailyMission) {
    Complete(201, 3);  // daily box 1: group 10
    Complete(3, 3);    // small crew: group 0
    // One reward is taken through an agent and the other by id, covering both overloads without a
    // callback. Neither group 10 nor group 0 may advance box 202; only group 2, as with 102 above,
    // counts as a daily mission.
    AchievementAgent box(201);
    EXPECT_TRUE(m_Grants->GetAchievementReward(box));
    EXPECT_EQ(box.CheckStatus(), AchievementStatus::Rewarded);
    EXPECT_TRUE(m_Grants->GetAchievementReward(3));
    EXPECT_EQ(Counter(202), 0);
    EXPECT_EQ(m_Inv->goldcoin, 10);
    EXPECT_EQ(m_Inv->cash, 500);
}

TEST_F(AchievementReward, UnfinishedAndUnknownAchievementsGrantNothing) {
    Complete(103, 0);
    for (int32_t id : {103, 9999, 0, -1}) EXPECT_FALSE(m_Grants->GetAchievementReward(id, Record()));
    // Four ids give exactly four refusals: each call answers once, including for zero and negative
    // ids.
    EXPECT_EQ(m_Answers, Answers(4, {false, std::nullopt}));
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_EQ(Counter(201), 0);
    EXPECT_FALSE(m_Inv->getAchievementQuest(103)->_gotReward);
    // A refusal must leave no analytics event either, not just unchanged money and counters.
    EXPECT_TRUE(EventNames().empty());
}

}  // namespace
}  // namespace profile_test
