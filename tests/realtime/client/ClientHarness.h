#pragma once
// The realtime client's test bench: a fresh Application on the simulated
// clock, scenes built empty by name, a recording arena seam (replica,
// members, units, host), and the arena peer on 127.0.0.1 playing a scripted
// room. Each Step runs one 20 ms frame (one physics step) and then waits,
// bounded in real time, until every datagram either side sent has arrived
// and the peer has answered, so the simulated clock never runs ahead of
// the wire.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/Time.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/text/NumberText.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/IArenaUnit.h"
#include "realtime/client/IRoomMember.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/net/NetMessage.h"
#include "tests/servers/arena/ScriptedRoom.h"
#include "tests/servers/arena/WireSettle.h"

namespace rtclient {

using Calls = std::vector<std::string>;

inline std::string F(float v) { return NumberText::FormatFloat(v); }
inline std::string U(uint64_t v) { return NumberText::FormatUnsigned(v); }

// Every scene name builds an empty scene.
class EmptyScenes : public engine::ISceneSource {
public:
    bool Build(const std::string&, engine::SceneBuilder&, std::string&) override { return true; }
};

class RecordingUnit : public Zestrun::IArenaUnit {
public:
    RecordingUnit(Calls& calls, uint32_t index) : m_Calls(calls), m_Index(index) {}
    void Die() override { Add("Die"); }
    void AddBuff(std::shared_ptr<Pb::AddBuff> b) override {
        Add("AddBuff " + U(b->buffindex()) + " " + U(b->effecttype()) + " " + std::to_string(b->effectvalue1()));
    }
    void RemoveBuff(std::shared_ptr<Pb::RemoveBuff> b) override { Add("RemoveBuff " + U(b->buffindex())); }
    void ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib> a) override {
        m_UnitAttrib = a;
        Add("ApplyUnitAttrib level " + U(a->level()) + " hp " + U(a->curhp()) + " gun " + U(a->gunattrib().guntype()));
    }
    void SetVisible(bool v) override { Add(std::string("SetVisible ") + (v ? "true" : "false")); }
    void ApplyTransformAttrib(const Pb::TransformAttrib& t) override {
        Add("ApplyTransformAttrib " + F(t.xpos()) + " " + F(t.zpos()) + " " + F(t.facevecx()) + " " + F(t.facevecz()));
    }
    void SyncCurHp(uint32_t hp) override { Add("SyncCurHp " + U(hp)); }
    void SyncLevelExpSp(uint32_t l, uint32_t e, uint32_t s) override {
        Add("SyncLevelExpSp " + U(l) + " " + U(e) + " " + U(s));
    }

private:
    void Add(const std::string& what) { m_Calls.push_back("unit " + U(m_Index) + " " + what); }
    Calls& m_Calls;
    uint32_t m_Index;
};

class RecordingMember : public Zestrun::IRoomMember {
public:
    RecordingMember(Calls& calls, uint32_t index) : unit(calls, index) {}
    Zestrun::IArenaUnit* Unit() override { return &unit; }
    RecordingUnit unit;
};

// Records every call in order; holds members as the arena would, and quits
// as the arena does (clean-up, then the client's Disconnect).
class RecordingReplica : public Zestrun::IRoomReplica {
public:
    explicit RecordingReplica(Calls& calls) : m_Calls(calls) {}
    bool started = false;  // what IsGameStart answers
    std::map<uint32_t, std::unique_ptr<RecordingMember>> members;

    RecordingMember& AddMember(uint32_t index) {
        auto& m = members[index];
        if (!m) m = std::make_unique<RecordingMember>(m_Calls, index);
        return *m;
    }

    bool IsGameStart() const override { return started; }
    void Quit() override {
        m_Calls.push_back("Quit");
        CleanUp();
        Zestrun::NetworkManager::I()->Disconnect();
    }
    void CleanUp() override {
        m_Calls.push_back("CleanUp");
        started = false;
    }
    Zestrun::IRoomMember* GetLobbyPlayer(uint32_t index) override {
        auto it = members.find(index);
        return it == members.end() ? nullptr : it->second.get();
    }
    void InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo> i) override {
        m_Calls.push_back("InstantiateDummuUnit " + U(i->playerindex()) + " " + i->name() + " " +
                          F(i->transformattrib().xpos()) + " " + F(i->transformattrib().zpos()));
        AddMember(i->playerindex());
    }
    void DestroyDummuUnit(uint32_t index) override {
        m_Calls.push_back("DestroyDummuUnit " + U(index));
        members.erase(index);
    }
    void UpdateRoomState(std::shared_ptr<Pb::RoomStateSync> s) override {
        m_Calls.push_back("UpdateRoomState " + U(s->frameindex()) + " " + std::to_string(s->timeleft()) + " " +
                          std::to_string(s->roomstate()));
    }
    void InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo> c) override {
        m_Calls.push_back("InstantiateCrystal " + U(c->crystalentityid()) + " " + U(c->typeindex()));
    }
    void DestroyCrystal(uint32_t id) override { m_Calls.push_back("DestroyCrystal " + U(id)); }
    void InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo> h) override {
        m_Calls.push_back("InstantiateHealthPack " + U(h->healthpackentityid()));
    }
    void DestroyHealthPack(uint32_t id) override { m_Calls.push_back("DestroyHealthPack " + U(id)); }
    void InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo> w) override {
        m_Calls.push_back("InstantiateWeaponChest " + U(w->weaponchestentityid()));
    }
    void DestroyWeaponChest(uint32_t id) override { m_Calls.push_back("DestroyWeaponChest " + U(id)); }
    void InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo> l) override {
        m_Calls.push_back("InstantiateLandmine " + U(l->landmineentityid()) + " " + U(l->landminelevel()));
    }
    void EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot> s) override {
        m_Calls.push_back("EnqueueActionPack " + U(s->playerindex()) + " state " + U(s->curstate()) + " para2 " +
                          U(s->para2()));
    }
    void ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo> o) override {
        m_Calls.push_back("ReceiveUpgradeInfo " + U(o->upgradetype1()) + " " + U(o->upgradetype2()) + " " +
                          U(o->upgradetype3()));
    }
    void RevivePlayer(std::shared_ptr<Pb::CreateCharInfo> i) override {
        m_Calls.push_back("RevivePlayer " + U(i->playerindex()) + " " + U(i->revivecount()));
    }
    void AIControlTakeOver(uint32_t index) override { m_Calls.push_back("AIControlTakeOver " + U(index)); }

