/*
 * Turns server messages into units, pickups and room state, and reports local hits back. Messages
 * about members, pickups and state act as soon as they arrive, while unit snapshots wait in a
 * queue that the physics step drains after GameStart. The maps keyed by the server's indexes and
 * ids are the shared state: the handlers look there first to recognise repeats and unknowns. A
 * member's unit has to exist before a bot control can be put on it, a snapshot can reach it or a
 * hit on it can be reported.
 */
#include "arena/room/LobbyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/room/ArenaHost.h"
#include "arena/weapons/BulletManager.h"
#include "engine/core/app/Static.h"
#include "arena/weapons/Pickups.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetCommandId.h"
#include "realtime/net/NetMessage.h"

BD_REGISTER_TYPE(Zestrun::LobbyManager)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<LobbyManager>> s_Instance;  // the replica, or none
engine::Static<bool> s_IsDestroyed{true};               // set only until the first replica is made
}  // namespace

// Only the templates are reflected. The maps, the queue and the counters are filled at run time.
void LobbyManager::Reflect(engine::TypeBuilder<LobbyManager>& type) {
    type.Base<engine::Component>()
        .Field("m_DummyTemplate", &LobbyManager::m_DummyTemplate)
        .Field("m_CrystalTemplate", &LobbyManager::m_CrystalTemplate)
        .Field("m_WeaponChestTemplate", &LobbyManager::m_WeaponChestTemplate)
        .Field("m_HealthPackTemplate", &LobbyManager::m_HealthPackTemplate)
        .Field("m_LandmineTemplates", &LobbyManager::m_LandmineTemplates);
}

LobbyManager* LobbyManager::I() { return s_Instance->Get(); }
// OnDestroyed does not set the flag back, so false does not promise that I() returns a replica;
// test I() for null as well.
bool LobbyManager::IsDestroy() { return *s_IsDestroyed; }

void LobbyManager::OnCreated() {
    // A second replica leaves before it registers, so m_Registered stays false and its OnDestroyed
    // touches neither the seam nor s_Instance.
    if (*s_Instance && s_Instance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<LobbyManager>(this);
    *s_IsDestroyed = false;
    // Makes sure a host exists by the time the seam learns of this replica.
    ArenaHost::Ensure();
    gameObject()->SetName("LobbyManager");
    engine::GameObject::DontDestroyOnLoad(gameObject());
    ArenaSeam::RegisterReplica(this);
    m_Registered = true;
}

void LobbyManager::OnDestroyed() {
    if (!m_Registered) return;
    ArenaSeam::UnregisterReplica(this);
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() == GetInstanceID()) *s_Instance = engine::Ref<LobbyManager>();
}

// --- match life --------------------------------------------------------------

void LobbyManager::CleanUp() {
    // Stops the draining of snapshots until GameStart is called again. The clears below drop only
    // the records: no unit or pickup object is destroyed here. m_NonFiniteWarned is kept too, so a
    // member index already warned about stays silent in the next room.
    gameStared = false;
    m_LobbyWeaponChestMap.clear();
    m_LobbyHealthPackMap.clear();
    m_LobbyCrystalMap.clear();
    m_LobbyPlayerMap.clear();
    m_LobbyAIMap.clear();
    m_RoomState = RoomState::ROOM_STATE_INIT;
    m_FrameIndex = 0;
}

void LobbyManager::Quit() {
    CleanUp();
    NetworkManager::I()->Disconnect();
}

void LobbyManager::Rejoin() {
    CleanUp();
    NetworkManager::I()->Reconnect();
}

