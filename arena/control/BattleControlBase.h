#pragma once
// Zestrun::BattleControlBase — the base of every control that drives an
// arena unit on this client (the bot's, the local player's). It owns the
// driven unit and what the control tells the server about it: the unit
// snapshot of each physics step, the victim's hit reports, pickup claims,
// trap triggers and transform requests.
//
// Rules it keeps:
// - A snapshot that is not forced is dropped (neither sent nor applied)
//   while the last sent one is at most 9 frames old, its state is the same
//   (or the new one is NONE) and the receivers' dead reckoning of the last
//   one still matches (DummyUnit::IsActionPackOnTrack). A last snapshot 10
//   or more frames old, or a frame index that went backwards (the unsigned
//   difference wraps), always sends.
// - A sent snapshot becomes the reference; unless it fires or reports a
//   hit it is applied to the driven unit at once.
// - A hit is reported once per shooter, bullet and sub-index; a hit by the
//   unit's own team (in free-for-all: its own bullet) is never reported.
// - A snapshot with a non-finite value is never sent (logged once): the
//   receivers would drop it, and the unit would not move.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "arena/unit/DummyUnit.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace google::protobuf {
class Message;
}

namespace Zestrun {

class BattleControlBase : public engine::Component {
    BD_REFLECT_OBJECT(BattleControlBase)
public:
    struct BeingHitHistory {
        uint32_t m_PlayerIndex = 0;  // the shooter
        uint32_t m_BulletIndex = 0;
        uint32_t m_BulletSubIndex = 0;
        auto Key() const { return std::tie(m_PlayerIndex, m_BulletIndex, m_BulletSubIndex); }
        bool operator==(const BeingHitHistory& o) const { return Key() == o.Key(); }
        bool operator<(const BeingHitHistory& o) const { return Key() < o.Key(); }
    };

    // Suppression looks at most this many frames back.
    static constexpr uint32_t kMaxSuppressedFrames = 9;

    engine::Ref<DummyUnit> m_PlayerDummy;
    std::optional<Pb::CmdUnitSnapShot> m_LastSnapShot;
    float m_NextBulletDelay = 0;
    std::set<BeingHitHistory> m_BeingShotDict;

    // What this control sent, by command id, and the snapshots it dropped.
    std::map<uint16_t, uint32_t> m_SentCount;
    uint32_t m_SuppressedCount = 0;

    int ClassOrder() const override;

    virtual uint32_t PlayerIndex() const = 0;

    bool SendUnitSnapShot(uint16_t id, const Pb::CmdUnitSnapShot& snapshot, bool actionTriggering);
    void SendBeingHit(uint32_t shooter, uint32_t bullet, uint32_t subIndex);
    void PickCrystal(Crystal* crystal);
    void PickHealthPack(HealthPack* pack);
    void PickWeaponChest(WeaponChest* chest);
    void SendTriggerTrap(TrapTrigger* trap);
    void PerformTransform();

protected:
    // Whether a snapshot that does not fire is dropped by the suppression
    // rule above (counted in m_SuppressedCount when it is).
    bool Suppresses(const Pb::CmdUnitSnapShot& snapshot);
    // Hands a message to the network manager and counts it.
    void Send(uint16_t id, const google::protobuf::Message& message);
    // Routes the driven unit's hit, pickup and trap events to the senders above.
    void AttachUnitEvents(DummyUnit* unit);
    void DetachUnitEvents(DummyUnit* unit);

private:
    bool m_NonFiniteWarned = false;
};

}  // namespace Zestrun
