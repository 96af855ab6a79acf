/*
 * Gives traps their effect on a unit: modifiers, buffs, control locks, damage and teleports. The
 * base class decides when an effect starts, ticks or stops, and the overrides here choose the
 * action by the trap's type. Teleport and sound hang on entering itself, while the other effects
 * also need a living unit that is not invincible. One-time and per-second damage share DamageUnit,
 * which passes no attacker.
 */
#include "combat/stage/UnitTrapVictim.h"

#include <algorithm>
#include <cmath>

#include "campaign/config/GameConfigManager.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stage/TrapArea.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "foundation/geometry/Vector3B.h"

void UnitTrapVictim::Reflect(engine::TypeBuilder<UnitTrapVictim>& type) {
    type.Base<TrapVictim>().Field("unitComponent", &UnitTrapVictim::unitComponent);
}
BD_REGISTER_TYPE(UnitTrapVictim)

namespace {
bool Invincible(Unit* unit) {
    UnitAttribCPN* s = unit->stats();
    return s && s->getModifier(UnitAttribModifierEnum::INVINCIBLE) >= 1;
}
// A unit without stats counts as not alive, so no effect starts on it.
bool Alive(Unit* unit) {
    UnitAttribCPN* s = unit->stats();
    return s && !s->IsDead();
}
std::string TrapName(const TrapArea* trap) { return trap->gameObject()->GetName(); }
}  // namespace

void UnitTrapVictim::OnCreated() {
    if (!unitComponent) unitComponent = gameObject()->GetComponent<Unit>();
}

// Adds to what the vector already holds, so several traps stack: two affecting traps with -0.2 in
// the same slot give -0.4. Modifier types outside the vector are skipped.
void UnitTrapVictim::postToModifierVector(ModifierVector& modifierVector) const {
    for (const auto& [trap, data] : trapTable) {
        if (!data->affected || trap->trapType != TrapTypeEnum::MODIFY_UNIT_ATTRIB) continue;
        for (const UnitAttribModifierInfo& m : trap->paraUnitAttribModifers) {
            const int slot = static_cast<int>(m.modifierType);
            if (slot >= 0 && slot < kModifierCount) modifierVector[static_cast<size_t>(slot)] += m.modifierValue;
        }
    }
}

bool UnitTrapVictim::internal_trapCanBeTriggered(TrapArea* trap) {
    Unit* unit = unitComponent.Get();
    if (!unit) return false;
    const int side = unit->SideId();
    // With affectSideId {0, 1}, side 1 may trigger and side 0 may not, while side 2 or a negative
    // side takes affectOtherSideId.
    const bool sideOk = side >= 0 && side < static_cast<int>(trap->affectSideId.size())
                            ? trap->affectSideId[static_cast<size_t>(side)] != 0
                            : trap->affectOtherSideId;
    if (!sideOk || (trap->affectPlayerOnly && !unit->isPlayer())) return false;
    // The waiting time is kept on the victim, so a teleport by one trap also holds off every other
    // teleport trap.
    if (trap->trapType == TrapTypeEnum::TELEPORT_ONE) return engine::Time::time() >= skipTeleportTime;
    return true;
}

// Asked again on each stay, so turning invincible inside a trap stops the effect, and losing that
// state starts it anew.
bool UnitTrapVictim::affectedByTrap(TrapArea*) {
    Unit* unit = unitComponent.Get();
    return unit && Alive(unit) && !Invincible(unit);
}

TrapVictim::Record UnitTrapVictim::createSufferTrapData(TrapArea* trap) {
    // onTrapEffectStay casts the record to this type without a check, so an override must still
    // create a UnitSufferTrapData or a type derived from it.
    auto data = std::make_shared<UnitSufferTrapData>();
    data->trap = trap;
    data->victim = this;
    data->victimUnit = unitComponent.Get();
    return data;
}

