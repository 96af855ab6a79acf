#pragma once
// UnitTrapVictim — the trap victim of a unit: turns a trap's kind into
// damage, modifiers, buffs, control locks and teleports on the unit.
//   - Only unit victims hear stay notices, which keeps per-step contact
//     work to the units; a unit waiting inside a trap is caught again as
//     soon as the trap may trigger.
//   - An effect runs while the unit is alive and not invincible; death or
//     invincibility stops it at the next stay step, revival starts it again.
//   - A prison holds one control-lock count per prison trap; counts nest.
//   - A teleport blocks further teleports of the unit for at least 1 s, so
//     a unit cannot bounce between two teleport traps.

#include "combat/stage/TrapVictim.h"
#include "profile/records/UnitAttrib.h"
#include "engine/core/events/IContactStayHandler.h"
#include "engine/core/events/IZoneStayHandler.h"
#include "engine/core/object/Ref.h"

class Unit;

class UnitTrapVictim : public TrapVictim, public engine::IZoneStayHandler, public engine::IContactStayHandler {
    BD_REFLECT_OBJECT(UnitTrapVictim)
public:
    struct UnitSufferTrapData : SufferTrapBaseData {
        Unit* victimUnit = nullptr;  // the unit
        float nextDamageTime = 0;    // game time of the next HP_DAMAGE hit
    };

    engine::Ref<Unit> unitComponent;  // the unit on this object, found at creation
    float skipTeleportTime = 0;       // game time before which no teleport trap triggers

    // Adds the modifiers of every affecting MODIFY_UNIT_ATTRIB trap.
    void postToModifierVector(ModifierVector& modifierVector) const;

    bool internal_trapCanBeTriggered(TrapArea* trap) override;
    bool affectedByTrap(TrapArea* trap) override;
    void onTrapEnter(TrapArea* trap) override;
    Record createSufferTrapData(TrapArea* trap) override;
    void onTrapEffectStart(TrapArea* trap, SufferTrapBaseData& data) override;
    void onTrapEffectStop(TrapArea* trap, SufferTrapBaseData& data) override;
    void onTrapEffectStay(TrapArea* trap, SufferTrapBaseData& data) override;

    // One hit of the trap on the unit, with its reaction and knock-back.
    void DamageUnit(TrapArea* trap);

    void OnZoneStay(engine::Collider& other) override;
    void OnContactStay(const engine::Collision& collision) override;
    void OnCreated() override;
};
