#pragma once
// UnitAttribCPN — the stats of one campaign unit, beside its Unit.
//
// It keeps HP (in hundredths of a hit point), MP and dash points, derives
// the current attributes from the base attributes and the 49-slot modifier
// vector, keeps the unit's buffs, regenerates once per second of game time,
// pays skill costs and keeps cool-downs, turns a hit into damage through
// the damage formula, heals, kills and revives, and raises hpMpChangedEvent
// on every HP, MP or dash-point change it makes (except HealFullHp).
//
// Caching: the base attributes, the vector and the current attributes sit
// behind their up-to-date flags and are rebuilt on the first read after a
// change; marking the base or the vector stale marks the current
// attributes stale too. The buff list is scanned only when the earliest
// expiry (buffRecheckTime) is due.
//
// The component is abstract: CharAttribCPN (a player's robot) and
// NPCAttribCPN (an enemy) supply the base attributes, the definition and
// the learned skills.
//
// Products that can leave 32 bits (hpMax x 100, damagePerHpMax x max HP,
// penetrate x defence) are formed in 64 bits; results in range are the
// same as in 32.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "combat/buffs/Buff.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "combat/data/WeaponType.h"
#include "profile/records/UnitAttrib.h"

class CharInfo;
class ILearnSkill;
class IAttacker;
class InvItemData;
class SkillInfo;
class Unit;

class UnitAttribCPN : public engine::Component, public IUnitAttribCPN {
    BD_REFLECT_OBJECT(UnitAttribCPN)
public:
    static constexpr float LONG_FIXED_UPDATE_PERIOD = 1.0f;  // seconds between regenerations
    static constexpr int HP_REGEN_ADD_INACTIVE = 2;          // HP per second a benched member gains
    static constexpr float HP_REGEN_PERMAX_INACTIVE = 0.5f;  // percent of max HP per second, benched
    static constexpr int MP_REGEN_BASE = 3;                  // MP every unit regains per second
    static constexpr int DASHPT_MAX = 100;                   // dash points ceiling
    static constexpr int CUR_HP_SCALE = 100;                 // HP is kept in hundredths
    static constexpr int EXTRA_SKILL_COUNT = 1;              // cool-down entries beyond the skill list

    engine::Ref<Unit> unitComponent;        // the unit on the same object, found at creation
    UnitAttrib baseAttrib;                  // base attributes (recalcBaseAttrib)
    bool baseAttribUpToDate = false;        // base attributes valid
    std::vector<Buff> buffArray;            // active buffs in insertion order
    float buffRecheckTime = std::numeric_limits<float>::max();  // earliest buff expiry
    std::optional<std::vector<float>> nextUseSkillTime;  // per skill id: usable again from; made at first paid skill
    ModifierVector modifierVector{};        // summed modifiers
    bool modifierVectorUpToDate = false;    // vector valid
    UnitAttrib curAttrib;                   // base with the vector applied
    bool curAttribUpToDate = false;         // current attributes valid
    bool hpInitialized = false;             // HP and MP were set for the battle
    bool isDead = false;                    // dead
    int32_t curHpDec = 0;                   // HP in hundredths
    int32_t curMp = 0;                      // MP
    int32_t curDashPt = 0;                  // dash points, 0..DASHPT_MAX
    float longFixedUpdateTime = 0;          // due time of the next regeneration
    engine::Event<Unit*> hpMpChangedEvent;  // HP/MP/dash-point change notice

    // --- IUnitAttribCPN ---------------------------------------------------
    bool IsDead() const override { return isDead; }
    UnitBattleAttrib calcBattleAttrib(DamageType attackerDamageType) override;
    int32_t getModifier(UnitAttribModifierEnum modifierEnum) override;
    int32_t CurPainDef() override;
    DamageElementType damageElementType() const override;
    DamageResult sufferAttackDamage(IAttacker* sourceUnit, DamageType attackerDamageType,
                                    const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain, int32_t atkAdd,
                                    int32_t damageAdd, int32_t damagePerHpMax, int32_t damageGain) override;
    void gainExp(int32_t expAdd, bool byKillNPC) override;
    void absorbMpByKill() override {}
    void absorbMpByHit() override {}
    bool addBuff(BuffInfo* newBuffInfo, bool realOrTest) override;
    bool cleanBuff(int32_t minCleanLevel, int32_t maxCleanLevel, bool realOrTest) override;

