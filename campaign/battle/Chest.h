#pragma once
// Chest — a loot chest, placed by the spawner for an event with a chest or
// dropped by a dying enemy whose template carries one. It is an attack
// target that any hit of a player unit opens.
//
// What it guarantees:
//   - A hit reaching sufferAttackDamage from a player unit, through an
//     attack whose target mask has HOSTILE, opens it at once, whatever its
//     strength, and reports only KILL (the opening counts as a kill). Every
//     later hit, in the same frame or after, reports no effect.
//   - The prize is drawn once, at the opening: an entry with a floor-prize
//     template leaves a copy of it at the chest's place, turned to the main
//     camera's heading, carrying the entry's skill and level; an entry with
//     only a skill, or a draw on the fail weight, leaves nothing.
//   - The opened chest turns its collider off, leaves the living targets,
//     tells its holders it is lost, plays its default clip and is destroyed
//     after the clip's length. Without an animation component or default
//     clip it is destroyed at once, with one warning per template.
//   - An unopened chest is destroyed EXIST_DURATION seconds after it
//     started; the opening cancels that.
//   - Chests take no buffs, heals, knock-back or experience. Search areas
//     test its box collider (no box: never inside).

#include "engine/core/reflect/Reflection.h"

#include <cstdint>
#include <vector>

#include "campaign/battle/ChestInfo.h"
#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

namespace engine {
class Collider;
}

class Chest : public engine::Component, public IAttacked, public IUnitAttribCPN {
    BD_REFLECT_OBJECT(Chest)
public:
    static constexpr float EXIST_DURATION = 30.0f;  // seconds an unopened chest lasts
    static engine::Static<int32_t> allChestsLayerMask;  // layers of every chest that has started

    engine::Ref<ChestInfo> chestInfo;  // the drop table, set by init
    bool hitted = false;               // opened: the prize is drawn, the chest is spent

    // Sets the drop table; called right after the chest is copied.
    void init(ChestInfo* info) { chestInfo = info; }
    // The chest behind a collider on a chest layer: on its object, else on
    // its parent's; none otherwise.
    static Chest* getChest(engine::Collider* collider);
    // Opens the chest (see the rules above); reached through sufferAttackDamage.
    void openChest();
    // The delayed call "TimeUp": an unopened chest's life is over.
    void TimeUp();

    // --- IAttacked ----------------------------------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    IUnitAttribCPN* UnitAttribComponent() const override { return const_cast<Chest*>(this); }
    bool Targetable() const override { return !hitted; }
    bool IsGuestTarget() const override { return false; }
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    bool isPlayer() const override { return false; }
    std::vector<IAttacker*>& TargetByList() override { return m_TargetByList; }
    std::vector<IAttackedReferer*>& RefererList() override { return m_RefererList; }
    bool isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) override;
    bool canSufferDamage(IAttacker*, int32_t) override { return true; }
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
    bool IsDead() const override { return hitted; }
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
    // Leaves the drawn entry's floor prize at the chest.
    void dropPrize();

    std::vector<IAttacker*> m_TargetByList;        // attackers that target it
    std::vector<IAttackedReferer*> m_RefererList;  // holders told when it is lost
};
