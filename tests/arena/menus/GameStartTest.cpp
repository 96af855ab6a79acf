// The arena title scene as the content pack authors it: the host and the
// music at start-up, the first background, the start button's direct load
// of the menus, the already-online popup while it is shown, the deleted
// account's new player, and the host's answers to the arena menus.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "arena/menus/UIGameStart.h"
#include "arena/menus/UIGameStartEventHandler.h"
#include "arena/room/ArenaHost.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/ArenaMenuSeam.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "foundation/events/EventManager.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/pb.pb.h"
#include "tests/arena/ArenaScenes.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace {

using Zestrun::InventoryNet;

void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene names the listener, which no code here calls: keep its type linked.
        ASSERT_NE(engine::TypeOf<Zestrun::UIGameStartEventHandler>(), nullptr);
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_title_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);
        Start();
    }
    void TearDown() override {
        m_Scenes.reset();
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }
    // A run on the same store: the last one ends (the record's end write) first.
    void Start() {
        m_Scenes.reset();
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        m_Scenes = std::make_unique<arena_scenes::RecordedScenes>(std::set<std::string>{"GameStart"});
    }
    Zestrun::UIGameStart* LoadTitle() {
        engine::SceneManager::LoadScene("GameStart");
        Frame();
        Frame();  // its start
        engine::GameObject* go = engine::GameObject::Find("GameStart");
        return go ? go->GetComponent<Zestrun::UIGameStart>() : nullptr;
    }

    std::filesystem::path m_DataDir;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<arena_scenes::RecordedScenes> m_Scenes;
};

TEST_F(GameStartTest, TheTitleEnsuresTheHostPlaysItsMusicAndStartsTheMenusDirectly) {
    Zestrun::UIGameStart* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    Zestrun::ArenaHost* host = Zestrun::ArenaHost::Ensure();
    EXPECT_EQ(Zestrun::ArenaSeam::Host(), host) << "made by the title";
    EXPECT_EQ(Zestrun::ArenaMenuSeam::Host(), host);
    Zestrun::AudioMixerGroupManager* audio = Zestrun::AudioMixerGroupManager::I();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->m_AudioSource_BGM);
    EXPECT_EQ(audio->m_AudioSource_BGM->clip(), title->m_MainBGM.Get());
    EXPECT_TRUE(audio->m_AudioSource_BGM->m_Loop);
    ASSERT_EQ(title->m_BgImageList.size(), 2u);
    EXPECT_EQ(title->m_BgImage->sprite(), title->m_BgImageList[0].Get());

    m_Scenes->built.clear();
    EXPECT_EQ(engine::UIDriver::Click("/Canvas/StartButton").clickedPath, "/Canvas/StartButton");
    Frame();
    EXPECT_EQ(m_Scenes->built, std::vector<std::string>{"MainScene"}) << "no loading scene";
    EXPECT_EQ(Zestrun::ArenaHost::Ensure(), host) << "the host lives on";
}

TEST_F(GameStartTest, AlreadyOnlineShowsTheCentredConfirmOnlyWhileTheTitleIsShown) {
    ASSERT_NE(LoadTitle(), nullptr);
    Zestrun::PopupPanel* hub = Zestrun::PopupPanel::Instance();
    ASSERT_NE(hub, nullptr);
    auto* confirm = dynamic_cast<Zestrun::ConfirmPanel*>(hub->GetConfirmPanel());
    ASSERT_NE(confirm, nullptr);
    Zestrun::EventManager::I()->TriggerEvent(Zestrun::RetCode::ALREADY_ONLINE, pb::RetInfo());
    EXPECT_TRUE(confirm->IsDisplay());
    EXPECT_EQ(confirm->m_DescText->text(), Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, 5).value_or("?"));
    EXPECT_EQ(confirm->m_DescText->alignment(), engine::TextAnchor::MiddleCenter);
    confirm->Hide();
    Frame();

    engine::GameObject::Find("GameStart")->SetActive(false);
    Zestrun::EventManager::I()->TriggerEvent(Zestrun::RetCode::ALREADY_ONLINE, pb::RetInfo());
    EXPECT_FALSE(confirm->IsDisplay()) << "the hidden title no longer listens";
}

