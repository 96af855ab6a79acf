#pragma once
// The arena command layer against the stand-in command page: a fresh
// engine with the UI and the arena popup hub (one confirmation), the build
// configuration's salts, GameConfig::HttpServerUrl pointed at the stand-in,
// and a count of the arena title scene's loads.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/ArenaCommands.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/NetRequestManager.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "tests/servers/backend/BackendServer.h"
#include "tests/ui/ArenaPopupFixture.h"

namespace arena_test {

using backendpeer::ArenaFault;
using backendpeer::BackendServer;
using State = Zestrun::NetRequestManager::NetLoadResult;

class ArenaFixture : public popups_test::ArenaPopupFixture {
protected:
    void SetUp() override {
        ArenaPopupFixture::SetUp();
        const std::string build = BD_CONTENT_DIR "/config/build.json";
        GameConfig::Load(build);
        server = std::make_unique<BackendServer>(BD_CONTENT_DIR "/backend", BackendServer::SaltOf(build));
        const auto [salt, frontEnd] = BackendServer::ArenaSaltsOf(build);
        ASSERT_EQ(salt, Zestrun::GameConfig::MD5_SALT);
        server->SetArenaSalts(salt, frontEnd);
        ASSERT_TRUE(server->Start());
        Zestrun::GameConfig::HttpServerUrl = server->ArenaUrl();
        hub = ArenaHub({ArenaConfirmTemplate()});
        // The title scene loads in some cases: the hub and the text table stay.
        engine::GameObject::DontDestroyOnLoad(hub->gameObject());
        engine::GameObject::DontDestroyOnLoad(Zestrun::TextResLang::textResInstance->Get()->gameObject());
        confirm = static_cast<Zestrun::ConfirmPanel*>(hub->GetConfirmPanel());
        ASSERT_NE(confirm, nullptr);
        manager = Zestrun::NetRequestManager::I();
        ASSERT_NE(manager, nullptr);
        *Zestrun::RuntimeDataManager::Token = "tkn-fixture-5521";
        // The record fills itself (a random id) before its first frame; the fixture's id comes after.
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_fixture_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);
        Zestrun::InventoryNet::I();
        engine::Application::StepFrame(0.002);
        Zestrun::InventoryNet::I()->playerInfo->Id = 4242;
        engine::SceneManager::AddSceneLoadedListener([this](engine::Scene scene, engine::LoadSceneMode) {
            if (scene.name() == "GameStart") ++titleLoads;
        });
    }
    void TearDown() override {
        Zestrun::NetRequestManager::SetSendHook({});
        server.reset();
        ArenaPopupFixture::TearDown();  // the player record stores its currencies here
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }

    // What a command's handlers were called with.
    struct Outcome {
        int oks = 0;
        std::vector<int> fails;
    };

    std::shared_ptr<Zestrun::CmdUseKeycode> Send(Outcome& outcome, const std::string& keycode = "K-1") {
        auto command = std::make_shared<Zestrun::CmdUseKeycode>();
        command->Data()->Keycode = keycode;
        Zestrun::HttpCommandExecuter::ExcuteCmd(
            command, [&outcome] { ++outcome.oks; }, [&outcome](int code) { outcome.fails.push_back(code); });
        return command;
    }

    // Steps frames (each with the wall time it took, at least 2 ms) until
    // `done` holds, for at most five seconds of wall time.
    static bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Application::StepFrame(0.002);
        }
        return true;
    }
    // Until the queue is empty or its head waits on a displayed popup.
    bool Settle() {
        const bool settled = StepUntil([this] {
            return manager->requests().empty() ||
                   (manager->requests().front()->resultCode == State::NET_WAIT_CALLBACK && confirm->IsDisplay());
        });
        engine::Application::StepFrame(0.002);
        return settled;
    }
    bool PopupShown() { return confirm->IsDisplay(); }
    // Presses the popup's OK (green) or Cancel (red) once its fade-in lets
    // it take input; false when it never does.
    bool Press(bool ok) {
        engine::Button* button = ok ? confirm->m_GreenBtn.Get() : confirm->m_RedBtn.Get();
        for (int i = 0; i < 120 && !button->IsInteractable(); ++i) engine::Application::StepFrame(1.0 / 60.0);
        return button->Press();
    }
    std::string PopupText() { return confirm->m_DescText->text(); }
    static std::string Popup(int index) { return TableText(Zestrun::TextResGroupEnum::Popup, index); }
    // The arena page's requests, in order.
    std::vector<backendpeer::BackendRequest> Commands() const {
        std::vector<backendpeer::BackendRequest> list;
        for (const auto& r : server->Log())
            if (r.page == BackendServer::kArenaCommands) list.push_back(r);
        return list;
    }
    static std::string ValueOf(const backendpeer::BackendRequest& r, const std::string& key) {
        for (const auto& [k, v] : r.pairs)
            if (k == key) return v;
        return "<none>";
    }

    std::unique_ptr<BackendServer> server;
    Zestrun::PopupPanel* hub = nullptr;
    Zestrun::ConfirmPanel* confirm = nullptr;
    Zestrun::NetRequestManager* manager = nullptr;
    int titleLoads = 0;  // loads of the arena title scene
    std::filesystem::path m_DataDir;  // the stored preferences of one test
};

}  // namespace arena_test
