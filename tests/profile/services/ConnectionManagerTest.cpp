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

    engine::Ref<engine::GameObject> copy = engine::GameObject::Create("Copy");
    copy->AddComponent<ConnectionManager>();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ConnectionManager::Instance(), manager);

    engine::Object::Destroy(placed.Get());
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_TRUE(ConnectionManager::isDead());
    EXPECT_EQ(ConnectionManager::Registered(), nullptr);
}

}  // namespace