void UnitTrapVictim::onTrapEnter(TrapArea* trap) {
    TrapVictim::onTrapEnter(trap);
    Unit* unit = unitComponent.Get();
    if (!unit) return;
    if (trap->trapType == TrapTypeEnum::TELEPORT_ONE) {
        if (engine::Transform* marker = trap->posMarker.Get()) {
            // paraVector is an offset in the marker's own frame, so it turns with the marker.
            unit->transform()->SetPosition(marker->TransformPoint(trap->paraVector));
            IAttackedStatic::notifyTargetLost(unit);
            // A para1 of 3000 waits 3 s and 500 is raised to 1 s. Without the wait, a marker
            // inside another teleport trap could send the unit on at once.
            skipTeleportTime = engine::Time::time() + std::max(static_cast<float>(trap->para1) * 0.001f, 1.f);
        } else {
            engine::Log::Warning("trap '" + TrapName(trap) + "' teleports to no marker; teleport skipped");
        }
    }
    if (engine::AudioClip* clip = trap->triggerSound.Get())
        if ((!trap->playerOnlySound || unit->isPlayer()) && GameConfigManager::I()->EnableSFX->Value())
            if (engine::AudioSource* src = unit->audioSource()) src->PlayOneShot(clip);
}

void UnitTrapVictim::onTrapEffectStart(TrapArea* trap, SufferTrapBaseData& data) {
    // The base call sets the affected flag first, because postToModifierVector counts only
    // affected records.
    TrapVictim::onTrapEffectStart(trap, data);
    Unit* unit = unitComponent.Get();
    if (!unit) return;
    switch (trap->trapType) {
        case TrapTypeEnum::MODIFY_UNIT_ATTRIB:
            if (UnitAttribCPN* s = unit->stats()) s->setModifierVectorOutdate();
            break;
        case TrapTypeEnum::BUFF_UNIT: {
            engine::Transform* holder = trap->paraPrefab.Get();
            BuffInfo* buff = holder ? holder->gameObject()->GetComponent<BuffInfo>() : nullptr;
            if (!buff) {
                engine::Log::Error("trap '" + TrapName(trap) + "' is a BUFF_UNIT trap whose paraPrefab carries no "
                                   "BuffInfo; no buff added");
                break;
            }
            if (UnitAttribCPN* s = unit->stats()) s->addBuff(buff, true);
            break;
        }
        case TrapTypeEnum::PRISON:
            // The lock is a count, so overlapping prisons each hold their own share. The stop must
            // lower it exactly once, which the affected flag ensures.
            unit->addControlDisabledCount();
            // Lets the controller's unfreeze attempts reach this trap. The stop removes the
            // handler by building an equal one from the same trap and method, so the two must
            // match.
            if (UnitControllerBase* c = unit->unitControllerComponent.Get())
                c->tryUnfreezeTrap.Add(engine::Event<>::Handler(trap, &TrapArea::unfreezePrison));
            break;
        case TrapTypeEnum::DAMAGE_ONCE:
            DamageUnit(trap);
            break;
        default:
            break;
    }
}

void UnitTrapVictim::onTrapEffectStop(TrapArea* trap, SufferTrapBaseData& data) {
    if (Unit* unit = unitComponent.Get()) {
        // Only prison and modifiers leave something to undo here. A buff added at the start is not
        // taken back when the unit leaves.
        switch (trap->trapType) {
            case TrapTypeEnum::PRISON:
                if (UnitControllerBase* c = unit->unitControllerComponent.Get())
                    c->tryUnfreezeTrap.Remove(engine::Event<>::Handler(trap, &TrapArea::unfreezePrison));
                unit->decControlDisabledCount();
                break;
            case TrapTypeEnum::MODIFY_UNIT_ATTRIB:
                if (UnitAttribCPN* s = unit->stats()) s->setModifierVectorOutdate();
                break;
            default:
                break;
        }
    }
    TrapVictim::onTrapEffectStop(trap, data);
}

