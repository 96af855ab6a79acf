#pragma once
// IUnitAttribCPN — what the damage road asks of anything that has stats:
// units, destructible scenery, cannons and chests. The slots follow the
// order the damage road was designed with.

#include <cstdint>

#include "combat/data/DamageResult.h"
#include "combat/data/DamageType.h"
#include "combat/data/UnitAttribModifierEnum.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/reflect/Reflection.h"

class BuffInfo;
class IAttacker;

class IUnitAttribCPN {
    BD_REFLECT_INTERFACE(IUnitAttribCPN)
    virtual ~IUnitAttribCPN() = default;

    virtual bool IsDead() const = 0;
    // The attack and defence values for one kind of attack.
    virtual UnitBattleAttrib calcBattleAttrib(DamageType skillDamageType) = 0;
    virtual int32_t getModifier(UnitAttribModifierEnum modifierEnum) = 0;
    virtual int32_t CurPainDef() = 0;
    virtual DamageElementType damageElementType() const = 0;
    // One hit: the formula's result, applied. attackerBattleAttrib may be
    // null (no element factor then).
    virtual DamageResult sufferAttackDamage(IAttacker* sourceUnit, DamageType damageType,
                                            const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain,
                                            int32_t atkAdd, int32_t damageAdd, int32_t damagePerHpMax,
                                            int32_t damageGain) = 0;
    virtual void gainExp(int32_t expAdd, bool byKillNPC) = 0;
    virtual void absorbMpByKill() = 0;
    virtual void absorbMpByHit() = 0;
    // Adds a buff, or with realOrTest false only answers whether it would.
    virtual bool addBuff(BuffInfo* newBuffInfo, bool realOrTest) = 0;
    // Removes the buffs of a clean level in [min, max], or only answers.
    virtual bool cleanBuff(int32_t minCleanLevel, int32_t maxCleanLevel, bool realOrTest) = 0;
};
