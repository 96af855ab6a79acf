#pragma once
// TrapArea — a stage trap: an area that hurts, slows, buffs, imprisons or
// teleports what enters it.
//
// The area counts triggers and runs the authored events; the victims
// (TrapVictim, on each collider that can be caught) keep the table of the
// traps they touch and run the effect. What it guarantees:
//   - a trap triggers while triggerLimit is not 0 and its interval has
//     passed; a limit of 1 triggers once and raises triggerLimitZeroEvent
//     right after that trigger;
//   - triggerFirstEnterEvent runs when the first victim enters, and
//     triggerLastExitEvent when the last one leaves;
//   - a destroyed trap lets every living victim leave first, so no victim
//     keeps a pointer to it.

#include <cstdint>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "profile/defs/ItemModifierRecords.h"

namespace engine {
class AudioClip;
class Collider;
}  // namespace engine

class TrapVictim;

// What a trap does to a unit that it catches.
enum class TrapTypeEnum : int32_t {
    NONE = 0,
    HP_DAMAGE = 1,           // one hit per second while inside
    MODIFY_UNIT_ATTRIB = 2,  // modifiers join the unit's while affected
    BUFF_UNIT = 3,           // the buff on paraPrefab, added at the start
    TELEPORT_ALL = 4,        // no effect on units
    TELEPORT_ONE = 5,        // moved to the marker on entering
    PRISON = 6,              // control locked while held
    DAMAGE_ONCE = 7,         // one hit at the start
};
void Reflect(engine::EnumBuilder<TrapTypeEnum>& e);

class TrapArea : public engine::Component {
    BD_REFLECT_OBJECT(TrapArea)
public:
    using VictimEvent = engine::BoundEvent<TrapVictim*>;

    int32_t victimLayerMask = 0;                  // layers of colliders it reacts to
    bool accmulateEffect = false;                 // authored, read by no rule
    int32_t triggerLimit = -1;                    // triggers left; negative: unlimited
    float triggerInterval = 0;                    // s to wait after a trigger
    std::vector<uint8_t> affectSideId;            // by side id: does that side trigger it
    bool affectOtherSideId = true;                // answer for sides outside the array
    bool affectPlayerOnly = false;                // only player units trigger it
    TrapTypeEnum trapType = TrapTypeEnum::NONE;   // the effect
    int32_t para1 = 0;                            // flat damage; teleport: ms before the next one
    int32_t para2 = 0;                            // percent of max HP; prison: ms per break attempt
    int32_t para3 = 0;                            // authored, read by no rule
    std::vector<UnitAttribModifierInfo> paraUnitAttribModifers;  // MODIFY_UNIT_ATTRIB modifiers
    engine::Ref<engine::Transform> posMarker;     // TELEPORT_ONE destination frame
    engine::Ref<engine::Transform> paraPrefab;    // holds the BuffInfo or the AttackHitInfo
    engine::Vector3 paraVector;                   // knock-back (side, up, away) or teleport offset
    engine::Ref<engine::AudioClip> triggerSound;  // played by the victim unit on entering
    bool playerOnlySound = false;                 // the sound plays for player units only
    engine::Ref<engine::Transform> triggerInstantiatePrefab;  // copied at each trigger
    engine::BoundEvent<> triggerFirstEnterEvent;  // the first victim entered
    engine::BoundEvent<> triggerLastExitEvent;    // the last victim left
    VictimEvent triggerVictimEnterEvent;          // a new victim entered
    VictimEvent triggerVictimExitEvent;           // a victim left
    float delayedTriggerTime = 0;                 // s from a trigger to the delayed event
    engine::BoundEvent<> delayedTriggerEvent;     // the delayed event
    engine::BoundEvent<> triggerLimitZeroEvent;   // the last allowed trigger happened
    std::vector<TrapVictim*> victimList;          // victims inside now, entry order
    float nextTriggerableTime = 0;                // game time of the earliest next trigger
    bool everTriggered = false;                   // triggered at least once

    static TrapArea* getTrapArea(const engine::Collider* collider);

    bool EverTriggered() const { return everTriggered; }
    void SetEverTriggered(bool value) { everTriggered = value; }
    bool hasVictim(const TrapVictim* victim) const;

    virtual bool TrapCanBeTriggered(TrapVictim* victim);
    virtual void onVictimEnter(TrapVictim* victim);
    virtual void onVictimExit(TrapVictim* victim);

    // The prison break: advances the trap's animation and particle programme.
    void unfreezePrison();
    // Hooks for authored events.
    void DestroyTrap();
    void WakeUpRigidbody();
    void setEverTriggered();
    void invokeDelayedTriggerEvent();

    void OnCreated() override;
    void OnDestroyed() override;
};
