// The road of one hit from a unit's skill event to its target, and the
// unit's side of any hit or heal it suffers.

#include <cmath>

#include "campaign/config/GameConfigManager.h"
#include "combat/actions/UnitActions.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"

// Runs one hit in a fixed order: the target's own tests, the damage in its attribute component,
// its reaction, then push, particle, sound and this unit's events. Skill levels count from 1, so
// level 3 reads levelInfoArray[2].
void Unit::damageTarget(IAttacked* target, const UnitBattleAttrib* attackerBattleAttrib, SkillInfo* skillInfo,
                        int skilllevel, const SkillEvent& skillEvent) {
    if (!target->canSufferDamage(this, sideId)) return;
    // Listeners run here may change the target's state, for instance by opening a protection
    // window, so the test is repeated when any listener ran.
    if (target->execBeforeHitEvent(this) && !target->canSufferDamage(this, sideId)) return;
    if (!levelInRange(skillInfo, skilllevel, &skillEvent)) return;
    const SkillLevelInfo& lv = skillInfo->levelInfoArray[static_cast<size_t>(skilllevel - 1)];
    UnitBattleAttrib own;
    // With no attributes supplied, they are calculated now. own lives to the end of the call, so
    // the pointer to it stays valid for the damage step below.
    if (!attackerBattleAttrib) {
        own = stats()->calcBattleAttrib(skillEvent.paraDamageType);
        attackerBattleAttrib = &own;
    }
    IUnitAttribCPN* ts = target->UnitAttribComponent();
    // The buff goes on before the damage is resolved and stays even if the hit turns out to have
    // no effect.
    if (BuffInfo* buff = lv.adjustBuffInfo(skillEvent)) ts->addBuff(buff, true);

    const bool plain = skillEvent.skillEventType == SkillEventEnum::DAMAGE_SINGLE ||
                       skillEvent.skillEventType == SkillEventEnum::DAMAGE_MULTIPLE;
    // Two families of events fill different arguments. Single and multiple damage supply atkGain,
    // atkAdd and damageGain; other types supply damageAdd and damagePerHpMax, with -100 and 0 for
    // the attack pair.
    const int atkGain = plain ? lv.adjustDamagePara1(skillEvent) : -100;
    const int atkAdd = plain ? lv.adjustDamagePara2(skillEvent) : 0;
    const int damageAdd = plain ? 0 : lv.adjustAddPara1(skillEvent);
    const int damagePerHpMax = plain ? 0 : lv.adjustAddPara2(skillEvent);
    const int damageGain = plain ? lv.adjustDamagePara3(skillEvent) : 0;
    const DamageResult result = ts->sufferAttackDamage(this, skillEvent.paraDamageType, attackerBattleAttrib, atkGain,
                                                       atkAdd, damageAdd, damagePerHpMax, damageGain);
    const int amount = result.amount();

    // A result flagged as no effect still gets a reaction. A zero amount without that flag skips
    // the whole block.
    if (result.isNoEffect() || amount != 0) {
        AttackHitInfo* info = skillEvent.attackHitInfo.Get();
        const int painDef = ts->CurPainDef();
        const AttackHitData* data = nullptr;
        // data stays null on a kill, and a null makes onSufferDamage start no being-hit action and
        // open no protection window.
        if (!result.has(DamageResult::KILL) && info) data = info->getHitData(painDef);
        const bool painBlocked = painDef >= 1 && info && !data;
        target->onSufferDamage(this, result, data, skillInfo, skilllevel, &skillEvent);
        const engine::Vector3 direction = target->transform()->position() - transform()->position();
        if (!painBlocked && skillEvent.paraVelocity != engine::Vector3::zero) {
            const engine::Vector3 impact = skillEvent.isVelocityZForward
                                               ? transformVectorEulerY(skillEvent.paraVelocity)
                                               : transformVectorRadial(skillEvent.paraVelocity, direction);
            target->addImpact(impact);
        }
        if (engine::Transform* fx = skillEvent.paraPrefab.Get()) {
            engine::Vector3 c = target->ClosestPointOnBounds(bodyCenter());
            const engine::Vector3 tp = target->transform()->position();
            engine::Vector3 toAxis(tp.x - c.x, 0, tp.z - c.z);
            const float hd = toAxis.magnitude();
            // Moves the contact point towards the target's vertical axis, never past it. With a
            // margin of 0.2, a point 0.5 away moves 0.2 and one 0.1 away lands on the axis. The
            // test avoids dividing by zero.
            if (hd > 0) c = c + toAxis * (std::min(hd, HITTED_PARTICLE_MARGIN) / hd);
            const float hlen = std::sqrt(direction.x * direction.x + direction.z * direction.z);
            // When both stand on nearly the same spot, the line between them gives no usable
            // heading, so this unit's yaw is used. Otherwise a direction of x 1, z 1 gives 45
            // degrees.
            const float heading = hlen <= 0.001f ? transform()->eulerAngles().y
                                                 : std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
            engine::Instantiate(fx->gameObject(), c, engine::Quaternion::Euler(0, heading, 0));
        }
        const float now = engine::Time::time();
        // Several targets hit at the same time value share one sound, because the first hit stores
        // that time.
        if (skillEvent.sound && now > lastHitSoundTime && GameConfigManager::I()->EnableSFX->Value()) {
            if (auto* src = target->gameObject()->GetComponent<engine::AudioSource>()) src->PlayOneShot(skillEvent.sound.Get());
            lastHitSoundTime = now;
        }
    }
    if (amount > 0) {
        if (lv.mpCost == 0) stats()->absorbMpByHit();
        damageHitEvent.Invoke(amount);
    }
    // This stands outside the amount test, so a kill is reported even when the amount is zero.
    if (result.has(DamageResult::KILL)) killEvent.Invoke(target);
}

