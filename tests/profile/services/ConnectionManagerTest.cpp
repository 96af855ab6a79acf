#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/services/ConnectionManager.h"

namespace {

TEST(ConnectionManagerTest, StartsWithoutServerDataAndStaysOneForTheRun) {
    engine::Application app;
    EXPECT_EQ(ConnectionManager::Registered(), nullptr);
    engine::Ref<engine::GameObject> placed = engine::GameObject::Create("ConnectionManager");
    ConnectionManager* manager = placed->AddComponent<ConnectionManager>();
    EXPECT_EQ(ConnectionManager::Instance(), manager);
    EXPECT_FALSE(manager->loadServerDataOk);
    EXPECT_EQ(manager->ServerDate, engine::DateTime::MinValue());
    EXPECT_FALSE(manager->NetAchievementDataList.has_value());
    EXPECT_FALSE(manager->CharInfoLimitDataList.has_value());
    // The menu's switches read as without server data: everything off.
    EXPECT_FALSE(manager->enableSocial);
    EXPECT_FALSE(manager->enableHintsPopup);
    EXPECT_EQ(manager->m_EnableCsBtnType, 0);
    ASSERT_NE(manager->BindAccountButtonData, nullptr);
    EXPECT_EQ(manager->BindAccountButtonData->EnableBindButton, 0);

    engine::Ref<engine::GameObject> copy = engine::GameObject::Create("Copy");
    copy->AddComponent<ConnectionManager>();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ConnectionManager::Instance(), manager);

    engine::Object::Destroy(placed.Get());
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_TRUE(ConnectionManager::isDead());
    EXPECT_EQ(ConnectionManager::Registered(), nullptr);

    // A manager placed on an object of another name takes the class's name.
    engine::Ref<engine::GameObject> renamed = engine::GameObject::Create("Managers");
    renamed->AddComponent<ConnectionManager>();
    EXPECT_FALSE(ConnectionManager::isDead());
    EXPECT_EQ(renamed->GetName(), "ConnectionManager");
    engine::Object::Destroy(renamed.Get());
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_TRUE(ConnectionManager::isDead());
    EXPECT_EQ(ConnectionManager::Registered(), nullptr);
}

// The social switch's event is the run's: a menu listening in one run is
// not called in the next, after its scene is gone.
TEST(ConnectionManagerTest, TheSocialEventReachesThisRunsListenersOnly) {
    int heard = 0;
    {
        engine::Application app;
        ConnectionManager::OnEnableSocialEvent->Add([&] { ++heard; });
        ConnectionManager::OnEnableSocialEvent->Invoke();
        EXPECT_EQ(heard, 1);
    }
    engine::Application next;
    ConnectionManager::OnEnableSocialEvent->Invoke();
    EXPECT_EQ(heard, 1);
}

}  // namespace
