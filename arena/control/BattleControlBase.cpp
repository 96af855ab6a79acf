/*
 * Turns what one arena unit does and meets into network messages and counts them by command id.
 * AttachUnitEvents hooks the unit's events to the reporters, which fill a protobuf message with
 * PlayerIndex() and end in Send. Snapshots and hit reports first pass SendUnitSnapShot, which
 * refuses bad numbers, lets Suppresses drop predictable unforced ones and keeps the rest in
 * m_LastSnapShot as the reference for the next call. A derived control supplies PlayerIndex();
 * while m_PlayerDummy is empty nothing is suppressed or applied, and hits go unreported.
 */
#include "arena/control/BattleControlBase.h"

#include "arena/room/LobbyManager.h"
#include "arena/weapons/MapObjects.h"
#include "arena/weapons/Pickups.h"
#include "engine/core/app/Log.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/net/NetCommandId.h"
#include "realtime/net/NetMessage.h"

BD_REGISTER_TYPE(Zestrun::BattleControlBase)

namespace Zestrun {

namespace {
using Id = NetCommandId;
constexpr uint16_t Cmd(Id id) { return static_cast<uint16_t>(id); }
}  // namespace

void BattleControlBase::Reflect(engine::TypeBuilder<BattleControlBase>& type) { type.Base<engine::Component>(); }

int BattleControlBase::ClassOrder() const { return LobbyManager::kControlClassOrder; }

void BattleControlBase::Send(uint16_t id, const google::protobuf::Message& message) {
    NetworkManager::I()->Send(NetMessage::ToBytes(id, message));
    ++m_SentCount[id];
}

// False means the snapshot was not sent, either refused or suppressed. The finite test runs first,
// even for forced ones, so a NaN cannot become the reference in m_LastSnapShot.
bool BattleControlBase::SendUnitSnapShot(uint16_t id, const Pb::CmdUnitSnapShot& snapshot, bool actionTriggering) {
    if (!DummyUnit::IsFinite(snapshot)) {
        if (!m_NonFiniteWarned) engine::Log::Warning("BattleControl: a snapshot with a non-finite value was not sent");
        m_NonFiniteWarned = true;
        return false;
    }
    if (!actionTriggering && Suppresses(snapshot)) return false;
    m_LastSnapShot = snapshot;
    const auto state = static_cast<ActionEnum>(snapshot.curstate());
    if (m_PlayerDummy && state != ActionEnum::BEING_HIT && state != ActionEnum::MELEE_ATTACK) {
        const Pb::TransformAttrib& t = snapshot.transformattrib();
        m_PlayerDummy->ApplyPendingAction(snapshot.movevecx(), snapshot.movevecz(), t.facevecx(), t.facevecz(), state,
                                          0);
    }
    Send(id, snapshot);
    return true;
}

bool BattleControlBase::Suppresses(const Pb::CmdUnitSnapShot& snapshot) {
    if (!m_LastSnapShot || !m_PlayerDummy) return false;
    const LobbyManager* room = LobbyManager::I();
    const uint32_t now = room ? room->FrameIndex() : snapshot.frameindex();
    // With a last frame of 100, frame 105 gives 5 and may be suppressed, 110 gives 10 and is sent,
    // and 99 wraps to 4294967295 and is sent as well.
    const uint32_t d = now - m_LastSnapShot->frameindex();
    const bool sameState = snapshot.curstate() == m_LastSnapShot->curstate() ||
                           snapshot.curstate() == static_cast<uint32_t>(ActionEnum::NONE);
    // The cheap tests come first; past them d is at most 9, so the cast to a signed number loses
    // nothing.
    if (d > kMaxSuppressedFrames || !sameState ||
        !m_PlayerDummy->IsActionPackOnTrack(snapshot, *m_LastSnapShot, static_cast<int32_t>(d)))
        return false;
    ++m_SuppressedCount;
    return true;
}

void BattleControlBase::SendBeingHit(uint32_t shooter, uint32_t bullet, uint32_t subIndex) {
    if (!m_PlayerDummy) return;
    const uint32_t own = PlayerIndex();
    LobbyManager* room = LobbyManager::I();
    // Without a room there are no teams to ask, so just the unit's own bullets are filtered out.
    if (room ? room->IsSameTeam(own, shooter) : own == shooter) return;
    // The hit is entered before it is sent, so the same triple is not tried again even if
    // SendUnitSnapShot refuses it.
    if (!m_BeingShotDict.insert({shooter, bullet, subIndex}).second) return;
    Pb::CmdUnitSnapShot s;
    s.set_playerindex(own);
    s.set_frameindex(room ? room->FrameIndex() : 0);
    const engine::Vector3 p = m_PlayerDummy->transform()->position();
    s.mutable_transformattrib()->set_xpos(p.x);
    s.mutable_transformattrib()->set_zpos(p.z);
    s.set_curstate(static_cast<uint32_t>(ActionEnum::BEING_HIT));
    s.set_para1(shooter);
    s.set_para2(bullet);
    s.set_para3(subIndex);
    // Forced, as a hit must not be suppressed. It also becomes the reference, so a following walk
    // or idle snapshot differs in state and is sent.
    SendUnitSnapShot(Cmd(Id::SYS_PLAYER_BEING_HIT), s, true);
}

void BattleControlBase::PickCrystal(Crystal* crystal) {
    if (!crystal) return;
    Pb::CmdPickCrystal m;
    m.set_playerindex(PlayerIndex());
    m.set_crystalenityid(crystal->EntityId);
    Send(Cmd(Id::SYS_PICK_CRYSTAL), m);
}

void BattleControlBase::PickHealthPack(HealthPack* pack) {
    if (!pack) return;
    Pb::CmdPickHealthPack m;
    m.set_playerindex(PlayerIndex());
    m.set_healthpackenityid(pack->EntityId);
    Send(Cmd(Id::SYS_PICK_HEALTHPACK), m);
}

void BattleControlBase::PickWeaponChest(WeaponChest* chest) {
    if (!chest) return;
    Pb::CmdPickWeaponChest m;
    m.set_playerindex(PlayerIndex());
    m.set_weaponchestenityid(chest->EntityId);
    Send(Cmd(Id::SYS_PICK_WEAPONCHEST), m);
}

// The trap is not read, so a null one is reported like any other, with index 0.
void BattleControlBase::SendTriggerTrap(TrapTrigger* /*trap*/) {
    Pb::CmdTriggerTrap m;
    m.set_playerindex(PlayerIndex());
    m.set_trapindex(0);
    Send(Cmd(Id::SYS_PLAYER_TRIGGER_TRAP), m);
}

void BattleControlBase::PerformTransform() {
    Pb::CmdTransform m;
    m.set_playerindex(PlayerIndex());
    Send(Cmd(Id::SYS_PLAYER_TRANSFORM), m);
}

void BattleControlBase::AttachUnitEvents(DummyUnit* unit) {
    unit->BeingHitEvent.Add({this, &BattleControlBase::SendBeingHit});
    unit->PickCrystalEvent.Add({this, &BattleControlBase::PickCrystal});
    unit->PickHealthPackEvent.Add({this, &BattleControlBase::PickHealthPack});
    unit->PickWeaponChestEvent.Add({this, &BattleControlBase::PickWeaponChest});
    unit->TriggerTrapEvent.Add({this, &BattleControlBase::SendTriggerTrap});
}

// Each Remove must name the same object and method as its Add above, so a new event has to be
// entered in both lists.
void BattleControlBase::DetachUnitEvents(DummyUnit* unit) {
    unit->BeingHitEvent.Remove({this, &BattleControlBase::SendBeingHit});
    unit->PickCrystalEvent.Remove({this, &BattleControlBase::PickCrystal});
    unit->PickHealthPackEvent.Remove({this, &BattleControlBase::PickHealthPack});
    unit->PickWeaponChestEvent.Remove({this, &BattleControlBase::PickWeaponChest});
    unit->TriggerTrapEvent.Remove({this, &BattleControlBase::SendTriggerTrap});
}

}  // namespace Zestrun