// The protection windows are tested first, then the invincible modifier, then the action. A
// pending action answers before the current one.
bool Unit::canSufferDamage(IAttacker* attacker, int32_t) {
    const int id = attacker ? attacker->GetInstanceID() : 0;
    const float now = engine::Time::time();
    if (protectAttackerFlag) {
        // If attacker 7 opened windows until 10.5 for itself and 10.2 for others, then at 10.3 it
        // is still refused while attacker 8 gets through. An expired window needs no clearing,
        // since the comparison simply fails.
        if (id == protectAttackerUnitInstId ? now < protectSameAttackerExpireTime : now < protectOtherAttackExpireTime)
            return false;
    }
    if (UnitAttribCPN* s = stats(); s && s->getModifier(UnitAttribModifierEnum::INVINCIBLE) > 0) return false;
    if (pendingAction) return pendingAction->canSufferDamage();
    if (curAction) return curAction->canSufferDamage();
    return true;
}

// The result tells whether any listener ran, not whether the hit is allowed; damageTarget uses it
// to decide on a second test.
bool Unit::execBeforeHitEvent(IAttacker* attacker) {
    if (beforeHitEvent.Empty()) return false;
    beforeHitEvent.Invoke(attacker);
    return true;
}

void Unit::showDamageText(DamageResult result, bool heal) {
    engine::Transform* prefab = damageTextPrefab.Get();
    if (!prefab) return;
    const float now = engine::Time::time();
    // Texts at 10.0 and 11.5 pass counts 0 and 2; one at 14.0 comes over two seconds after the
    // last and starts again at 0.
    if (damageTextCount != 0 && now - damageTextLastTime > 2.0f) damageTextCount = 0;
    engine::CharacterController* cc = characterController.Get();
    IAttackedStatic::InstantiateDamageText(prefab, transform()->position() + engine::Vector3(0, bodyHeight(), 0),
                                           cc ? cc->radius() : 0.f, transform()->rotation(), result, heal,
                                           damageTextCount);
    damageTextCount += 2;
    damageTextLastTime = now;
}

void Unit::onSufferDamage(IAttacker* attacker, DamageResult damageResult, const AttackHitData* attackHitData,
                          SkillInfo* skillInfo, int32_t skilllevel, const SkillEvent* skillEvent) {
    const int amount = damageResult.amount();
    if (amount != 0) showDamageText(damageResult, false);
    if (attackHitData) {
        Action* latest = LatestAction();
        bool start = true;
        if (latest && latest->actionEnum == ActionEnum::BEING_HIT) {
            const auto* hit = static_cast<const ActionBeingHit*>(latest);
            const AttackHitData& r = hit->attackHitData;
            // A stronger hit restarts the reaction at once and a weaker one never does. At equal
            // level with a minActionTime of 0.3, a hit at 0.2 is ignored and one at 0.4 restarts
            // it, unless the running hit asks to be finished first.
            start = attackHitData->beingHitLevel > r.beingHitLevel ||
                    (attackHitData->beingHitLevel == r.beingHitLevel && curActionPlayedTime > r.minActionTime &&
                     (!r.ignoreHitLevelDuringAction || latest->isFinish()));
        }
        if (start && !painlessFlag) setPendingAction(ActionEnum::BEING_HIT, attacker, *attackHitData);
        // Painless time suppresses the action above but not this window.
        addProtectFurtherDamage(attacker, *attackHitData);
    }
    beingHitEvent.Invoke(attacker, attackHitData, skillInfo, skilllevel, skillEvent);
    WorldBossDamageHitEvent.Invoke(amount);
}

void Unit::receiveHeal(IAttacker* srcUnit, SkillInfo* skillInfo, int32_t skilllevel, const SkillEvent* skillEvent) {
    if (!skillEvent || !levelInRange(skillInfo, skilllevel, skillEvent)) return;
    const SkillLevelInfo& lv = skillInfo->levelInfoArray[static_cast<size_t>(skilllevel - 1)];
    UnitAttribCPN* s = stats();
    if (!s) return;
    const DamageResult result = s->sufferHeal(srcUnit, lv.adjustAddPara1(*skillEvent), lv.adjustAddPara2(*skillEvent),
                                              skillEvent->paraHealDead(), true);
    // On a heal, the KILL flag marks a return from death. It is handled before the zero-amount
    // exit, so revival does not depend on the amount.
    if (result.has(DamageResult::KILL)) onRevive();
    if (result.amount() == 0) return;
    if (engine::Transform* fx = skillEvent->paraPrefab.Get())
        engine::Instantiate(fx->gameObject(), transform()->position(), transform()->rotation(), transform());
    showDamageText(result, true);
}