void LobbyManager::ProcessActionPacks() {
    ++m_FrameIndex;
    // The last step may end slightly below 0, and the value then stays there: 0.01 left with a
    // step of 0.02 gives -0.01. The initial -1 therefore does not count down either.
    if (m_TimeLeft > 0) m_TimeLeft -= engine::Time::fixedDeltaTime();
    // Snapshots that arrive before the start stay queued and are all handled in the first step
    // after it.
    if (!gameStared) return;
    while (!m_UnitActionQueue.empty()) {
        // Taken out of the queue before it is handled, so a handler that queues another snapshot
        // cannot disturb this one; the new one is handled in the same loop.
        const std::shared_ptr<Pb::CmdUnitSnapShot> snapshot = std::move(m_UnitActionQueue.front());
        m_UnitActionQueue.pop_front();
        if (DummyUnit* unit = UnitOf(snapshot->playerindex())) unit->HandleNetworkMsg(*snapshot);
    }
}

void LobbyManager::EnqueueActionPack(std::shared_ptr<Pb::CmdUnitSnapShot> snapshot) {
    // ProcessActionPacks dereferences each entry without a test, so null must be kept out here.
    if (snapshot) m_UnitActionQueue.push_back(std::move(snapshot));
}

// --- members -----------------------------------------------------------------

LobbyManager::LobbyPlayer* LobbyManager::GetLobbyPlayer(uint32_t playerIndex) {
    const auto found = m_LobbyPlayerMap.find(playerIndex);
    return found == m_LobbyPlayerMap.end() ? nullptr : found->second.get();
}

DummyUnit* LobbyManager::UnitOf(uint32_t playerIndex) {
    LobbyPlayer* member = GetLobbyPlayer(playerIndex);
    return member ? member->m_Unit.Get() : nullptr;
}

// Teams count only in team battle and only when both members are known; otherwise a player is on a
// team with itself alone. With members 3 and 5 both on team 1, the answer is true in team battle
// and false in another mode, or while 5 is not in the map.
bool LobbyManager::IsSameTeam(uint32_t a, uint32_t b) const {
    if (RoomOption && RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_TEAM_BATTLE)) {
        const auto ma = m_LobbyPlayerMap.find(a);
        const auto mb = m_LobbyPlayerMap.find(b);
        if (ma != m_LobbyPlayerMap.end() && mb != m_LobbyPlayerMap.end())
            return ma->second->m_TeamID == mb->second->m_TeamID;
    }
    return a == b;
}

void LobbyManager::RefreshAllTeamDetails() {
    for (const auto& [index, member] : m_LobbyPlayerMap)
        if (member->m_Unit) member->m_Unit->InitTeamDetail(member->m_NickName);
}

void LobbyManager::InstantiateDummuUnit(std::shared_ptr<Pb::CreateCharInfo> info) {
    if (!info || GetLobbyPlayer(info->playerindex())) return;
    const uint32_t index = info->playerindex();
    // Tested before anything is made, so a refused message leaves no unit and no map entry, and a
    // later valid one for the same index can still create the member.
    if (!DummyUnit::IsFinite(info->transformattrib())) {
        if (std::find(m_NonFiniteWarned.begin(), m_NonFiniteWarned.end(), index) == m_NonFiniteWarned.end()) {
            m_NonFiniteWarned.push_back(index);
            engine::Log::Warning("created unit " + std::to_string(index) + " with a non-finite value dropped");
        }
        return;
    }
    if (!m_DummyTemplate) {
        engine::Log::Error("no unit template for member " + std::to_string(index));
        return;
    }
    auto member = std::make_unique<LobbyPlayer>();
    member->m_NickName = info->name();
    member->m_ReviveCount = info->revivecount();
    member->m_TeamID = info->teamid();
    DummyUnit* unit = engine::Instantiate(m_DummyTemplate.Get());
    unit->PlayerIndex = index;
    // The pointer shares ownership of the whole message while pointing at the attributes inside
    // it, so they stay valid for as long as the unit holds it, without a copy.
    unit->ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib>(info, info->mutable_unitattrib()));
    const engine::Vector3 at = unit->transform()->position();
    // Only x and z come from the message; the height stays that of the fresh copy. A message with
    // x 3 and z 7 puts a unit at height 0.1 at (3, 0.1, 7).
    unit->transform()->SetPosition(engine::Vector3(info->transformattrib().xpos(), at.y, info->transformattrib().zpos()));
    member->m_Unit = unit;
    // Entered before InitTeamDetail runs, so that lookups by index, such as IsSameTeam, already
    // find the member.
    m_LobbyPlayerMap.emplace(index, std::move(member));
    unit->InitTeamDetail(info->name());
    // Until the own member is in the map IsSameTeam cannot compare teams with it, so the details
    // of members created earlier are set again once it arrives.
    if (index == PlayerIndex) RefreshAllTeamDetails();
}

