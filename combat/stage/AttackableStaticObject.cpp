/*
 * Lets a piece of scenery be hit, destroyed and healed as an attack target. sufferAttackDamage
 * runs the shared formula against this object's own defence and resist, lowers curHp and goes
 * through setDead once it drops below 1; onSufferDamage then presents a hit without touching HP.
 * isDead is the switch they share: it turns further damage and a second death into no-ops and
 * decides which kind of heal applies. The living-target registry is joined in OnStarted and left
 * in setDead, or in OnDestroyed when the object is not dead.
 */
#include "combat/stage/AttackableStaticObject.h"

#include <algorithm>

#include "combat/data/IAttackedStatic.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"

// The code here only adds bits: OnDestroyed clears none, because other objects may share the
// layer.
engine::Static<int32_t> AttackableStaticObject::allAttackableStaticLayerMask{0};

// The strings are the names the fields are reflected under, so renaming a member does not rename
// them. Runtime state such as isDead and the damage text counters is left out.
void AttackableStaticObject::Reflect(engine::TypeBuilder<AttackableStaticObject>& type) {
    type.Base<engine::Component>()
        .Implements<IAttacked>()
        .Implements<IUnitAttribCPN>()
        .Field("damageTextPrefab", &AttackableStaticObject::damageTextPrefab)
        .Field("maxHp", &AttackableStaticObject::maxHp)
        .Field("curHp", &AttackableStaticObject::curHp)
        .Field("phyDef", &AttackableStaticObject::phyDef)
        .Field("damageResist", &AttackableStaticObject::damageResist)
        .Field("attackableSide", &AttackableStaticObject::attackableSide)
        .Field("targetAnimationComponent", &AttackableStaticObject::targetAnimationComponent)
        .Field("hittedAnimationName", &AttackableStaticObject::hittedAnimationName)
        .Field("dieAnimationName", &AttackableStaticObject::dieAnimationName)
        .Field("hittedEvent", &AttackableStaticObject::hittedEvent)
        .Field("dieEvent", &AttackableStaticObject::dieEvent)
        .Field("remainTimeAfterDie", &AttackableStaticObject::remainTimeAfterDie);
}
BD_REGISTER_TYPE(AttackableStaticObject)

bool AttackableStaticObject::isTargetType(IAttacker*, int32_t sourceSideId, SkillTargetEnum targetType) {
    // targetType is a bit mask: without the HOSTILE bit the object is no target, whatever
    // attackableSide says.
    if ((static_cast<int32_t>(targetType) & static_cast<int32_t>(SkillTargetEnum::HOSTILE)) == 0) return false;
    // A side the array does not name (beyond its end, or negative) may attack.
    if (sourceSideId < 0 || sourceSideId >= static_cast<int32_t>(attackableSide.size())) return true;
    return attackableSide[static_cast<size_t>(sourceSideId)] != 0;
}

engine::Collider* AttackableStaticObject::collider() const { return gameObject()->GetComponent<engine::Collider>(); }

bool AttackableStaticObject::inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                                              float searcherBodyRadius, float searcherBodyHeight,
                                              const engine::Vector3& searchDimension,
                                              const engine::Vector3& searchEAngles) {
    // The collider decides the shape of the test. A box wins over a capsule when both exist, and
    // its local centre is converted to world space first. An object with neither is not found by
    // area searches.
    if (auto* box = gameObject()->GetComponent<engine::BoxCollider>())
        return IAttackedStatic::isBoxInUnitSearchArea(transform(), transform()->TransformPoint(box->center()),
                                                      box->size(), searcherTransform, localDelta, searcherBodyRadius,
                                                      searcherBodyHeight, searchDimension, searchEAngles);
    if (auto* capsule = gameObject()->GetComponent<engine::CapsuleCollider>())
        return IAttackedStatic::isCapsuleInUnitSearchArea(capsule->radius(), capsule->height(), searcherTransform,
                                                          localDelta, searcherBodyRadius, searcherBodyHeight,
                                                          searchDimension, searchEAngles);
    return false;
}

