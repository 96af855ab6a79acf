/*
 * Holds a unit's HP, MP and dash points, computes its attributes on demand, and carries out hits,
 * healing, regeneration and skill cool-downs. Base attributes and the modifier vector each have a
 * flag, and the current attributes built from them have a third; readers rebuild what is stale. A
 * hit runs from sufferAttackDamage through calcBattleAttrib and calcAttackDamage to sufferDamage,
 * which calls setDead when too little HP is left. HP is stored in hundredths so that regeneration
 * can add fractions. OnCreated sets provisional pools, and onStart fills them unless
 * initializeHpMp has already done so.
 */
#include "combat/stats/UnitAttribCPN.h"
#include "combat/stage/UnitTrapVictim.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/data/IAttacked.h"
#include "combat/data/ILearnSkill.h"
#include "combat/data/SkillInfo.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(UnitAttribCPN)

void UnitAttribCPN::Reflect(engine::TypeBuilder<UnitAttribCPN>& type) {
    type.Base<engine::Component>().Implements<IUnitAttribCPN>();
}

namespace {

// Callers calculate in 64 bits and narrow here, so a large product stops at the limit: 3000000000
// with INT32_MAX as upper bound becomes 2147483647. lo must not exceed hi.
int32_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

int Slot(UnitAttribModifierEnum e) { return static_cast<int>(e); }

}  // namespace

// --- life cycle -------------------------------------------------------------

void UnitAttribCPN::OnCreated() {
    baseAttrib = UnitAttrib{};
    curAttrib = UnitAttrib{};
    modifierVector.fill(0);
    buffArray.clear();
    isDead = false;
    // Found before the setters below run, because each of them sends a notice that carries this
    // unit.
    unitComponent = gameObject()->GetComponent<Unit>();
    // One whole HP is enough to count as alive until onStart puts in the real maximum.
    SetCurHpDec(CUR_HP_SCALE);
    SetCurMp(300);
    SetCurDashPt(0);
}

void UnitAttribCPN::onStart() {
    if (!curAttribUpToDate) recalcCurAttrib();
    // The pools are filled from curAttrib, which is why it is computed first. Values given earlier
    // through initializeHpMp are kept.
    if (!hpInitialized) {
        SetCurHpDec(Clamp64(hpMaxDec(), 0, INT32_MAX));
        SetCurMp(curAttrib.mpMax);
        SetCurDashPt(0);
        hpInitialized = true;
    }
    // Spread the once-a-second updates so units do not all regenerate in one step.
    longFixedUpdateTime = engine::Time::time() + engine::Random::Range(0.1f, 0.9f);
    if (Unit* unit = unitComponent.Get())
        if (CharInfo* info = getCharInfo()) unit->prepareModel(info);
}

void UnitAttribCPN::onUpdate() {
    const float now = engine::Time::time();
    if (now >= buffRecheckTime) updateBuff();
    if (now >= longFixedUpdateTime) {
        // The due time advances by the period, so paused steps catch up one run per step.
        longFixedUpdateTime += LONG_FIXED_UPDATE_PERIOD;
        longFixedUpdate();
    }
}

// --- accessors -------------------------------------------------------------

void UnitAttribCPN::SetCurHpDec(int value) {
    // Stores the value unclamped and sends the notice even if nothing changed; keeping HP within
    // its range is the caller's job. The MP and dash point setters work the same way.
    curHpDec = value;
    onHpMpChange();
}

void UnitAttribCPN::SetCurMp(int value) {
    curMp = value;
    onHpMpChange();
}

void UnitAttribCPN::SetCurDashPt(int value) {
    curDashPt = value;
    onHpMpChange();
}

void UnitAttribCPN::onHpMpChange() { hpMpChangedEvent.Invoke(unitComponent.Get()); }

const UnitAttrib& UnitAttribCPN::BaseAttrib() {
    if (!baseAttribUpToDate) {
        recalcBaseAttrib();
        baseAttribUpToDate = true;
    }
    return baseAttrib;
}

const UnitAttrib& UnitAttribCPN::CurAttrib() {
    if (!curAttribUpToDate) recalcCurAttrib();
    return curAttrib;
}

// The modifier vector does not depend on the base attributes and stays valid. The current
// attributes are built from both and go stale with either.
void UnitAttribCPN::setBaseAttribOutdate() {
    baseAttribUpToDate = false;
    curAttribUpToDate = false;
}

