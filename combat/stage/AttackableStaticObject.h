#pragma once
// AttackableStaticObject — scenery that units may attack and destroy: a
// barrel, a gate, a crystal.
//
// It is an attack target (IAttacked) with reduced stats (IUnitAttribCPN):
//   - HP are whole points; hits go through the shared damage formula with
//     the object's defence and damage resist, and never return NOEFFECT for
//     a living object (damage type NONE takes the formula's generic road);
//   - buffs never apply, it gains nothing and it never moves;
//   - it joins the living-target registry at start and leaves it at death;
//     a raising heal makes it targetable again but does not put it back
//     into the registry, and a destruction its death scheduled still runs;
//   - every HP change raises hpMpChangedEvent (the HUD billboard follows it).
// Sides may attack it as attackableSide says; a side outside the array
// (negative or beyond its end) may attack it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace engine {
class Animation;
class Collider;
}  // namespace engine

class AttackableStaticObject : public engine::Component, public IAttacked, public IUnitAttribCPN {
    BD_REFLECT_OBJECT(AttackableStaticObject)
public:
    static engine::Static<int32_t> allAttackableStaticLayerMask;  // layers of every such object, ORed in at start

    engine::Ref<engine::Transform> damageTextPrefab;        // floating number template, or none
    int32_t maxHp = 0;                                      // maximum HP
    int32_t curHp = 0;                                      // current HP, whole points
    int32_t phyDef = 0;                                     // defence the damage formula reads
    int32_t damageResist = 0;                               // percent taken off damage (PHY_DAMAGE_RESIST)
    std::vector<uint8_t> attackableSide;                      // by side id: may that side attack it
    engine::Ref<engine::Animation> targetAnimationComponent;  // plays hit and death, or none
    std::string hittedAnimationName;                        // hit animation
    std::string dieAnimationName;                           // death animation
    engine::BoundEvent<> hittedEvent;                       // after every hit
    engine::BoundEvent<> dieEvent;                          // at death
    float remainTimeAfterDie = 0;                           // s until destroyed after death; negative: never
    std::optional<UnitBattleAttrib> reuseBattleAttrib;      // the one record handed out, made on first use
    std::vector<IAttacker*> targetByList;                   // attackers targeting it
    std::vector<IAttackedReferer*> refererList;             // holders told when it is lost
    int32_t damageTextCount = 0;                            // sorting order of the next number
    float damageTextLastTime = 0;                           // game time of the last number
    engine::Event<AttackableStaticObject*> hpMpChangedEvent;  // after every HP change
    bool isDead = false;                                    // dead

    // --- IAttacked ------------------------------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    IUnitAttribCPN* UnitAttribComponent() const override { return const_cast<AttackableStaticObject*>(this); }
    bool Targetable() const override { return !isDead; }
    bool IsGuestTarget() const override { return false; }
    int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
    bool isPlayer() const override { return false; }
    std::vector<IAttacker*>& TargetByList() override { return targetByList; }
    std::vector<IAttackedReferer*>& RefererList() override { return refererList; }
    bool isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) override;
    bool canSufferDamage(IAttacker*, int32_t) override { return true; }
    bool execBeforeHitEvent(IAttacker*) override { return false; }
    bool inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                          float searcherBodyRadius, float searcherBodyHeight, const engine::Vector3& searchDimension,
                          const engine::Vector3& searchEAngles) override;
    engine::Vector3 ClosestPointOnBounds(const engine::Vector3& bulletPos) override;
    void receiveHeal(IAttacker* sourceUnit, SkillInfo* sourceSkillInfo, int32_t skilllevel,
                     const SkillEvent* bulletEvent) override;
    void onSufferDamage(IAttacker* sourceUnit, DamageResult damageResult, const AttackHitData* attackHitData,
                        SkillInfo* skillInfo, int32_t skilllevel, const SkillEvent* skillEvent) override;
    void addImpact(const engine::Vector3&) override {}

    // --- IUnitAttribCPN -------------------------------------------------------
    bool IsDead() const override { return isDead; }
    UnitBattleAttrib calcBattleAttrib(DamageType skillDamageType) override;
    int32_t getModifier(UnitAttribModifierEnum modifierEnum) override;
    int32_t CurPainDef() override { return 0; }
    DamageElementType damageElementType() const override { return DamageElementType::NONE; }
    DamageResult sufferAttackDamage(IAttacker* sourceUnit, DamageType damageType,
                                    const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain, int32_t atkAdd,
                                    int32_t damageAdd, int32_t damagePerHpMax, int32_t damageGain) override;
    void gainExp(int32_t, bool) override {}
    void absorbMpByKill() override {}
    void absorbMpByHit() override {}
    bool addBuff(BuffInfo*, bool) override { return false; }
    bool cleanBuff(int32_t, int32_t, bool) override { return false; }

    // Death: HP 0, out of the registry, death animation, "onDie" message,
    // lost notices, dieEvent, then the scheduled destruction.
    virtual void setDead(IAttacker* attacker);

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Collider* collider() const;
    // The animation state of that name on the animation component, or none.
    bool hasAnimation(const std::string& name) const;
    void showText(DamageResult result, bool heal);
};