private:
    Calls& m_Calls;
};

class RecordingHost : public Zestrun::IArenaHost {
public:
    explicit RecordingHost(Calls& calls) : m_Calls(calls) {}
    PlayerRecord player{"Pilot", 12345, 10006};
    uint32_t matching = 0;
    std::map<uint32_t, std::string> stages{{901, "Arena01"}};
    bool loadScenes = true;  // LoadMainScene really loads "MainScene"
    std::function<void()> onLoad;  // what LoadWithBattleScene does besides recording

    PlayerRecord PlayerInfo() const override { return player; }
    uint32_t StartMatchingId() const override { return matching; }
    std::optional<std::string> StageMapScene(uint32_t id) const override {
        auto it = stages.find(id);
        if (it == stages.end()) return std::nullopt;
        return it->second;
    }
    void LoadWithBattleScene(const std::string& map, const std::optional<std::string>& battle) override {
        m_Calls.push_back("LoadWithBattleScene " + map + " " + battle.value_or("(default)"));
        if (onLoad) onLoad();
    }
    void LoadMainScene() override {
        m_Calls.push_back("LoadMainScene");
        if (loadScenes) engine::SceneManager::LoadScene("MainScene");
    }

private:
    Calls& m_Calls;
};

// The client against the scripted peer.
class ClientTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one frame = one physics step

    explicit ClientTest(arenapeer::ScriptedRoom::Options options = {}) : room(peer, options) {}

    void SetUp() override {
        // A fixed wall clock: both ends' KCP schedules (10 ms flushes on the
        // millisecond clock) then fall the same way against the 20 ms frames
        // in every run.
        engine::Clock::SetWallClockMs(1'800'000'000'000);
        ASSERT_TRUE(peer.Start());
        engine::SceneManager::SetSceneSource(&scenes);
        Zestrun::GameConfig::KcpAddress = "127.0.0.1";
        Zestrun::GameConfig::KcpPort = peer.Port();
        Zestrun::ArenaSeam::RegisterHost(&host);
        Zestrun::ArenaSeam::RegisterReplica(&replica);
        sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
        nm = Zestrun::NetworkManager::I();
    }

    // Waits, bounded in real time, until everything the client sent has
    // reached the peer, the peer has taken it in, and what the peer sent to
    // the client's current socket has arrived there.
    void Settle() {
        KcpProject::v2::UdpSocket* s = nm && engine::Object::IsAliveId(nmId) ? nm->m_KcpClient.get() : nullptr;
        if (!arenapeer::SettleWire(peer, s, sentBase)) ADD_FAILURE() << "the wire did not settle within 3 s";
    }
    void Step() {
        engine::Application::StepFrame(kStep);
        Settle();
    }
    void StepFor(double seconds) {
        const int n = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < n; ++i) Step();
    }
    // Steps until `done` holds, at most `seconds` of simulated time; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        const int n = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < n && !done(); ++i) Step();
        return done();
    }
    void Connect(Zestrun::RoomMode mode = Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL) {
        nm->Connect(host.player.Nickname, mode);
        nmId = nm->GetInstanceID();
        Settle();
    }
    bool Recorded(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    // Connects, lets the room's join land, starts the match as the battle
    // scene would and sends the ready frame.
    void JoinAndStart() {
        Connect();
        ASSERT_TRUE(StepUntil([&] { return Recorded("LoadWithBattleScene Arena01 (default)"); }));
        replica.started = true;
        Pb::CmdReadyLoading ready;
        ready.set_progress(100);
        nm->Send(Zestrun::NetMessage::ToBytes(12, ready));
    }

    int32_t nmId = 0;
    uint64_t sentBase = 0;
    Calls calls;
    engine::LogCapture log;
    engine::Application app;
    EmptyScenes scenes;
    RecordingHost host{calls};
    RecordingReplica replica{calls};
    arenapeer::ArenaPeer peer;
    arenapeer::ScriptedRoom room;
    Zestrun::NetworkManager* nm = nullptr;
};

// A frame as the server writes it (length = payload + 4).
inline std::vector<uint8_t> ServerFrame(uint16_t id, const std::vector<uint8_t>& payload) {
    return arenapeer::ArenaPeer::WriteFrame({id, payload});
}
inline std::vector<uint8_t> ServerFrame(uint16_t id, const google::protobuf::Message& m) {
    return ServerFrame(id, Zestrun::PbMessages::Encode(m));
}

}  // namespace rtclient
