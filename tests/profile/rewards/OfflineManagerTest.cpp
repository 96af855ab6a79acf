#include "tests/profile/rewards/AchievementFixture.h"

#include "engine/core/scene/SceneManager.h"
#include "profile/rewards/OfflineManager.h"

namespace {

using profile_test::AchievementFixture;
using A = AchievementTypeEnum;

class OfflineManagerTest : public AchievementFixture {
protected:
    // Runs one update and keeps what its callback got.
    bool Update(A type, int32_t key1, int32_t value) {
        m_Called = 0;
        m_Completed.clear();
        return OfflineManager::Instance()->UpdateAchievement(type, key1, value, [this](bool ok, const auto& completed) {
            ++m_Called;
            m_Success = ok;
            m_HadList = completed.has_value();
            if (completed)
                for (const auto& data : *completed) m_Completed.push_back(data->Id);
        });
    }
    int m_Called = 0;
    bool m_Success = false;
    bool m_HadList = false;
    std::vector<int32_t> m_Completed;
};

TEST_F(OfflineManagerTest, OneReportCompletesAndReportsEveryMatchingAchievement) {
    Table("1,CharGe,0,0,1,0\n2,CharGe,0,0,1,0\n3,CharGe,0,0,3,0\n4,ItemGet,4001,0,1,0\n");
    Profile();
    engine::AndroidBridge::Clear();
    EXPECT_TRUE(Update(A::CharGe, 0, 1));
    EXPECT_EQ(m_Called, 1);
    EXPECT_TRUE(m_Success);
    EXPECT_EQ(m_Completed, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ReportedCompleted(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Counter(3), 1);
    EXPECT_EQ(Counter(4), 0);

    engine::AndroidBridge::Clear();
    EXPECT_TRUE(Update(A::CharGe, 0, 5));  // 3 completes now; 1 and 2 are done already
    EXPECT_EQ(m_Completed, (std::vector<int32_t>{3}));
    EXPECT_EQ(ReportedCompleted(), (std::vector<std::string>{"3"}));
}

TEST_F(OfflineManagerTest, AKindWithoutDefinitionsFails) {
    Table("1,CharGe,0,0,1,0\n");
    Profile();
    EXPECT_FALSE(Update(A::DrawEgg, 0, 1));
    EXPECT_EQ(m_Called, 1);
    EXPECT_FALSE(m_Success);
    EXPECT_FALSE(m_HadList);
    EXPECT_FALSE(OfflineManager::Instance()->UpdateAchievement(A::DrawEgg, 1));  // no callback: none needed
}

// A report that moved a counter used to leave the profile unmarked, so the
// progress was lost at restart unless something else saved it.
TEST_F(OfflineManagerTest, AnAdvanceMarksTheProfileDirty) {
    Table("1,ItemGet,4001,0,5,0\n");
    Inventory* inv = Profile();
    inv->IsDirty(false);
    EXPECT_TRUE(Update(A::ItemGet, 4002, 1));  // another item: nothing moved
    EXPECT_TRUE(m_Success);
    EXPECT_TRUE(m_Completed.empty());
    EXPECT_FALSE(inv->IsDirty());
    EXPECT_TRUE(Update(A::ItemGet, 4001, 1));
    EXPECT_TRUE(inv->IsDirty());
    EXPECT_EQ(Counter(1), 1);
}

// A manager made before the profile used to keep "no profile" for the run.
TEST_F(OfflineManagerTest, AManagerMadeBeforeTheProfileServesIt) {
    Table("1,CharGe,0,0,2,0\n");
    OfflineManager* manager = OfflineManager::Instance();
    EXPECT_EQ(OfflineManager::inv(), nullptr);
    EXPECT_TRUE(manager->UpdateAchievement(A::CharGe, 1));  // no profile yet: nothing advances, nothing breaks
    Inventory* inv = Profile();
    EXPECT_EQ(OfflineManager::inv(), inv);
    EXPECT_TRUE(manager->UpdateAchievement(A::CharGe, 1));
    EXPECT_EQ(Counter(1), 1);
}

TEST_F(OfflineManagerTest, OneManagerForTheRun) {
    engine::Ref<engine::GameObject> placed = engine::GameObject::Create("Managers");
    OfflineManager* first = placed->AddComponent<OfflineManager>();
    EXPECT_EQ(placed->GetName(), "OfflineManager");
    EXPECT_EQ(OfflineManager::Instance(), first);
    engine::Ref<engine::GameObject> copy = engine::GameObject::Create("Copy");
    copy->AddComponent<OfflineManager>();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(OfflineManager::Instance(), first);
}

}  // namespace