// Deleting the account deletes every stored preference, and the live
// record, whose end writes its coins back, starts as a new player: read
// back after the next start, the coins are a new player's.
TEST_F(GameStartTest, DeleteAccountLeavesANewPlayerAfterTheRecordsEndWrite) {
    InventoryNet::I();
    Frame();
    InventoryNet::I()->playerInfo->Cash = 5000;  // stored by the record's end write
    InventoryNet::I()->playerInfo->Goldcoin = 300;
    engine::Preferences::SetString(InventoryNet::kNickNameKey, "Bo");
    engine::Preferences::SetInt("BGMusic", 0);  // a campaign setting
    Start();
    InventoryNet::I();
    Zestrun::UIGameStart* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(InventoryNet::I()->playerInfo->Cash, 5000);
    engine::LogCapture log;
    title->DeleteAccount();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "5000"), 0) << "no stored value is logged";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Bo"), 0);
    Start();  // the record's end write, then a new run reading the store

    EXPECT_EQ(engine::Preferences::GetInt(InventoryNet::kCashKey, -1), InventoryNet::kDefaultCash);
    EXPECT_EQ(engine::Preferences::GetInt(InventoryNet::kGoldCoinKey, -1), InventoryNet::kDefaultGoldCoin);
    EXPECT_FALSE(engine::Preferences::HasKey(InventoryNet::kNickNameKey));
    EXPECT_FALSE(engine::Preferences::HasKey("BGMusic"));
    InventoryNet::I();
    Frame();
    EXPECT_EQ(InventoryNet::I()->playerInfo->Cash, InventoryNet::kDefaultCash);
    EXPECT_EQ(InventoryNet::I()->playerInfo->Nickname, "");
}

TEST_F(GameStartTest, TheHostAnswersTheMenusFromThePlayerRecordTheHubAndTheRunTimeData) {
    Zestrun::ArenaHost* host = Zestrun::ArenaHost::Ensure();
    ASSERT_EQ(Zestrun::ArenaMenuSeam::Host(), host);
    InventoryNet::I()->playerInfo->Cash = 4321;
    InventoryNet::I()->playerInfo->Goldcoin = 12;
    EXPECT_EQ(Zestrun::ArenaMenuSeam::PlayerCounters().Cash, 4321);
    EXPECT_EQ(Zestrun::ArenaMenuSeam::PlayerCounters().Goldcoin, 12);
    int calls = 0;
    const engine::Delegate<void()> handler([&calls] { ++calls; });
    Zestrun::ArenaMenuSeam::AddPlayerInfoUpdated(handler);
    InventoryNet::I()->playerInfo->infoUpdated.Invoke();
    Zestrun::ArenaMenuSeam::RemovePlayerInfoUpdated(handler);
    InventoryNet::I()->playerInfo->infoUpdated.Invoke();
    EXPECT_EQ(calls, 1);

    Zestrun::RuntimeDataManager::InviteJoinRoomQueue->emplace_back();
    Zestrun::ArenaMenuSeam::DiscardRuntimeData();
    EXPECT_TRUE(Zestrun::RuntimeDataManager::InviteJoinRoomQueue->empty());

    EXPECT_FALSE(Zestrun::ArenaMenuSeam::IsArenaPopupDisplayed()) << "no hub";
    ASSERT_NE(LoadTitle(), nullptr);
    EXPECT_FALSE(Zestrun::ArenaMenuSeam::IsArenaPopupDisplayed());
    Zestrun::PopupPanel::Instance()->Confirm("?");
    EXPECT_TRUE(Zestrun::ArenaMenuSeam::IsArenaPopupDisplayed());

    // Once the record's holder is gone the counters read zero and nothing is subscribed.
    engine::Object::Destroy(InventoryNet::I()->gameObject());
    Frame();
    EXPECT_EQ(Zestrun::ArenaMenuSeam::PlayerCounters().Cash, 0);
    Zestrun::ArenaMenuSeam::RemovePlayerInfoUpdated(handler);
    engine::Object::Destroy(host->gameObject());
    Frame();
    EXPECT_EQ(Zestrun::ArenaMenuSeam::Host(), nullptr);
}

}  // namespace
