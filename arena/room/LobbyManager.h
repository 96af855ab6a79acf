#pragma once
// Zestrun::LobbyManager — the client's replica of its arena room: the
// members with their units, the bots this client drives, the pickups on
// the map, the queue of unit snapshots, the room's options, frame counter,
// time left and state. The realtime dispatch calls it through
// IRoomReplica; it registers itself with ArenaSeam while it lives.
//
// Rules it keeps:
// - One replica: a later one destroys its own object; the first survives
//   scene loads. I() never makes one.
// - Each physics step (class order kClassOrder, after the network manager
//   and before the controls and the units): the frame counter + 1, the time
//   left falls by the step while above 0, and, once the battle scene has
//   started the match (GameStart), every queued snapshot goes to its
//   member's unit, oldest first; one of no member is dropped.
// - Indexes and ids are the server's: unknown members and entities are
//   skipped (an unknown crystal and an early bot take-over warn); a
//   repeated member index is ignored silently, a repeated pickup id logs
//   and keeps the old object. Created units with non-finite floats are
//   dropped with one warning per member.
// - CleanUp keeps the snapshot queue, the room option, the time left and
//   the own index and name.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arena/unit/DummyUnit.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/client/IRoomMember.h"
#include "realtime/client/IRoomReplica.h"
#include "realtime/messages/RoomState.h"

namespace Zestrun {

class Crystal;
class HealthPack;
class WeaponChest;
class BaseBullet;

class LobbyManager : public engine::Component, public IRoomReplica {
    BD_REFLECT_OBJECT(LobbyManager)
public:
    // One room member.
    class LobbyPlayer : public IRoomMember {
    public:
        std::string m_NickName;
        uint32_t m_ReviveCount = 0;  // revives left, as the server last sent
        uint32_t m_TeamID = 0;
        engine::Ref<DummyUnit> m_Unit;

        IArenaUnit* Unit() override { return m_Unit.Get(); }
    };

    // A physics step, by class order: the network manager (-100), this
    // replica's action packs, the controls' steps, the units' movement
    // (DummyUnit::kClassOrder), then the routines waiting for the step.
    static constexpr int kClassOrder = -50;
    static constexpr int kControlClassOrder = -40;
    // The bot controller added on a take-over, by its registered type name.
    static constexpr const char* kBotControlType = "Zestrun::BattleAIControl";
    static constexpr uint32_t kLandmineSubIndex = 101;

    static LobbyManager* I();
    static bool IsDestroy();

    engine::Ref<DummyUnit> m_DummyTemplate;
    engine::Ref<Crystal> m_CrystalTemplate;
    engine::Ref<WeaponChest> m_WeaponChestTemplate;
    engine::Ref<HealthPack> m_HealthPackTemplate;
    std::vector<engine::Ref<BaseBullet>> m_LandmineTemplates;  // by LandmineInfoId

    std::map<uint32_t, std::unique_ptr<LobbyPlayer>> m_LobbyPlayerMap;
    std::map<uint32_t, engine::Ref<engine::Component>> m_LobbyAIMap;
    std::map<uint32_t, engine::Ref<Crystal>> m_LobbyCrystalMap;
    std::map<uint32_t, engine::Ref<HealthPack>> m_LobbyHealthPackMap;
    std::map<uint32_t, engine::Ref<WeaponChest>> m_LobbyWeaponChestMap;
    std::deque<std::shared_ptr<Pb::CmdUnitSnapShot>> m_UnitActionQueue;
    uint32_t m_FrameIndex = 0;
    float m_TimeLeft = -1;
    RoomState m_RoomState = RoomState::ROOM_STATE_INIT;
    bool gameStared = false;

    engine::Event<uint32_t, uint32_t, uint32_t> OnSkillUpgradeRequestEvent;
    engine::Event<uint32_t> OnPlayerRevive;
    engine::Event<RoomState> OnRoomStateChange;

    int ClassOrder() const override { return kClassOrder; }

    uint32_t FrameIndex() const { return m_FrameIndex; }
    float TimeLeft() const { return m_TimeLeft; }
    RoomState GetRoomState() const { return m_RoomState; }

    void GameStart() { gameStared = true; }
    bool IsGameStart() const override { return gameStared; }
    void CleanUp() override;
    void Quit() override;
    void Rejoin();
    void ProcessActionPacks();

    bool IsSameTeam(uint32_t a, uint32_t b) const;
    LobbyPlayer* GetLobbyPlayer(uint32_t playerIndex) override;
    DummyUnit* UnitOf(uint32_t playerIndex);

    void InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo> info) override;
    void DestroyDummuUnit(uint32_t playerIndex) override;
    void UpdateRoomState(std::shared_ptr<Pb::RoomStateSync> sync) override;
    void InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo> info) override;
    void DestroyCrystal(uint32_t entityId) override;
    void InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo> info) override;
    void DestroyHealthPack(uint32_t entityId) override;
    void InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo> info) override;
    void DestroyWeaponChest(uint32_t entityId) override;
    void InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo> info) override;
    void EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot> snapshot) override;
    void ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo> offer) override;
    void RevivePlayer(std::shared_ptr<Pb::CreateCharInfo> info) override;
    void AIControlTakeOver(uint32_t playerIndex) override;
    void OnPlayerSuccessHit(uint32_t shooter, uint32_t victim, uint32_t bullet, uint32_t subIndex);

    // The frame a local counter takes from the server's: behind it by half
    // a lead (at most 25 frames), or the server's own when not ahead.
    static uint32_t ResyncFrame(uint32_t local, uint32_t server);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override { ProcessActionPacks(); }
    void OnDestroyed() override;

private:
    bool m_Registered = false;
    std::vector<uint32_t> m_NonFiniteWarned;  // members whose created unit was refused
    void RefreshAllTeamDetails();
};

}  // namespace Zestrun