engine::Vector3 AttackableStaticObject::ClosestPointOnBounds(const engine::Vector3& bulletPos) {
    // Without a collider the object's own position stands in, so callers still get a usable point.
    engine::Collider* c = collider();
    return c ? c->ClosestPointOnBounds(bulletPos) : transform()->position();
}

UnitBattleAttrib AttackableStaticObject::calcBattleAttrib(DamageType) {
    // The record is built once and only phyDef is refreshed on each call, so a change to the field
    // counts from the next hit. The caller receives a copy.
    if (!reuseBattleAttrib) reuseBattleAttrib.emplace();
    reuseBattleAttrib->phyDef = phyDef;
    return *reuseBattleAttrib;
}

int32_t AttackableStaticObject::getModifier(UnitAttribModifierEnum modifierEnum) {
    return modifierEnum == UnitAttribModifierEnum::PHY_DAMAGE_RESIST ? damageResist : 0;
}

DamageResult AttackableStaticObject::sufferAttackDamage(IAttacker* sourceUnit, DamageType damageType,
                                                        const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain,
                                                        int32_t atkAdd, int32_t damageAdd, int32_t damagePerHpMax,
                                                        int32_t damageGain) {
    // A dead object returns an empty result, so later hits neither lower HP nor raise the event.
    if (isDead) return DamageResult();
    const UnitBattleAttrib defence = calcBattleAttrib(damageType);
    DamageResult result =
        UnitAttribCPN::calcAttackDamage(sourceUnit, damageType, attackerBattleAttrib, atkGain, atkAdd, damageAdd,
                                        damagePerHpMax, damageGain, this, defence, maxHp);
    // The subtraction may go below zero: 30 HP minus 45 gives -15, which setDead replaces with 0.
    curHp -= result.amount();
    if (curHp < 1) {
        setDead(sourceUnit);
        result = result.with(DamageResult::KILL);
    }
    // Raised after setDead, so on a killing hit listeners already see curHp 0 and isDead set.
    hpMpChangedEvent.Invoke(this);
    return result;
}

// Also checks that the component exists, so callers may dereference targetAnimationComponent once
// this returns true.
bool AttackableStaticObject::hasAnimation(const std::string& name) const {
    engine::Animation* anim = targetAnimationComponent.Get();
    return anim && !name.empty() && anim->GetState(name) != nullptr;
}

void AttackableStaticObject::setDead(IAttacker* attacker) {
    // isDead is set before any message or event goes out, so a listener that calls setDead again
    // ends here.
    if (isDead) return;
    curHp = 0;
    isDead = true;
    IAttackedStatic::unregisterLivingTarget(this);
    float dieLength = 0;
    if (hasAnimation(dieAnimationName)) {
        dieLength = std::max(targetAnimationComponent->GetState(dieAnimationName)->length(), 0.f);
        targetAnimationComponent->Play(dieAnimationName);
    }
    // The message carries the attacker as an engine object; the cast yields null if there is no
    // attacker or it is not such an object.
    gameObject()->SendMessage("onDie", engine::MethodArg(dynamic_cast<engine::Object*>(attacker)));
    IAttackedStatic::notifyTargetLost(this);
    dieEvent.Invoke();
    // The longer time wins so the death animation can finish: a 2.5 s animation with
    // remainTimeAfterDie 1 destroys the object after 2.5 s.
    if (remainTimeAfterDie >= 0) engine::Object::Destroy(gameObject(), std::max(dieLength, remainTimeAfterDie));
}

void AttackableStaticObject::onSufferDamage(IAttacker*, DamageResult damageResult, const AttackHitData*, SkillInfo*,
                                            int32_t, const SkillEvent*) {
    // A killing hit skips the hit animation, which would otherwise replace the death animation
    // setDead has just started. hittedEvent is raised even for a hit of zero damage.
    if (!damageResult.has(DamageResult::KILL) && hasAnimation(hittedAnimationName))
        targetAnimationComponent->Play(hittedAnimationName);
    if (damageResult.amount() != 0) showText(damageResult, false);
    hittedEvent.Invoke();
}

