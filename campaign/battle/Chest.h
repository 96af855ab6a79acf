#pragma once
// Chest — a loot chest a dying enemy leaves. It is an attack target: units
// open it by hitting it, and it draws its prize from its drop table when
// it opens.
//
// What it guarantees:
//   - A chest opens after `openHitCount` damaging hits, whatever their
//     strength: each hit that reaches it counts one (and reports an amount
//     of 1), so a chest is no tougher for a weak party. The opening hit
//     carries KILL; every later hit has no effect.
//   - The prize is drawn once, at the opening: an entry with a floor-prize
//     template leaves a copy of it at the chest's place, carrying the entry's
//     skill and level; an entry with only a skill has the opener play that
//     skill (when the opener can take prizes); a draw on the fail weight
//     gives nothing. The opened chest leaves the living targets, tells its
//     holders it is lost, and its object is destroyed.
//   - Chests take no buffs, heals, knock-back or experience; any side may
//     open one. Search areas test its box collider (no box: never inside).

#include "engine/core/reflect/Reflection.h"

#include <cstdint>
#include <vector>

#include "campaign/battle/ChestInfo.h"
#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class ItemOnFloor;

class Chest : public engine::Component, public IAttacked, public IUnitAttribCPN {
    BD_REFLECT_OBJECT(Chest)
public:
    engine::Ref<ChestInfo> chestInfo;  // the drop table, set by init
    int32_t openHitCount = 1;          // damaging hits that open it (authored; below 1 counts as 1)
    int32_t hitsTaken = 0;             // damaging hits so far
    bool opened = false;               // opened: the prize is drawn, the chest is spent

    void init(ChestInfo* info) { chestInfo = info; }
    // The floor prize the opening left, or none.
    ItemOnFloor* droppedPrize() const { return m_DroppedPrize.Get(); }

    // --- IAttacked ----------------------------------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    IUnitAttribCPN* UnitAttribComponent() const override { return const_cast<Chest*>(this); }
    bool Targetable() const override { return !opened && IsAlive(); }
    bool IsGuestTarget() const override { return false; }
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    bool isPlayer() const override { return false; }
    std::vector<IAttacker*>& TargetByList() override { return m_TargetByList; }
    std::vector<IAttackedReferer*>& RefererList() override { return m_RefererList; }
    bool isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) override;
    bool canSufferDamage(IAttacker*, int32_t) override { return !opened; }
    bool execBeforeHitEvent(IAttacker*) override { return false; }
    bool inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta, float unitBodyRadius,
                          float unitBodyHeight, const engine::Vector3& searchDimension,
                          const engine::Vector3& searchEAngles) override;
    engine::Vector3 ClosestPointOnBounds(const engine::Vector3& bulletPos) override;
    void receiveHeal(IAttacker*, SkillInfo*, int32_t, const SkillEvent*) override {}
    void onSufferDamage(IAttacker*, DamageResult, const AttackHitData*, SkillInfo*, int32_t,
                        const SkillEvent*) override {}
    void addImpact(const engine::Vector3&) override {}

    // --- IUnitAttribCPN ---------------------------------------------------------
    bool IsDead() const override { return opened; }
    UnitBattleAttrib calcBattleAttrib(DamageType) override { return UnitBattleAttrib{}; }
    int32_t getModifier(UnitAttribModifierEnum) override { return 0; }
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

    void OnStarted() override;
    void OnDestroyed() override;

private:
    // Spends the chest and drops its prize; the opener may be none.
    void open(IAttacker* opener);

    std::vector<IAttacker*> m_TargetByList;          // attackers that target it
    std::vector<IAttackedReferer*> m_RefererList;    // holders told when it is lost
    engine::Ref<ItemOnFloor> m_DroppedPrize;         // the floor prize of the opening
};
