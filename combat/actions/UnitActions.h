#pragma once
// The actions a unit plays, one at a time. The state machine (Unit's
// setPendingAction / updateAction) swaps them in and updates them; each
// kind's default animation and flags come from ActionEnumInfo.
//
// Action objects are pooled per kind: re-initialisation replaces every
// field a request sets, and `release` drops the references to authored
// data, so a pooled object holds no skill.

#include <string>

#include "combat/data/AttackHitInfo.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector3.h"

class Unit::Action {
public:
    Action(Unit* unit, ActionEnum kind) : srcUnit(unit), actionEnum(kind) {}
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    Unit* srcUnit;          // the owning unit
    ActionEnum actionEnum;  // its kind

    virtual bool IsRetriggering() const;
    virtual int NormalAttackSeq() const { return -1; }
    virtual void SetNormalAttackSeq(int) {}
    virtual void release() {}
    virtual std::string getAnimationName() const;
    virtual bool isAcceptingAction() const;
    virtual void setAcceptingActionFlag(bool) {}
    virtual void onStart() {}
    virtual bool isFinish() const;
    virtual void onEnd() {}
    virtual void onCancel() {}
    virtual void onUpdate() {}
    virtual int getSubStep() const { return 0; }
    virtual bool canPaySkillCost() const { return true; }
    virtual void paySkillCost() {}
    virtual bool canSufferDamage() const { return true; }
    // A skill action's skill, none for the others.
    virtual SkillInfo* skill() const { return nullptr; }

protected:
    bool baseIsFinish() const;
};

class Unit::ActionIdle : public Unit::Action {
public:
    explicit ActionIdle(Unit* unit) : Action(unit, ActionEnum::IDLE) {}
    std::string getAnimationName() const override;
    bool isFinish() const override { return false; }
};

class Unit::ActionDie : public Unit::Action {
public:
    explicit ActionDie(Unit* unit) : Action(unit, ActionEnum::DIE) {}
    float dyingFinishTime = 0;          // seconds spent on the ground
    bool hitGroundEffectPlayed = false; // the landing effects were spawned
    void reinit() {
        dyingFinishTime = 0;
        hitGroundEffectPlayed = false;
    }
    bool isFinish() const override { return false; }
    void onUpdate() override;
    int getSubStep() const override { return dyingFinishTime >= 3.0f ? 1 : 0; }
};

class Unit::ActionMove : public Unit::Action {
public:
    explicit ActionMove(Unit* unit, const engine::Vector3& v = engine::Vector3::zero)
        : Action(unit, ActionEnum::WALK), velocity(v) {}
    engine::Vector3 velocity;  // world units per second
    bool isFinish() const override { return false; }
    void onStart() override;
    void onUpdate() override;
    void onCancel() override;
    std::string getAnimationName() const override;
};

class Unit::ActionBeingHit : public Unit::Action {
public:
    explicit ActionBeingHit(Unit* unit, const AttackHitData& data = AttackHitData{})
        : Action(unit, ActionEnum::BEING_HIT), attackHitData(data) {}
    AttackHitData attackHitData;         // the reaction
    bool isEndingAnimation = false;      // getting up
    bool hitGroundEffectPlayed = false;  // the landing dust was spawned
    void reinit(const AttackHitData& data) {
        attackHitData = data;
        isEndingAnimation = false;
        hitGroundEffectPlayed = false;
    }
    std::string getAnimationName() const override;
    bool isFinish() const override;
    void onUpdate() override;
    int getSubStep() const override { return isEndingAnimation ? 1 : 0; }
    bool canSufferDamage() const override;
};

class Unit::ActionSkill : public Unit::Action {
public:
    ActionSkill(Unit* unit, ActionEnum kind) : Action(unit, kind) {}
    engine::Ref<SkillInfo> skillInfo;           // the skill played
    float eulerAngleY = 0;                      // facing in degrees
    int skilllevel = 1;                         // from 1
    float lastEventTime = 0;                    // largest event time of the skill
    float nextSkillEventTime = 0;               // start of the next event window
    bool isAcceptingActionFlag = false;         // set by ACCEPT_ACTION_ON/OFF
    bool isEndingAnimation = false;             // in the end animation
    const SkillEvent* nextAttackEvent = nullptr;  // next hit or bullet event
    const SkillEvent* NextAttackEvent() const { return nextAttackEvent; }

    void reinit_skill(SkillInfo* skill, float facing, int level);
    void release() override;
    std::string getAnimationName() const override;
    bool isAcceptingAction() const override { return isAcceptingActionFlag; }
    void setAcceptingActionFlag(bool acceptFlag) override { isAcceptingActionFlag = acceptFlag; }
    void onStart() override;
    bool isFinish() const override;
    void onUpdate() override;
    void onEnd() override;
    void onCancel() override;
    int getSubStep() const override { return isEndingAnimation ? 1 : 0; }
    SkillInfo* skill() const override { return skillInfo.Get(); }
    virtual const SkillEvent* getNextAttackEvent(float minTime) const;
    virtual float getLastEventTime() const;
};

class Unit::ActionMeleeAttack : public Unit::ActionSkill {
public:
    explicit ActionMeleeAttack(Unit* unit) : ActionSkill(unit, ActionEnum::MELEE_ATTACK) {}
    int normalAttackSeq = 0;  // combo step
    int NormalAttackSeq() const override { return normalAttackSeq; }
    void SetNormalAttackSeq(int v) override { normalAttackSeq = v; }
};

class Unit::ActionSkillAttack : public Unit::ActionSkill {
public:
    explicit ActionSkillAttack(Unit* unit) : ActionSkill(unit, ActionEnum::SKILL_ATTACK) {}
    int charSkillId = -1;  // the character's skill id for costs and cool-downs
    bool canPaySkillCost() const override;
    void paySkillCost() override;
};

class Unit::ActionDashStep : public Unit::ActionSkill {
public:
    explicit ActionDashStep(Unit* unit) : ActionSkill(unit, ActionEnum::DASH_STEP) {}
    bool canPaySkillCost() const override;
    void paySkillCost() override;
};

class Unit::ActionSkillAttackAI : public Unit::ActionSkill {
public:
    explicit ActionSkillAttackAI(Unit* unit) : ActionSkill(unit, ActionEnum::SKILL_ATTACK_AI) {}
    engine::Ref<SkillInfo> attackSkillInfo;  // the attack released after the wind-up
    int charSkillId = -1;                    // its character skill id
    int attackSkilllevel = 1;                // its level
    void release() override;
    void onStart() override;
    void onCancel() override;
};

class Unit::ActionTransform : public Unit::ActionSkill {
public:
    explicit ActionTransform(Unit* unit) : ActionSkill(unit, ActionEnum::TRANSFORM) {}
    int superTransform = 0;  // above 0: a super transform
    bool canPaySkillCost() const override;
    void paySkillCost() override;
    void onEnd() override;
};
