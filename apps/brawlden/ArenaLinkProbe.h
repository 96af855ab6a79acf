#pragma once
// ArenaLinkProbe — shows the arena's realtime link working end to end: it
// stands in for the arena with a minimal seam (a room replica whose match
// has always started and which holds no members, a host with a fixed
// player record and no stages), connects the realtime client, logs each
// pong's ping time with the traffic counters (zeroing them as the traffic
// overlay does), disconnects after a number of pongs and logs the client's
// disconnect event. Without reporting it only keeps the link up: no pong
// lines, the counters left to the traffic panel that reads them, and no
// disconnect (the debug tools scene).

#include <optional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/client/IArenaHost.h"
#include "realtime/client/IRoomReplica.h"

class ArenaLinkProbe : public engine::Component {
    BD_REFLECT_OBJECT(ArenaLinkProbe)
    std::string m_PlayerName = "Probe";  // the name the connect sends
    int m_Pongs = 3;                     // pongs to see before disconnecting
    bool m_Report = true;                // log each pong and zero the counters; off: the link only
    int m_Seen = 0;                      // pongs seen so far

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The seam: nothing of the arena beyond what the link needs.
    class Replica : public Zestrun::IRoomReplica {
    public:
        bool IsGameStart() const override { return true; }
        void Quit() override;
        void CleanUp() override {}
        Zestrun::IRoomMember* GetLobbyPlayer(uint32_t) override { return nullptr; }
        void InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo>) override {}
        void DestroyDummuUnit(uint32_t) override {}
        void UpdateRoomState(std::shared_ptr<Pb::RoomStateSync>) override {}
        void InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo>) override {}
        void DestroyCrystal(uint32_t) override {}
        void InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo>) override {}
        void DestroyHealthPack(uint32_t) override {}
        void InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo>) override {}
        void DestroyWeaponChest(uint32_t) override {}
        void InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo>) override {}
        void EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot>) override {}
        void ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo>) override {}
        void RevivePlayer(std::shared_ptr<Pb::CreateCharInfo>) override {}
        void AIControlTakeOver(uint32_t) override {}
    };
    class Host : public Zestrun::IArenaHost {
    public:
        std::string name;  // the player's name
        PlayerRecord PlayerInfo() const override { return {name, 10001, 10006}; }
        uint32_t StartMatchingId() const override { return 0; }
        std::optional<std::string> StageMapScene(uint32_t) const override { return std::nullopt; }
        void LoadWithBattleScene(const std::string&, const std::optional<std::string>&) override {}
        void LoadMainScene() override;
    };

    void OnDisconnected();

    Replica m_Replica;             // registered while the probe lives
    Host m_Host;                   // registered while the probe lives
    float m_LastSpeed = 0;         // the ping time last logged (-1 once read)
    bool m_Connected = false;      // Connect was called
};