void UnitTrapVictim::onTrapEffectStay(TrapArea* trap, SufferTrapBaseData& data) {
    if (trap->trapType != TrapTypeEnum::HP_DAMAGE) return;
    Unit* unit = unitComponent.Get();
    if (!unit || !Alive(unit) || Invincible(unit)) return;
    auto& unitData = static_cast<UnitSufferTrapData&>(data);
    const float now = engine::Time::time();
    if (now < unitData.nextDamageTime) return;
    // Keep the one-second rhythm when the last hit was due within this
    // step; a unit that came back after a pause is hit at once.
    const float base = unitData.nextDamageTime >= now - engine::Time::deltaTime() ? unitData.nextDamageTime : now;
    // If a hit was due at 10.00 and the step runs at 10.01 with a delta of 0.02, the next is due
    // at 11.00 and the rhythm does not drift. If the unit returns at 14.50 instead, the next is
    // due at 15.50.
    unitData.nextDamageTime = base + 1.f;
    DamageUnit(trap);
}

void UnitTrapVictim::DamageUnit(TrapArea* trap) {
    Unit* unit = unitComponent.Get();
    UnitAttribCPN* stats = unit ? unit->stats() : nullptr;
    if (!stats) return;
    if (!unit->canSufferDamage(nullptr, 0)) return;
    // The before-hit event may change the unit's state, so when it returns true the unit is asked
    // a second time whether it can be damaged.
    if (unit->execBeforeHitEvent(nullptr) && !unit->canSufferDamage(nullptr, 0)) return;
    const DamageResult result = stats->sufferAttackDamage(nullptr, static_cast<DamageType>(-1), nullptr, -100, 0,
                                                          trap->para1, trap->para2, 0);
    // A hit that took effect but removed nothing ends here. A result marked as no effect goes on,
    // so the unit is still told of it.
    if (!result.isNoEffect() && result.amount() == 0) return;

    AttackHitInfo* info = nullptr;
    if (engine::Transform* holder = trap->paraPrefab.Get()) info = holder->gameObject()->GetComponent<AttackHitInfo>();
    const AttackHitData* hitData = nullptr;
    // A killing hit looks up no hit data, so onSufferDamage receives null for it.
    if (info && !result.has(DamageResult::KILL)) hitData = info->getHitData(stats->CurPainDef());
    // A unit with a pain defence of 1 or more is not pushed when the trap has an AttackHitInfo but
    // no hit data was obtained. Without an AttackHitInfo the push still applies.
    const bool skipImpact = stats->CurPainDef() >= 1 && info && !hitData;
    unit->onSufferDamage(nullptr, result, hitData, nullptr, 0, nullptr);

    if (skipImpact || trap->paraVector == engine::Vector3::zero) return;
    const engine::Vector3 from = trap->transform()->position();
    const engine::Vector3 to = unit->transform()->position();
    engine::Vector3 d = to - from;
    // Trap and unit almost on one vertical line give no usable direction away, so the reverse of
    // the unit's yaw direction stands in.
    if (engine::Vector3(d.x, 0, d.z).sqrMagnitude() <= 0.00001f)
        d = -Vector3B::EulerYVector(unit->transform()->eulerAngles().y);
    else
        Vector3B::HNormalize(d);
    // A quarter turn of d in the ground plane. For a unit straight along +z from the trap, d is
    // (0, 0, 1) and side is (1, 0, 0), so a paraVector of (1, 3, 5) gives the impulse (1, 3, 5).
    const engine::Vector3 side(d.z, 0, -d.x);
    const engine::Vector3 impulse =
        side * trap->paraVector.x + engine::Vector3::up * trap->paraVector.y + d * trap->paraVector.z;
    unit->addImpact(impulse);
}

// The stay callbacks are what drive the per-second damage and the repeated affected test, and they
// also retry a trap that could not trigger on entering.
void UnitTrapVictim::OnZoneStay(engine::Collider& other) { stay(&other); }
void UnitTrapVictim::OnContactStay(const engine::Collision& collision) { stay(collision.collider); }