void UnitAttribCPN::setModifierVectorOutdate() {
    modifierVectorUpToDate = false;
    curAttribUpToDate = false;
}

// Without a unit or a weapon the result is NONE. recalcCurAttrib derives the damage type for the
// attributes from this value.
WeaponType UnitAttribCPN::getCurWeaponType() const {
    Unit* unit = unitComponent.Get();
    if (!unit) return WeaponType::NONE;
    AbstractWeaponOnHand* weapon = unit->meleeWeapon.Get();
    return weapon ? weapon->weaponType : WeaponType::NONE;
}

int32_t UnitAttribCPN::CurPainDef() {
    CharInfo* info = getCharInfo();
    return (info ? info->painDef : 0) + getModifier(UnitAttribModifierEnum::PAIN_DEF_ADD);
}

DamageElementType UnitAttribCPN::damageElementType() const {
    CharInfo* info = getCharInfo();
    return info ? info->defaultDamageElementType : DamageElementType::NONE;
}

// Rebuilds a stale vector before reading, so callers need no refresh of their own. A type outside
// the vector reads as 0.
int32_t UnitAttribCPN::getModifier(UnitAttribModifierEnum modifierEnum) {
    refreshModifierVector();
    const int i = Slot(modifierEnum);
    return i >= 0 && i < kModifierCount ? modifierVector[size_t(i)] : 0;
}

// --- attributes ------------------------------------------------------------

void UnitAttribCPN::refreshModifierVector() {
    if (modifierVectorUpToDate) return;
    // Every source adds to the vector, so without this reset the old sums would stay in and grow
    // with each rebuild.
    modifierVector.fill(0);
    postToModifierVector();
    modifierVectorUpToDate = true;
}

void UnitAttribCPN::postToModifierVector() {
    // Buffs of the same type add up: two with +10 give +20. A buff without a definition adds
    // nothing.
    for (const Buff& buff : buffArray)
        if (BuffInfo* info = buff.buffInfo.Get()) {
            const int i = Slot(info->modifierType);
            if (i >= 0 && i < kModifierCount) modifierVector[size_t(i)] += info->modifierValue;
        }
    // Attribute traps the unit stands in add their modifiers.
    if (auto* victim = gameObject()->GetComponent<UnitTrapVictim>()) victim->postToModifierVector(modifierVector);
    modifierVectorUpToDate = true;
}

void UnitAttribCPN::recalcCurAttrib() {
    if (!baseAttribUpToDate) {
        recalcBaseAttrib();
        baseAttribUpToDate = true;
    }
    refreshModifierVector();
    // Always starts from the base attributes, never from the previous result, so repeated
    // recomputing does not pile modifiers up.
    curAttrib.applyModifier(baseAttrib, modifierVector, CharInfo::getWeaponDamageType(getCurWeaponType()),
                            DamageType::NONE);
    // Set before the pools are cut, because the setters below send notices and a handler that
    // reads CurAttrib would otherwise start this computation again.
    curAttribUpToDate = true;
    // Provisional pools are left alone. Later, a lower maximum cuts the pools but a higher one
    // does not refill them: 500 HP under a new maximum of 400 becomes 400, and stays 400 when the
    // maximum returns to 500.
    if (hpInitialized) {
        const int64_t maxDec = int64_t(curAttrib.hpMax) * CUR_HP_SCALE;
        if (curHpDec > maxDec) SetCurHpDec(Clamp64(maxDec, 0, INT32_MAX));
        if (curMp > curAttrib.mpMax) SetCurMp(curAttrib.mpMax);
    }
}

UnitBattleAttrib UnitAttribCPN::calcBattleAttrib(DamageType attackerDamageType) {
    // Needed although curAttrib is not read here: it brings baseAttrib up to date. The battle
    // values apply the modifiers to the base attributes, so using curAttrib would apply them
    // twice.
    if (!curAttribUpToDate) recalcCurAttrib();
    refreshModifierVector();
    UnitBattleAttrib result;
    result.applyModifier(baseAttrib.phyAtk, baseAttrib.phyDef, baseAttrib.critical, baseAttrib.penetrate,
                         modifierVector, attackerDamageType, attackerDamageType, damageElementType());
    return result;
}

// --- the damage road --------------------------------------------------------