void LobbyManager::DestroyDummuUnit(uint32_t playerIndex) {
    const auto found = m_LobbyPlayerMap.find(playerIndex);
    if (found != m_LobbyPlayerMap.end()) {
        if (DummyUnit* unit = found->second->m_Unit.Get()) {
            // Switched off first, so the unit is inactive from here on, whenever the destruction
            // takes effect.
            unit->gameObject()->SetActive(false);
            engine::Object::Destroy(unit->gameObject());
        }
        m_LobbyPlayerMap.erase(found);
    }
    // Done even when no member was found, so no bot entry outlives its member. The control itself
    // sits on the unit's object and goes with it.
    m_LobbyAIMap.erase(playerIndex);
}

void LobbyManager::RevivePlayer(std::shared_ptr<Pb::CreateCharInfo> info) {
    if (!info) return;
    if (LobbyPlayer* member = GetLobbyPlayer(info->playerindex())) {
        // Tests the count stored before this message, so it must stay ahead of the assignment
        // below.
        if (member->m_ReviveCount == 0) member->m_ChainKillCount = 0;
        member->m_ReviveCount = info->revivecount();
        // With a non-finite transform the unit is left as it is, though the revive count above has
        // already been updated.
        if (DummyUnit* unit = member->m_Unit.Get(); unit && DummyUnit::IsFinite(info->transformattrib())) {
            const engine::Vector3 at = unit->transform()->position();
            unit->Revive(engine::Vector3(info->transformattrib().xpos(), at.y, info->transformattrib().zpos()));
            unit->ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib>(info, info->mutable_unitattrib()));
            unit->InitTeamDetail(info->name());
        }
    }
    // Raised for an unknown member or a refused transform too, so listeners must not assume that a
    // unit was revived.
    OnPlayerRevive.Invoke(info->playerindex());
}

void LobbyManager::AIControlTakeOver(uint32_t playerIndex) {
    DummyUnit* unit = UnitOf(playerIndex);
    if (!unit) {
        engine::Log::Warning("ai player dummy not create yet");
        return;
    }
    // A repeated take-over must not add a second control to the same unit.
    if (m_LobbyAIMap.count(playerIndex)) return;
    // Found by its registered name, so this code needs no include of the control's class; an
    // unregistered name ends in the error below.
    const engine::Type* type = engine::Reflection::FindType(kBotControlType);
    engine::Component* control = type ? unit->gameObject()->AddComponent(*type) : nullptr;
    if (!control) {
        engine::Log::Error(std::string("no bot control ") + kBotControlType + " for member " +
                           std::to_string(playerIndex));
        return;
    }
    m_LobbyAIMap.emplace(playerIndex, control);
}

void LobbyManager::ReceiveUpgradeInfo(std::shared_ptr<Pb::LevelUpgradeTypeInfo> offer) {
    // An offer that arrives while nobody listens is dropped, not kept for a later listener.
    if (offer && OnSkillUpgradeRequestEvent.Count() > 0)
        OnSkillUpgradeRequestEvent.Invoke(offer->upgradetype1(), offer->upgradetype2(), offer->upgradetype3());
}

// --- room state --------------------------------------------------------------

