// The friend manager: one for the run, kept across scene loads, marked dead
// once destroyed so that leaving subscribers skip it, with its two log lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "social/friends/FriendManager.h"
#include "tests/foundation/util/EmptyScenes.h"

namespace {

void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

using test_scenes::EmptyScenes;

TEST(FriendManagerTest, IsOneForTheRunAndOutlivesSceneLoads) {
    engine::Application app;
    engine::LogCapture log;
    EmptyScenes scenes;
    FriendManager* manager = FriendManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->GetName(), "FriendManager");
    EXPECT_FALSE(FriendManager::IsDead());
    engine::GameObject::Create("Copy")->AddComponent<FriendManager>();  // a second one removes itself
    engine::GameObject::Create("Menu");
    engine::SceneManager::LoadScene("Next");
    Frame();
    EXPECT_EQ(engine::GameObject::Find("Menu"), nullptr);  // the scene was replaced
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(FriendManager::Registered(), manager);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "FriendManager created"), 1);  // the copy made none
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "FriendManager destroy"), 0);
    engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "FriendManager destroy"), 1);
}

TEST(FriendManagerTest, ASubscriberLeavingAfterItsDestructionSkipsIt) {
    engine::Application app;
    int reloads = 0;
    engine::Event<>::Handler listener = [&] { ++reloads; };
    FriendManager::Instance()->onFriendManagerReload.Add(listener);
    FriendManager::Instance()->onFriendManagerReload.Invoke();
    EXPECT_EQ(reloads, 1);

    engine::Object::DestroyImmediate(FriendManager::Instance()->gameObject());
    EXPECT_TRUE(FriendManager::IsDead());
    EXPECT_EQ(FriendManager::Registered(), nullptr);  // a check that makes none
    // The next use makes a fresh manager, with no subscriber of the old one.
    FriendManager* next = FriendManager::Instance();
    EXPECT_FALSE(FriendManager::IsDead());
    EXPECT_FALSE(next->onFriendManagerReload.Remove(listener));
    next->onFriendManagerReload.Invoke();
    EXPECT_EQ(reloads, 1);
}


}  // namespace