DamageResult UnitAttribCPN::calcAttackDamage(IAttacker* attacker, DamageType attackerDamageType,
                                             const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain,
                                             int32_t atkAdd, int32_t damageAdd, int32_t damagePerHpMax,
                                             int32_t damageGain, IUnitAttribCPN* defender,
                                             const UnitBattleAttrib& defenderBattleAttrib, int32_t defenderMaxHp) {
    using M = UnitAttribModifierEnum;
    // Only the two physical types fill these in. For any other type they stay zero, and the damage
    // comes from atkAdd, damageAdd and damagePerHpMax.
    int32_t low = 0, high = 0, defence = 0, G = 0, R = 0, critical = 0, penetrate = 0;
    if (attackerDamageType == DamageType::PHY_MELEE || attackerDamageType == DamageType::PHY_RANGE) {
        const bool melee = attackerDamageType == DamageType::PHY_MELEE;
        // Without battle attributes the attack counts as 0, but the defence below still applies.
        if (attackerBattleAttrib) {
            low = attackerBattleAttrib->phyAtkLow;
            high = attackerBattleAttrib->phyAtkHigh;
            critical = attackerBattleAttrib->critical;
            penetrate = attackerBattleAttrib->penetrate;
        }
        defence = defenderBattleAttrib.phyDef;
        // The gains are read from the attacker's modifiers when the hit lands, whereas the attack
        // range comes from the battle attributes passed in.
        if (attacker)
            if (IUnitAttribCPN* stats = attacker->UnitAttribComponent())
                G = stats->getModifier(M::PHY_DAMAGE_GAIN) +
                    stats->getModifier(melee ? M::MELEE_DAMAGE_GAIN : M::RANGE_DAMAGE_GAIN);
        if (defender)
            R = defender->getModifier(M::PHY_DAMAGE_RESIST) +
                defender->getModifier(melee ? M::MELEE_DAMAGE_RESIST : M::RANGE_DAMAGE_RESIST);
    }

    // If high is below low, the range shrinks to the single value low.
    const float A = engine::Random::Range(float(low), float(std::max(high, low)));
    // The critical rating is read and a chance drawn, but neither changes the
    // hit: content is balanced without critical hits.
    (void)std::clamp(critical, 1, 80);
    (void)engine::Random::Range(0, 100);

    // With an attack roll of 200, atkGain 50 and atkAdd 20 this is 200 * 1.5 + 20 = 320. Negative
    // results stop at zero.
    const float A1 = std::max(A * float(atkGain + 100) * 0.01f + float(atkAdd), 0.0f);
    // A share of the victim's maximum HP: 5 percent of 2000 is 100. The product is formed in 64
    // bits so that it cannot overflow.
    const float P = float(int64_t(damagePerHpMax) * defenderMaxHp) * 0.01f;
    // Penetration gives back a percentage of the defence, and a quarter of the remainder counts.
    // With A1 320, defence 100, penetrate 30, damageAdd 10 and no P: (30 + 220) * 0.25 + 10 =
    // 72.5.
    const float B = std::max(
        0.0f, P + (float(int64_t(penetrate) * defence) * 0.01f + (A1 - float(defence))) * 0.25f + float(damageAdd));

    float E = 1.0f;
    int32_t flag = 0;
    if (attackerBattleAttrib && attackerBattleAttrib->damageElementType != DamageElementType::NONE &&
        defenderBattleAttrib.damageElementType != DamageElementType::NONE) {
        const int diff = int(attackerBattleAttrib->damageElementType) - int(defenderBattleAttrib.damageElementType);
        // The elements form a ring in which each one beats the value just below it; the
        // differences of 4 close the ring, so attacker value 1 beats defender value 5. The
        // CRITICAL and BLOCKED flags report this match-up here, not a critical roll.
        if (diff == 1 || diff == -4) {
            E = 1.3f;
            flag = DamageResult::CRITICAL;
        } else if (diff == -1 || diff == 4) {
            E = 0.7f;
            flag = DamageResult::BLOCKED;
        }
    }

    // Each percentage stops at zero, so a resist above 100 cancels its part and cannot turn damage
    // into healing. The factor 0.000001 below undoes the three percent scales. With G 20,
    // damageGain 0 and R 10, B is multiplied by 1.2 * 1 * 0.9 = 1.08.
    const int64_t g = std::max<int64_t>(int64_t(G) + 100, 0);
    const int64_t d = std::max<int64_t>(int64_t(damageGain) + 100, 0);
    const int64_t r = std::max<int64_t>(100 - int64_t(R), 0);
    // The flat parts P and damageAdd count twice: inside B (with gains,
    // element and resist) and beside it (with resist only). Content is
    // balanced on this.
    const float T = (P + float(damageAdd)) * (float(r) * 0.01f) +
                    B * (((E * float(g * d)) * float(r)) * 0.000001f);
    // Continuing the numbers above with no element effect: 10 * 0.9 + 72.5 * 1.08 = 87.3, which
    // rounds to 87. A fully resisted hit still does 1.
    const int32_t amount = engine::Mathf::RoundToInt(std::clamp(T, 1.0f, 999999.0f));
    return DamageResult(amount | flag);
}

