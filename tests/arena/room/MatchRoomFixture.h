#pragma once
// The room replica on the realtime client against the peer's seeded match
// (arenapeer::MatchRoom on 127.0.0.1): each frame is one 20 ms physics
// step, after which the wire settles, so a run is the same every time.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/Time.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetMessage.h"
#include "tests/arena/room/RoomWithContent.h"
#include "tests/servers/arena/MatchRoom.h"
#include "tests/servers/arena/WireSettle.h"

namespace arena_room {

using Zestrun::DummyUnit;
using Zestrun::LobbyManager;

// Answers for the player and the stage; a match's scene load is only counted.
class StayingHost : public Zestrun::IArenaHost {
public:
    PlayerRecord PlayerInfo() const override { return {"Me", 4242, 10006}; }
    uint32_t StartMatchingId() const override { return 0; }
    std::optional<std::string> StageMapScene(uint32_t id) const override {
        return id == 901 ? std::optional<std::string>("ArenaMap01") : std::nullopt;
    }
    void LoadWithBattleScene(const std::string&, const std::optional<std::string>&) override { loads++; }
    void LoadMainScene() override {}
    int loads = 0;
};

class MatchRoomFixture : public ::testing::Test {
protected:
    explicit MatchRoomFixture(arenapeer::MatchRoom::Options options = {}) : match(peer, options) {}
    void SetUp() override {
        engine::Clock::SetWallClockMs(1'800'000'000'000);
        room = arena_room::MakeRoomWithContent(m_App, m_Loader);
        ASSERT_NE(room, nullptr);
        Zestrun::ArenaSeam::RegisterHost(&host);
        ASSERT_TRUE(peer.Start());
        Zestrun::GameConfig::KcpAddress = "127.0.0.1";
        Zestrun::GameConfig::KcpPort = peer.Port();
        sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
        link = Zestrun::NetworkManager::I();
    }
    void TearDown() override { Zestrun::ArenaSeam::UnregisterHost(&host); }

    void Settle() { ASSERT_TRUE(arenapeer::SettleWire(peer, link->m_KcpClient.get(), sentBase)); }
    void Frame() {
        engine::Application::StepFrame(engine::Time::fixedDeltaTime());
        match.Step();
        Settle();
    }
    bool FramesUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
    std::string Lines() const {
        std::string out;
        for (const engine::LogEntry& e : log.Entries()) out += e.text + "\n";
        return out;
    }
    DummyUnit* UnitOf(uint32_t index) {
        auto it = room->m_LobbyPlayerMap.find(index);
        return it == room->m_LobbyPlayerMap.end() ? nullptr : it->second->m_Unit.Get();
    }
    // Joins (the map's load asked for), starts the match as the battle scene
    // does and sends the ready frame; the queued join then makes the own unit.
    void JoinAndStart() {
        link->Connect("Me", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
        Settle();
        ASSERT_TRUE(FramesUntil([&] { return host.loads == 1; }, 100)) << Lines();
        room->GameStart();
        Pb::CmdReadyLoading ready;
        ready.set_progress(100);
        link->Send(Zestrun::NetMessage::ToBytes(12, ready));
        ASSERT_TRUE(FramesUntil([&] { return match.State() == 2 && room->m_LobbyPlayerMap.size() == 5; }, 100))
            << Lines();
    }

    engine::Application m_App;  // made first, gone last
    engine::LogCapture log;
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    StayingHost host;
    arenapeer::ArenaPeer peer;
    arenapeer::MatchRoom match;
    LobbyManager* room = nullptr;
    Zestrun::NetworkManager* link = nullptr;
    uint64_t sentBase = 0;
};

}  // namespace arena_room