void AttackableStaticObject::receiveHeal(IAttacker* sourceUnit, SkillInfo* skillInfo, int32_t skilllevel,
                                         const SkillEvent* skillEvent) {
    // Levels count from 1 and the array from 0, so level 3 reads entry 2; a level outside the
    // skill's range heals nothing.
    if (!skillInfo || !skillEvent || skilllevel < 1 || skilllevel > skillInfo->MaxSkilllevel()) return;
    const SkillLevelInfo& level = skillInfo->levelInfoArray[static_cast<size_t>(skilllevel - 1)];
    const int32_t hpAdd = level.adjustAddPara1(*skillEvent);
    const int32_t hpPerMax = level.adjustAddPara2(*skillEvent);
    const bool raise = skillEvent->paraHealDead();
    const int32_t max = std::max(maxHp, 1);
    // A raising heal works only on a dead object and an ordinary one only on a living object below
    // full HP; any other pairing does nothing.
    if (raise != isDead || (!isDead && curHp >= max)) return;
    int32_t flag = 0;
    if (isDead) {
        // Alive and targetable again, but not back in the living-target
        // registry; a destruction scheduled at death still happens.
        curHp = 1;
        isDead = false;
        flag = DamageResult::KILL;
    }
    // The healer's bonus is optional: with no source, or one without stats, it stays 0.
    int32_t healGain = 0;
    if (sourceUnit)
        if (IUnitAttribCPN* s = sourceUnit->UnitAttribComponent()) healGain = s->getModifier(UnitAttribModifierEnum::HEAL_GAIN);
    const float gain = static_cast<float>(std::max(100 + healGain, 0));
    // The healer's gain scales only the flat part, not the share of maximum HP. With hpAdd 50,
    // healGain 20, max 200 and hpPerMax 10: (50 * 120 + 200 * 10) / 100 = 80.
    const float raw = (static_cast<float>(hpAdd) * gain + static_cast<float>(max) * static_cast<float>(hpPerMax)) / 100.f;
    // The clamp gives every heal that gets this far at least 1 point; the cast drops the fraction.
    const int32_t amount = static_cast<int32_t>(std::clamp(raw, 1.f, 999999.f));
    curHp = std::min(curHp + amount, max);
    if (engine::Transform* fx = skillEvent->paraPrefab.Get())
        engine::Instantiate(fx->gameObject(), transform()->position(), transform()->rotation(), transform());
    // The text shows the computed amount, not the HP gained: 80 healed at 190 of 200 HP still
    // shows 80. A raise marks itself by ORing KILL into the same integer.
    showText(DamageResult(amount | flag), true);
    hpMpChangedEvent.Invoke(this);
}

void AttackableStaticObject::showText(DamageResult result, bool heal) {
    engine::Transform* prefab = damageTextPrefab.Get();
    if (!prefab) return;
    const float now = engine::Time::time();
    // The count restarts after more than 2 s without a number. Closer together, three numbers get
    // orders 0, 2 and 4.
    if (damageTextCount != 0 && now - damageTextLastTime > 2.0f) damageTextCount = 0;
    engine::Vector3 at = transform()->position();
    if (engine::Collider* c = collider()) {
        const engine::Bounds b = c->bounds();
        // Top centre of the collider's bounds: a centre at height 1 with a vertical extent of 1.5
        // puts the number at 2.5.
        at = b.center + engine::Vector3(0, b.extents.y, 0);
    }
    IAttackedStatic::InstantiateDamageText(prefab, at, 1.f, transform()->rotation(), result, heal, damageTextCount);
    damageTextCount += 2;
    damageTextLastTime = now;
}

// Overwrites any curHp set before this point.
void AttackableStaticObject::OnCreated() { curHp = maxHp; }

void AttackableStaticObject::OnStarted() {
    *allAttackableStaticLayerMask |= 1 << gameObject()->layer();
    IAttackedStatic::registerLivingTarget(this, gameObject()->layer());
}

void AttackableStaticObject::OnDestroyed() {
    // A dead object already left the registry in setDead. The lost notice goes out in both cases,
    // for holders that still refer to it.
    if (!isDead) IAttackedStatic::unregisterLivingTarget(this);
    IAttackedStatic::notifyTargetLost(this);
}