DamageResult UnitAttribCPN::sufferAttackDamage(IAttacker* sourceUnit, DamageType attackerDamageType,
                                               const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain,
                                               int32_t atkAdd, int32_t damageAdd, int32_t damagePerHpMax,
                                               int32_t damageGain) {
    // A hit without a damage type, or on a dead unit, returns an empty result and gives no dash
    // points.
    if (attackerDamageType == DamageType::NONE || isDead) return DamageResult();
    if (!curAttribUpToDate) recalcCurAttrib();
    const UnitBattleAttrib defenderAttrib = calcBattleAttrib(attackerDamageType);
    const DamageResult result =
        calcAttackDamage(sourceUnit, attackerDamageType, attackerBattleAttrib, atkGain, atkAdd, damageAdd,
                         damagePerHpMax, damageGain, this, defenderAttrib, curAttrib.hpMax);
    // The result packs flags and amount into one integer, so only the amount is passed on. Whether
    // the hit killed is known only after this call, which is why KILL is added at the end.
    sufferDamage(sourceUnit, result.amount());
    absorbMpBySufferDamage();
    return isDead ? result.with(DamageResult::KILL) : result;
}

void UnitAttribCPN::sufferDamage(IAttacker* attacker, int32_t damage) {
    if (isDead) return;
    // A hit larger than the remaining HP leaves a negative value for a moment, and the notice goes
    // out with it; setDead then sets zero and sends another. From 1050 hundredths, 10 damage
    // leaves 50, which is half an HP and therefore death.
    SetCurHpDec(Clamp64(int64_t(curHpDec) - int64_t(damage) * CUR_HP_SCALE, INT32_MIN, INT32_MAX));
    // Less than one whole HP left is death.
    if (curHpDec <= CUR_HP_SCALE - 1) setDead(attacker);
}

void UnitAttribCPN::setDead(IAttacker* attacker) {
    if (isDead) return;
    // Written directly, not through SetCurHpDec, so that listeners are told only once isDead is
    // set as well. Because isDead is already true, a handler that causes another death call
    // returns at once.
    curHpDec = 0;
    isDead = true;
    onHpMpChange();
    // IAttacker need not be an engine object, so a cast finds out; the message carries null when
    // there is no attacker or the cast fails.
    engine::Object* killer = attacker ? dynamic_cast<engine::Object*>(attacker) : nullptr;
    SendMessage("onDie", engine::MethodArg(killer));
    clearBuff(true);
    if (attacker)
        if (IUnitAttribCPN* stats = attacker->UnitAttribComponent()) stats->absorbMpByKill();
}