uint32_t LobbyManager::ResyncFrame(uint32_t local, uint32_t server) {
    // With the server at 100, a local 110 leads by 10 and becomes 95; a local 200 leads by 100,
    // half of which is capped at 25, and becomes 75. A local 90 simply becomes 100.
    if (local > server) return server - std::min<uint32_t>(25, (local - server) / 2);
    return server;
}

void LobbyManager::UpdateRoomState(std::shared_ptr<Pb::RoomStateSync> sync) {
    if (!sync) return;
    // The frame and the time left are taken from every message, so this comes before the return
    // for an unchanged state.
    m_FrameIndex = ResyncFrame(m_FrameIndex, sync->frameindex());
    m_TimeLeft = static_cast<float>(sync->timeleft());
    const auto state = static_cast<RoomState>(sync->roomstate());
    if (state == m_RoomState) return;
    // Stored before the event, so listeners that call GetRoomState already read the new state.
    m_RoomState = state;
    OnRoomStateChange.Invoke(state);
    engine::Log::Info("Room State Change: " + engine::TypeOf<RoomState>()->EnumName(sync->roomstate()));
    RefreshAllTeamDetails();
    // Bots are disabled but stay in the map, so OnPlayerSuccessHit still reports hits for them.
    if (state == RoomState::ROOM_STATE_FINISHED)
        for (const auto& [index, control] : m_LobbyAIMap)
            if (control) control->SetEnabled(false);
}

// --- pickups -----------------------------------------------------------------

namespace {

// A copy of a pickup template at (x, 0.5, z) under a new id, recorded in its
// map; null (the old object kept) for a repeated id, or without a template.
template <class T>
T* PlacePickup(std::map<uint32_t, engine::Ref<T>>& map, const engine::Ref<T>& pickupTemplate, uint32_t id, float x,
               float z, const char* repeated) {
    // Tested before the copy is made, so a repeat leaves nothing to remove.
    if (map.count(id)) {
        engine::Log::Error(repeated);
        return nullptr;
    }
    if (!pickupTemplate) return nullptr;
    T* copy = engine::Instantiate(pickupTemplate.Get());
    copy->EntityId = id;
    copy->transform()->SetPosition(engine::Vector3(x, 0.5f, z));
    map.emplace(id, copy);
    return copy;
}

// Removes the entry even when its object is already gone, which frees the id for a new pickup. An
// unknown id is skipped without a message.
template <class T>
void DestroyPickup(std::map<uint32_t, engine::Ref<T>>& map, uint32_t id) {
    const auto found = map.find(id);
    if (found == map.end()) return;
    if (found->second) engine::Object::Destroy(found->second->gameObject());
    map.erase(found);
}

bool Finite(float x, float z) { return std::isfinite(x) && std::isfinite(z); }

}  // namespace

void LobbyManager::InstantiateCrystal(std::shared_ptr<Pb::CreateCrystalInfo> info) {
    if (!info || !Finite(info->xpos(), info->zpos())) return;
    // A repeated id yields null, so the crystal already in place is not initialised again.
    if (Crystal* crystal = PlacePickup(m_LobbyCrystalMap, m_CrystalTemplate, info->crystalentityid(), info->xpos(),
                                       info->zpos(), "Repeat crystal id"))
        crystal->InitCrystal(info->crystalentityid(), info->typeindex());
}

void LobbyManager::DestroyCrystal(uint32_t entityId) {
    // DestroyPickup is silent about unknown ids, so the warning has to be given here.
    if (!m_LobbyCrystalMap.count(entityId)) {
        engine::Log::Warning("Cannot find crystal " + std::to_string(entityId));
        return;
    }
    DestroyPickup(m_LobbyCrystalMap, entityId);
}

