#pragma once
// Cannon — a stationary attacker of a stage. It idles, turning its base
// along an authored yaw curve, then plays the events of its fire skill on
// the skill's own clock (always level 1) and idles again.
//
// It is a damage source (its bullets name it) but no target: it answers the
// attacker and stats interfaces with fixed values (attack 1 to 2, no
// modifiers, it never dies, it gains nothing and gives no kill credit).
// Authored indexes are checked: an effect slot outside 0-2 or a bullet event
// outside the skill's list skips that event with an error naming the skill,
// so a unit skill reused on a cannon cannot overflow. A cannon without its
// fire skill or turning base logs an error and stays inactive.

#include <array>
#include <cstdint>

#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/SkillInfo.h"
#include "combat/unit/ActionParticleSlots.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Animation;
}

struct SkillEvent;

class Cannon : public engine::Component, public IAttacker, public IUnitAttribCPN {
    BD_REFLECT_OBJECT(Cannon)
public:
    enum class ActionState : int32_t { NONE = 0, IDLE = 1, FIRE = 2 };

    static constexpr int ACTION_PARTICLE_SLOT_COUNT = 3;   // effect and attached-bullet slots
    static constexpr float NO_NEXT_EVENT = 3.4028235e38f;  // "no later event" of the dispatcher

    engine::Ref<SkillInfo> fireSkillInfo;                 // events of a fire state
    engine::Ref<engine::Transform> turnBase;              // turning part; spawn frame of shots
    engine::Ref<engine::Animation> fireAnimationComponent;  // plays the skill's animation, or none
    int32_t sideId = 2;                                   // its side
    float initialIdleStateTime = 0;                       // s of the first idle
    float idleStateDuration = 60;                         // s of every later idle
    engine::AnimationCurve eulerYCurve;                   // base yaw (degrees) over curve time
    float curveSpeedMin = 1;                              // slowest curve-time rate
    float curveSpeedMax = 1;                              // fastest curve-time rate
    ActionState state = ActionState::NONE;                // current state
    float stateStartTime = 0;                             // game time the state began
    float prevCurveX = 0;                                 // current curve time
    float curCurveSpeed = 0;                              // current rate
    float nextSkillEventTime = -1;                        // s after the fire start of the next event
    bool firstIdle = true;                                // the first idle runs
    std::array<action_particles::Slot, ACTION_PARTICLE_SLOT_COUNT> curActionParticles;  // by slot

    void startIdleState();
    void startFireState();
    // Plays the events in [startTime, endTime]; the time of the next later
    // event, or NO_NEXT_EVENT.
    float executeSkillEvent(SkillInfo* skillInfo, int skilllevel, float startTime, float endTime);
    void clearActionParticle(int fxSlot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff);

    // --- IAttackedReferer / IAttacker ----------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked*) override {}
    IUnitAttribCPN* UnitAttribComponent() const override { return const_cast<Cannon*>(this); }
    int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
    bool isPlayer() const override;
    bool IsGuestTarget() const override { return false; }
    int32_t SideId() const override { return sideId; }
    void setTarget(IAttacked*) override {}
    IAttacked* getTarget() const override { return nullptr; }
    void onMakeDamage(IAttacked*, int32_t) override {}
    void onKill(IAttacked*) override {}

    // --- IUnitAttribCPN -------------------------------------------------------
    bool IsDead() const override { return false; }
    UnitBattleAttrib calcBattleAttrib(DamageType attackerDamageType) override;
    int32_t getModifier(UnitAttribModifierEnum) override { return 0; }
    int32_t CurPainDef() override { return 0; }
    DamageElementType damageElementType() const override { return DamageElementType::NONE; }
    DamageResult sufferAttackDamage(IAttacker*, DamageType, const UnitBattleAttrib*, int32_t, int32_t, int32_t,
                                    int32_t, int32_t) override {
        return DamageResult();
    }
    void gainExp(int32_t, bool) override {}
    void absorbMpByKill() override {}
    void absorbMpByHit() override {}
    bool addBuff(BuffInfo*, bool) override { return false; }
    bool cleanBuff(int32_t, int32_t, bool) override { return false; }

    void OnStarted() override;
    void OnPhysicsStep() override;

private:
    void playEvent(SkillInfo* skill, int level, const SkillEvent& e, int index);
    void warnDamageLine(const SkillEvent& e, engine::Transform* frame);
    int bulletLayer() const;
    bool slotOk(const SkillInfo* skill, const SkillEvent& e, int index, int slot) const;
    bool bulletEventOk(const SkillInfo* skill, const SkillEvent& e, int index, int bulletEvent) const;
    bool m_Inert = false;  // missing fire skill or turning base: does nothing
};