DamageResult UnitAttribCPN::sufferHeal(IAttacker* attacker, int32_t hpAdd, int32_t hpPerMax, bool raiseDead,
                                       bool realOrTest) {
    // A normal heal does nothing to the dead and a raise does nothing to the living.
    if (raiseDead != isDead) return DamageResult();
    if (!curAttribUpToDate) recalcCurAttrib();
    int32_t flag = 0;
    int64_t hpDec = curHpDec;
    if (!isDead) {
        // The division drops the fraction, so a unit at 99.5 of 100 HP counts as hurt and can
        // still be healed.
        if (curHpDec / CUR_HP_SCALE >= curAttrib.hpMax) return DamageResult(DamageResult::MISS);
    } else {
        flag = DamageResult::KILL;
        // A raised unit starts from one HP and the heal is added on top. In a test run only the
        // result is computed; isDead and HP stay as they are.
        hpDec = CUR_HP_SCALE;
        if (realOrTest) {
            curHpDec = CUR_HP_SCALE;
            isDead = false;
            onHpMpChange();
        }
    }
    int64_t healerGain = 0;
    if (attacker)
        if (IUnitAttribCPN* stats = attacker->UnitAttribComponent())
            healerGain = stats->getModifier(UnitAttribModifierEnum::HEAL_GAIN);
    // The gains of healer and receiver add up and do not multiply: 20 and 10 give 130 percent.
    const int64_t gain =
        std::max<int64_t>(100 + healerGain + getModifier(UnitAttribModifierEnum::SUFFER_HEAL_GAIN), 0);
    // In hundredths: hpAdd scaled by the gain percent, the share of the
    // maximum unscaled; at least 1 HP, at most 999999.
    const float H =
        std::clamp(float(int64_t(hpAdd) * gain + int64_t(hpPerMax) * curAttrib.hpMax) * 100.0f / 100.0f, 100.0f,
                   9.99999e7f);
    // For example, hpAdd 50 at 130 percent gives 6500 hundredths, and hpPerMax 10 of 2000 HP gives
    // 20000, together 265 HP.
    const int64_t heal = static_cast<int64_t>(H);
    if (realOrTest) {
        SetCurHpDec(Clamp64(std::min<int64_t>(hpDec + heal, int64_t(curAttrib.hpMax) * CUR_HP_SCALE), 0,
                            INT32_MAX));
    }
    // Reports the computed heal, not the HP really gained, so it can exceed what was missing.
    return DamageResult(flag | static_cast<int32_t>(heal / CUR_HP_SCALE));
}

bool UnitAttribCPN::revive(bool realOrTest) {
    // The amounts are zero, but the heal has a minimum of 1 HP on top of the one HP a raised unit
    // starts with, so the unit returns with 2 HP if its maximum allows.
    const DamageResult result = sufferHeal(nullptr, 0, 0, true, realOrTest);
    if (result.has(DamageResult::KILL) && realOrTest)
        if (Unit* unit = unitComponent.Get()) unit->onRevive();
    return !(result.isNoEffect() || result == DamageResult(DamageResult::MISS));
}

void UnitAttribCPN::HealFullHp() {
    // No notice and no recomputation: safe inside an HP/MP notice handler.
    curHpDec = Clamp64(int64_t(curAttrib.hpMax) * CUR_HP_SCALE, 0, INT32_MAX);
}

// Call this before onStart to carry over HP and MP from elsewhere; the flag stops onStart from
// refilling them. The values are not limited to the maximum here, but the next recalcCurAttrib
// cuts them.
void UnitAttribCPN::initializeHpMp(int newCurHp, int newCurMp) {
    SetCurHpDec(Clamp64(int64_t(newCurHp) * CUR_HP_SCALE, INT32_MIN, INT32_MAX));
    SetCurMp(newCurMp);
    SetCurDashPt(0);
    hpInitialized = true;
}

void UnitAttribCPN::gainExp(int32_t expAdd, bool byKillNPC) {
    (void)expAdd;
    (void)byKillNPC;
}

void UnitAttribCPN::longFixedUpdate() {
    if (!curAttribUpToDate) recalcCurAttrib();
    if (isDead) return;
    using M = UnitAttribModifierEnum;
    float per = float(getModifier(M::HP_REGEN_PERMAX));
    float add = float(getModifier(M::HP_REGEN_ADD));
    if (!gameObject()->activeInHierarchy()) {
        // A benched party member recovers on the bench.
        per += HP_REGEN_PERMAX_INACTIVE;
        add += float(HP_REGEN_ADD_INACTIVE);
    }
    const int64_t maxDec = int64_t(curAttrib.hpMax) * CUR_HP_SCALE;
    // With 2 percent of 500 HP plus 3 this is 13 HP, or 1300 hundredths. Negative modifiers turn
    // it into a drain, which the clamp below stops at zero.
    const int64_t regen = static_cast<int64_t>((per * float(curAttrib.hpMax) / 100.0f + add) * 100.0f);
    SetCurHpDec(Clamp64(std::clamp<int64_t>(int64_t(curHpDec) + regen, 0, maxDec), 0, INT32_MAX));
    // The percent share is a whole-number division, so 5 percent of 250 MP gives 12, not 12.5.
    const int64_t mp = int64_t(curMp) + getModifier(M::MP_REGEN_ADD) +
                       int64_t(getModifier(M::MP_REGEN_PERMAX)) * curAttrib.mpMax / 100 + MP_REGEN_BASE;
    SetCurMp(Clamp64(mp, 0, std::max(curAttrib.mpMax, 0)));
    // A drain kills only when the stored HP reaches zero, unlike sufferDamage, which already kills
    // below one whole HP. The null attacker means nobody is credited. isDead is tested again
    // because a notice handler may have changed it.
    if (!isDead && curHpDec < 1) setDead(nullptr);
}

