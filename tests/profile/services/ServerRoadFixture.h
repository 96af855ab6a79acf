#pragma once
// The server-data road against the stand-in backend: a fresh engine with a
// profile and its save in a temporary folder (InventoryFixture), the
// stand-in started on 127.0.0.1 under the build's reply salt with a fixed
// server clock, the game's backend pages pointed at it, and frame starts
// waiting for transfers in flight, so each reply lands in the frame after
// its request.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/ConnectionManager.h"
#include "tests/profile/inventory/InventoryFixture.h"
#include "tests/servers/backend/BackendServer.h"

namespace server_road_test {

class ServerRoadFixture : public profile_test::InventoryFixture {
protected:
    static constexpr double kServerTime = 1700000000.75;  // 2023-11-14 22:13:20.75 UTC

    void SetUp() override {
        InventoryFixture::SetUp();
        m_Saved = {GameConfig::EnablePavik, GameConfig::PluginChannelId, GameConfig::SimcardType};
        GameConfig::EnablePavik = false;
        const std::string salt = backendpeer::BackendServer::SaltOf(BD_CONTENT_DIR "/config/build.json");
        ASSERT_FALSE(salt.empty());
        server = std::make_unique<backendpeer::BackendServer>(BD_CONTENT_DIR "/backend", salt);
        ASSERT_TRUE(server->Start());
        server->SetTime(kServerTime);
        GameConfig::UseBackendBase(server->BaseUrl());
        engine::HttpRequest::SetFrameStartWaits(true);
    }
    void TearDown() override {
        InventoryFixture::TearDown();
        server.reset();
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");  // the configured pages again
        GameConfig::EnablePavik = m_Saved.enablePavik;
        GameConfig::PluginChannelId = m_Saved.channel;
        GameConfig::SimcardType = m_Saved.simcard;
    }
    // A new run over the same data folder, still waiting for transfers.
    void NewRun() {
        Restart();
        engine::HttpRequest::SetFrameStartWaits(true);
    }

    // A profile with one character, started (a new game or the saved one).
    Inventory* Profile() {
        return MakeProfile([this](Inventory& p) {
            p.initLoadGame = true;
            CharInfo* hero = Char(1003);
            auto a = CharAttrib::createCharAttrib(hero);
            a->charUniqueId = "10000";
            p.charAttribArray = {a};
            p.partyGroupArray = {std::make_shared<PartyGroup>()};
        });
    }
    static ConnectionManager* Manager() {
        return engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    struct Saved {
        bool enablePavik;
        std::string channel;
        int32_t simcard;
    } m_Saved{};
    std::unique_ptr<backendpeer::BackendServer> server;
};

}  // namespace server_road_test