    // --- the kinds' slots -------------------------------------------------
    // The unit's learned skills (definition and level).
    virtual std::vector<const ILearnSkill*> usableSkills() = 0;
    virtual void onStart();
    virtual void onUpdate();
    virtual CharInfo* getCharInfo() const { return nullptr; }
    virtual int getCharLevel() const { return 0; }
    virtual void recalcBaseAttrib() = 0;
    virtual int getSkilllevel(int charSkillId, SkillInfo* skillInfo);
    virtual bool canPaySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel);
    virtual void paySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel);
    virtual void postToModifierVector();
    virtual void longFixedUpdate();
    virtual void setDead(IAttacker* attacker);
    virtual void absorbMpBySufferDamage() {}
    virtual void onHpMpChange();

    // --- accessors --------------------------------------------------------
    int curHp() const { return curHpDec / CUR_HP_SCALE; }
    int CurHp() const { return curHp(); }
    int CurHpDec() const { return curHpDec; }
    void SetCurHpDec(int value);
    int CurMp() const { return curMp; }
    void SetCurMp(int value);
    int CurDashPt() const { return curDashPt; }
    void SetCurDashPt(int value);
    void SetIsDead(bool value) { isDead = value; }
    bool IsInvisible() const { return false; }
    const UnitAttrib& BaseAttrib();
    const UnitAttrib& CurAttrib();
    int CurMoveSpeed() { return CurAttrib().moveSpeed; }
    void setBaseAttribOutdate();
    void setModifierVectorOutdate();
    void setCurAttribOutdate() { curAttribUpToDate = false; }
    WeaponType getCurWeaponType() const;
    // HP ceiling in hundredths, in 64 bits (hpMax x 100 can leave 32).
    int64_t hpMaxDec() { return int64_t(CurAttrib().hpMax) * CUR_HP_SCALE; }

    // --- battle -----------------------------------------------------------
    // The damage formula; shared by everything that can be damaged.
    static DamageResult calcAttackDamage(IAttacker* attacker, DamageType attackerDamageType,
                                         const UnitBattleAttrib* attackerBattleAttrib, int32_t atkGain,
                                         int32_t atkAdd, int32_t damageAdd, int32_t damagePerHpMax,
                                         int32_t damageGain, IUnitAttribCPN* defender,
                                         const UnitBattleAttrib& defenderBattleAttrib, int32_t defenderMaxHp);
    void sufferDamage(IAttacker* attacker, int32_t damage);
    DamageResult sufferHeal(IAttacker* attacker, int32_t hpAdd, int32_t hpPerMax, bool raiseDead, bool realOrTest);
    bool revive(bool realOrTest);
    void HealFullHp();
    void initializeHpMp(int newCurHp, int newCurMp);
    float getRemainUseSkillTime(int charSkillId, SkillInfo* skillInfo) const;

    // --- buffs ------------------------------------------------------------
    void removeBuff(int index);
    void updateBuff();
    void clearBuff(bool keepAtDeadEnable);
    bool applyItemEffect(InvItemData* invItemData, bool skipCurMp, bool realOrTest);

    void OnCreated() override;

protected:
    void recalcCurAttrib();
    // Rebuilds the vector when stale (all slots 0, then postToModifierVector).
    void refreshModifierVector();
    // The attachment copy of a new buff, placed on the unit's model.
    engine::Transform* attachBuffVisual(const BuffInfo& info);
    // Drops expired buffs and returns the earliest expiry of the others.
    float dropExpiredBuffs(float now);
};