// --- skills ----------------------------------------------------------------

int UnitAttribCPN::getSkilllevel(int charSkillId, SkillInfo* skillInfo) {
    (void)skillInfo;
    const std::vector<const ILearnSkill*> skills = usableSkills();
    // An id outside the list, or an empty entry, gives level 0; CharAttribCPN::canPaySkillCost
    // then refuses every level of that skill.
    if (charSkillId < 0 || charSkillId >= int(skills.size()) || !skills[size_t(charSkillId)]) return 0;
    return skills[size_t(charSkillId)]->skilllevel();
}

bool UnitAttribCPN::canPaySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) {
    if (skilllevel < 1 || !skillInfo || skilllevel > skillInfo->MaxSkilllevel()) return false;
    const SkillLevelInfo& level = skillInfo->levelInfoArray[size_t(skilllevel - 1)];
    // With reqLifePerMax -70 and 1000 maximum HP the limit is 1000 * 30 = 30000 hundredths, so the
    // skill works at 300 HP or less. Zero or a positive value sets no condition.
    if (level.reqLifePerMax < 0) {
        // Usable only at or below (100 + reqLifePerMax) percent of maximum HP.
        if (int64_t(curHpDec) > int64_t(CurAttrib().hpMax) * (100 + int64_t(level.reqLifePerMax))) return false;
    }
    // No table means no cool-down has been started yet. An id beyond the table has no entry to
    // wait for, so it passes as well.
    if (charSkillId < 0 || !nextUseSkillTime) return true;
    if (charSkillId >= int(nextUseSkillTime->size())) return true;
    return engine::Time::time() >= (*nextUseSkillTime)[size_t(charSkillId)];
}

void UnitAttribCPN::paySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) {
    if (charSkillId < 0) return;
    const float now = engine::Time::time();
    // The table is made at the first payment and sized from the definition at that moment. Filling
    // it with the current time leaves every other skill ready.
    if (!nextUseSkillTime) {
        CharInfo* info = getCharInfo();
        const size_t count = (info ? info->skillAttacks.size() : 0) + EXTRA_SKILL_COUNT;
        nextUseSkillTime = std::vector<float>(count, now);
    }
    const std::string name = skillInfo ? skillInfo->GetName() : std::string("(none)");
    if (charSkillId >= int(nextUseSkillTime->size())) {
        engine::Log::Error("paySkillCost: skill id " + std::to_string(charSkillId) + " of skill \"" + name +
                           "\" is outside the cool-down table of " + std::to_string(nextUseSkillTime->size()) +
                           " entries on " + DescribeForLog() + "; no cool-down started");
        return;
    }
    if (!skillInfo || skilllevel < 1 || skilllevel > skillInfo->MaxSkilllevel()) {
        engine::Log::Error("paySkillCost: level " + std::to_string(skilllevel) + " of skill \"" + name +
                           "\" is outside its levels on " + DescribeForLog() + "; no cool-down started");
        return;
    }
    (*nextUseSkillTime)[size_t(charSkillId)] = now + skillInfo->levelInfoArray[size_t(skilllevel - 1)].skillCoolDown;
}

float UnitAttribCPN::getRemainUseSkillTime(int charSkillId, SkillInfo* skillInfo) const {
    (void)skillInfo;
    // An id without an entry counts as having no wait.
    if (charSkillId < 0 || !nextUseSkillTime || charSkillId >= int(nextUseSkillTime->size())) return 0;
    // Not stopped at zero: a skill that became ready 2 seconds ago returns -2, so callers should
    // treat any value of 0 or less as ready.
    return (*nextUseSkillTime)[size_t(charSkillId)] - engine::Time::time();
}
