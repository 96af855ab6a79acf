#pragma once
// Zestrun::IRoomReplica — what the realtime client and its dispatch call of
// the room replica (the arena's Zestrun::LobbyManager).
//
// The arena implements it and registers its replica with ArenaSeam while
// the replica lives (the destructor unregisters it as a last resort, so
// the client never calls a freed replica). The four fields are the
// replica's own, inherited by the arena's class under the same names.
//
// Room indexes arrive from the wire unchanged: the replica bounds them
// (GetLobbyPlayer answers null for an index it does not hold). Messages are
// handed over as the freshly decoded objects, which the replica may keep.
// A call may do anything the arena does, including disconnecting the
// client, loading a scene or destroying the replica's own object: the
// client is written to survive each.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class IRoomMember;

class IRoomReplica {
public:
    uint32_t PlayerIndex = 0;                                             // the own player's room index
    std::string PlayerName;                                               // the own player's name
    std::shared_ptr<Pb::RoomOption> RoomOption = std::make_shared<Pb::RoomOption>();  // the last room option (empty at first)
    std::shared_ptr<Pb::TopRankInfo> RankData;                            // the last ranking, null before the first

    IRoomReplica() = default;
    IRoomReplica(const IRoomReplica&) = delete;
    IRoomReplica& operator=(const IRoomReplica&) = delete;
    virtual ~IRoomReplica();

    // True from the battle scene's start of the match until the next CleanUp.
    virtual bool IsGameStart() const = 0;
    // CleanUp, then NetworkManager::Disconnect.
    virtual void Quit() = 0;
    virtual void CleanUp() = 0;
    // The member of that index, or null.
    virtual IRoomMember* GetLobbyPlayer(uint32_t playerIndex) = 0;
    virtual void InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo> info) = 0;
    virtual void DestroyDummuUnit(uint32_t playerIndex) = 0;
    virtual void UpdateRoomState(std::shared_ptr<Pb::RoomStateSync> sync) = 0;
    virtual void InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo> info) = 0;
    virtual void DestroyCrystal(uint32_t entityId) = 0;
    virtual void InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo> info) = 0;
    virtual void DestroyHealthPack(uint32_t entityId) = 0;
    virtual void InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo> info) = 0;
    virtual void DestroyWeaponChest(uint32_t entityId) = 0;
    virtual void InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo> info) = 0;
    virtual void EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot> snapshot) = 0;
    virtual void ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo> offer) = 0;
    virtual void RevivePlayer(std::shared_ptr<Pb::CreateCharInfo> info) = 0;
    virtual void AIControlTakeOver(uint32_t playerIndex) = 0;
};

}  // namespace Zestrun
