// The arena's host for the realtime client: registered once for the run,
// answering with the player record, the matching and the stage table, and
// switching scenes through the loading scene (which keeps the target for
// the loading scene; a plain load adds no battle scene).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arena/data/StaticResManager.h"
#include "arena/room/ArenaHost.h"
#include "arena/room/LobbyManager.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/UILoadingScene.h"
#include "tests/arena/ArenaScenes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"
#include "realtime/client/ArenaSeam.h"

namespace {

using arena_scenes::RecordedScenes;

void Frame() { engine::Application::StepFrame(1.0 / 50.0); }

TEST(ArenaLoadingSceneTest, LoadSceneGoesThroughTheLoadingSceneWithTheTargetKept) {
    engine::Application app;
    RecordedScenes scenes;
    *Zestrun::UILoadingScene::m_LoadingBattleScene = "BattleScene";  // left by an earlier match
    Zestrun::UILoadingScene::LoadScene("GameStart");
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(scenes.built, std::vector<std::string>{"LoadingScene"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoadingScene");
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingScene, "GameStart");
    EXPECT_FALSE(Zestrun::UILoadingScene::m_LoadingBattleScene->has_value());
}

// The loading scene loads the kept scene in its place, then adds the kept
// battle scene over it (the default one when the caller names none); a
// plain load adds nothing.
TEST(ArenaLoadingSceneTest, TheLoadingSceneLoadsTheKeptSceneThenAddsTheBattleScene) {
    struct Case {
        std::optional<std::string> battle;  // for LoadWithBattleScene; none with `plain`
        bool plain;
        std::vector<std::string> loaded;    // the scenes loaded at the end, in load order
    };
    const Case cases[] = {
        {std::nullopt, false, {"ArenaMap01", "BattleScene"}},
        {std::string("BattleSceneTutor"), false, {"ArenaMap01", "BattleSceneTutor"}},
        {std::nullopt, true, {"ArenaMap01"}},
    };
    for (const Case& c : cases) {
        engine::Application app;
        RecordedScenes scenes({Zestrun::UILoadingScene::LoadingSceneName});
        if (c.plain)
            Zestrun::UILoadingScene::LoadScene("ArenaMap01");
        else
            Zestrun::UILoadingScene::LoadWithBattleScene("ArenaMap01", c.battle);
        Frame();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoadingScene");
        // The loading scene shows for its least time; both loads land at its end.
        for (int f = 0; f < 300 && engine::SceneManager::GetActiveScene().name() == "LoadingScene"; ++f) Frame();
        Frame();
        std::vector<std::string> loaded;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            loaded.push_back(engine::SceneManager::GetSceneAt(i).name());
        EXPECT_EQ(loaded, c.loaded) << c.battle.value_or(c.plain ? "plain" : "default");
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "ArenaMap01");
        Frame();
        EXPECT_EQ(scenes.built.size(), 1 + c.loaded.size()) << "nothing is loaded twice";
    }
}

TEST(ArenaHostTest, OneHostAnswersForThePlayerTheMatchingAndTheStages) {
    engine::Application app;
    Zestrun::ArenaHost* host = Zestrun::ArenaHost::Ensure();
    EXPECT_EQ(Zestrun::ArenaHost::Ensure(), host);
    EXPECT_EQ(Zestrun::ArenaSeam::Host(), host);

    Zestrun::InventoryNet::I()->playerInfo->Nickname = "Bo";
    Zestrun::InventoryNet::I()->playerInfo->Id = 10042;
    Zestrun::InventoryNet::I()->playerInfo->CharInfoId = 10009;
    const Zestrun::IArenaHost::PlayerRecord record = host->PlayerInfo();
    EXPECT_EQ(record.Nickname, "Bo");
    EXPECT_EQ(record.Id, 10042);
    EXPECT_EQ(record.CharInfoId, 10009);
    Zestrun::RuntimeDataManager::WaitingRoomStartMatchingResult->set_startmatchingid(77);
    EXPECT_EQ(host->StartMatchingId(), 77u);

    EXPECT_EQ(host->StageMapScene(901), std::nullopt) << "no stage table yet";
    Zestrun::StageInfo stage;
    stage.m_StageInfoId = 901;
    stage.m_MapSceneName = "ArenaMap01";
    Zestrun::StaticResManager::LoadTable(std::vector<Zestrun::StageInfo>{stage});
    EXPECT_EQ(host->StageMapScene(901), std::optional<std::string>("ArenaMap01"));
    EXPECT_EQ(host->StageMapScene(902), std::nullopt);

    engine::Object::Destroy(host->gameObject());
    Frame();
    EXPECT_EQ(Zestrun::ArenaSeam::Host(), nullptr);
}

TEST(ArenaHostTest, AMatchLoadsItsMapWithTheBattleSceneAndTheMenusEmptyTheReplica) {
    engine::Application app;
    RecordedScenes scenes;
    Zestrun::ArenaHost* host = Zestrun::ArenaHost::Ensure();
    host->LoadWithBattleScene("ArenaMap01", std::nullopt);
    Frame();
    EXPECT_EQ(scenes.built, std::vector<std::string>{"LoadingScene"});
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingScene, "ArenaMap01");
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingBattleScene, std::optional<std::string>("BattleScene"));
    host->LoadWithBattleScene("ArenaMap02", std::optional<std::string>("BattleSceneTutor"));
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingBattleScene, std::optional<std::string>("BattleSceneTutor"));

    auto* room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
    room->GameStart();
    host->LoadMainScene();
    EXPECT_FALSE(room->IsGameStart()) << "cleaned up";
    Frame();
    EXPECT_EQ(scenes.built.back(), "MainScene");
    EXPECT_EQ(Zestrun::ArenaHost::Ensure(), host) << "the host survives the scene loads";
}

}  // namespace