void LobbyManager::InstantiateHealthPack(std::shared_ptr<Pb::CreateHealthPackInfo> info) {
    if (!info || !Finite(info->xpos(), info->zpos())) return;
    const uint32_t id = info->healthpackentityid();
    // Packs whose id is a multiple of 5 are drawn at 1.5 times the template's scale: id 10 is, id
    // 12 is not. A repeated id yields null, so the old pack is not enlarged twice.
    if (HealthPack* pack =
            PlacePickup(m_LobbyHealthPackMap, m_HealthPackTemplate, id, info->xpos(), info->zpos(), "Repeat HealthPack id");
        pack && id % 5 == 0)
        pack->transform()->SetLocalScale(pack->transform()->localScale() * 1.5f);
}

void LobbyManager::DestroyHealthPack(uint32_t entityId) { DestroyPickup(m_LobbyHealthPackMap, entityId); }

void LobbyManager::InstantiateWeaponChest(std::shared_ptr<Pb::CreateWeaponChestInfo> info) {
    if (!info || !Finite(info->xpos(), info->zpos())) return;
    PlacePickup(m_LobbyWeaponChestMap, m_WeaponChestTemplate, info->weaponchestentityid(), info->xpos(), info->zpos(),
                "Repeat WeaponPack id");
}

void LobbyManager::DestroyWeaponChest(uint32_t entityId) { DestroyPickup(m_LobbyWeaponChestMap, entityId); }

void LobbyManager::InstantiateLandmine(std::shared_ptr<Pb::CreateLandmineInfo> info) {
    // Level 0 places nothing, which also keeps the level minus 1 passed to InitBullet from going
    // below 0.
    if (!info || info->landminelevel() == 0) return;
    const size_t slot = info->landmineinfoid();
    const bool sameTeam = IsSameTeam(info->playerindex(), PlayerIndex);
    engine::Log::Info("landmine " + std::to_string(info->landmineinfoid()));
    // An empty slot below the count places nothing, as an index past the end does.
    if (slot >= m_LandmineTemplates.size() || !m_LandmineTemplates[slot] || !Finite(info->xpos(), info->zpos())) return;
    BaseBullet* mine = BulletManager::CreateBullet(m_LandmineTemplates[slot].Get());
    if (!mine) return;
    mine->transform()->SetPosition(engine::Vector3(info->xpos(), 0.2f, info->zpos()));
    // The server's level counts from 1 and is passed on from 0, so level 3 goes as 2. The last
    // argument is 0 for a mine of the own team and 1 for another's. Unlike the pickups, the mine
    // is recorded in no map here.
    mine->InitBullet(nullptr, info->playerindex(), 0, info->landmineentityid(), kLandmineSubIndex, engine::Vector3::zero,
                     info->landminelevel() - 1, 1, sameTeam ? 0 : 1);
}

// --- hits --------------------------------------------------------------------

void LobbyManager::OnPlayerSuccessHit(uint32_t shooter, uint32_t victim, uint32_t bullet, uint32_t subIndex) {
    // Also drops hits on oneself, since a player is always on its own team.
    if (IsSameTeam(shooter, victim)) return;
    // A client reports only for its own player and the bots it drives; hits it sees by other
    // shooters are left out, so they are not reported from here as well.
    if (shooter != PlayerIndex && !m_LobbyAIMap.count(shooter)) return;
    DummyUnit* unit = UnitOf(victim);
    if (!unit) return;
    Pb::CmdReportBulletHit hit;
    hit.set_playerindex(shooter);
    // This is the local counter, as last corrected by UpdateRoomState and advanced by the physics
    // steps since.
    hit.set_frameindex(m_FrameIndex);
    hit.set_victimplayerindex(victim);
    // The position sent is where this client shows the victim, not one received with the hit.
    const engine::Vector3 at = unit->transform()->position();
    hit.set_victimxpos(at.x);
    hit.set_victimzpos(at.z);
    hit.set_bulletindex(bullet);
    hit.set_bulletsubindex(subIndex);
    NetworkManager::I()->Send(NetMessage::ToBytes(static_cast<uint16_t>(NetCommandId::SYS_PLAYER_REPORT_HIT), hit));
}

}  // namespace Zestrun
