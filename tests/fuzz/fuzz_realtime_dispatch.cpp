// Fuzzes the realtime client's dispatch: the input is a run of received
// KCP messages (each a u16 little-endian length, then that many bytes),
// handed to the client as its socket would, then every queued command is
// dispatched to a replica that holds two members, as once the match has
// started. Whatever the wire says, the client neither crashes nor leaks,
// and the queue's byte count stays the sum of what it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/IArenaUnit.h"
#include "realtime/client/IRoomMember.h"
#include "realtime/client/NetworkManager.h"

namespace {

class Unit : public Zestrun::IArenaUnit {
public:
    void Die() override {}
    void AddBuff(std::shared_ptr<pb::AddBuff>) override {}
    void RemoveBuff(std::shared_ptr<pb::RemoveBuff>) override {}
    void ApplyUnitAttrib(std::shared_ptr<pb::UnitAttrib> a) override {
        // A null attribute message ends the run here, so the client must pass on only messages
        // that it really parsed.
        if (!a) std::abort();
        m_UnitAttrib = std::move(a);
    }
    void SetVisible(bool) override {}
    void ApplyTransformAttrib(const pb::TransformAttrib&) override {}
    // Needs m_UnitAttrib to be set: there is no check, so a sync let through to a unit without
    // attributes shows up as a crash.
    void SyncCurHp(uint32_t hp) override { m_UnitAttrib->set_curhp(hp); }
    void SyncLevelExpSp(uint32_t l, uint32_t, uint32_t) override { m_UnitAttrib->set_level(l); }
};

class Member : public Zestrun::IRoomMember {
public:
    // This method's name hides the class Unit inside Member, which is why the field below spells
    // its type ::Unit.
    Zestrun::IArenaUnit* Unit() override { return &unit; }
    ::Unit unit;
};

class Replica : public Zestrun::IRoomReplica {
public:
    // The ids 7 and 8 are the ones an input must name to reach a member; map nodes do not move, so
    // the pointers handed out stay valid.
    std::map<uint32_t, Member> members{{7, {}}, {8, {}}};
    bool IsGameStart() const override { return true; }
    void Quit() override {}
    void CleanUp() override {}
    Zestrun::IRoomMember* GetLobbyPlayer(uint32_t i) override {
        // Uses find, not operator[], which would add a member for any id the wire names; an
        // unknown id gives null.
        auto it = members.find(i);
        return it == members.end() ? nullptr : &it->second;
    }
    void InstantiateDummuUnit(std::shared_ptr<pb::CreateCharInfo> c) override { if (!c) std::abort(); }
    void DestroyDummuUnit(uint32_t) override {}
    void UpdateRoomState(std::shared_ptr<pb::RoomStateSync> s) override { if (!s) std::abort(); }
    void InstantiateCrystal(std::shared_ptr<pb::CreateCrystalInfo>) override {}
    void DestroyCrystal(uint32_t) override {}
    void InstantiateHealthPack(std::shared_ptr<pb::CreateHealthPackInfo>) override {}
    void DestroyHealthPack(uint32_t) override {}
    void InstantiateWeaponChest(std::shared_ptr<pb::CreateWeaponChestInfo>) override {}
    void DestroyWeaponChest(uint32_t) override {}
    void InstantiateLandmine(std::shared_ptr<pb::CreateLandmineInfo>) override {}
    void EnqueueActionPack(std::shared_ptr<pb::CmdUnitSnapShot> s) override { if (!s) std::abort(); }
    void ReceiveUpgradeInfo(std::shared_ptr<pb::LevelUpgradeTypeInfo>) override {}
    void RevivePlayer(std::shared_ptr<pb::CreateCharInfo>) override {}
    void AIControlTakeOver(uint32_t) override {}
};

class Host : public Zestrun::IArenaHost {
public:
    PlayerRecord PlayerInfo() const override { return {"Fuzz", 1, 10006}; }
    uint32_t StartMatchingId() const override { return 0; }
    std::optional<std::string> StageMapScene(uint32_t id) const override {
        // One id with a scene and none for the rest lets inputs reach both outcomes.
        if (id == 901) return std::string("Arena01");
        return std::nullopt;
    }
    void LoadWithBattleScene(const std::string&, const std::optional<std::string>&) override {}
    void LoadMainScene() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the run; the static pointer keeps it reachable, so a
    // leak check does not report it.
    static engine::Application* app = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return new engine::Application();
    }();
    (void)app;
    Replica replica;
    Host host;
    Zestrun::ArenaSeam::RegisterReplica(&replica);
    Zestrun::ArenaSeam::RegisterHost(&host);
    Zestrun::NetworkManager* nm = Zestrun::NetworkManager::I();
    size_t at = 0;
    // A single byte left at the end cannot hold a length and is ignored.
    while (at + 2 <= size) {
        const size_t n = data[at] | (data[at + 1] << 8);
        at += 2;
        // A length beyond the input is cut to what is left: bytes 05 01 give 5 + 256 = 261, but
        // with 10 bytes remaining the message has 10. Length 0 gives an empty message.
        const std::vector<uint8_t> reply(data + at, data + at + std::min(n, size - at));
        // Advancing by the bytes taken, not by n, keeps at within size, so size - at cannot wrap
        // around.
        at += reply.size();
        nm->OnMessage(&reply);
        size_t bytes = 0;
        for (const auto& c : nm->m_ReceivedMessage) bytes += c.Data.size() + Zestrun::NetworkManager::kReceivedEntryCost;
        // Compared after each message, so a wrong count is caught at the message that caused it.
        if (bytes != nm->ReceivedQueueBytes()) std::abort();
    }
    nm->DispatchReceived();
    if (!nm->m_ReceivedMessage.empty() || nm->ReceivedQueueBytes() != 0) std::abort();
    // Both objects live on this call's stack, so the seam must drop their addresses before the
    // return.
    Zestrun::ArenaSeam::UnregisterReplica(&replica);
    Zestrun::ArenaSeam::UnregisterHost(&host);
    return 0;
}
