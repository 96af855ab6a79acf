/*
 * Carries out what a unit does while each kind of action plays: idling, dying, walking, reacting
 * to hits and running skills. The actions keep no clock of their own; they read the played time,
 * step length and animation length from srcUnit. Hit and skill actions have two phases, and on
 * entering the second they write the end animation's name and length back to the unit, so one time
 * test serves both. Skill actions also feed the unit's event dispatcher in successive time windows
 * and settle their costs through UnitAttribCPN.
 */
#include "combat/actions/UnitActions.h"

#include <cmath>

#include "combat/anim/ActionEnumInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/data/WeaponOnHand.h"
#include "engine/anim/Animation.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/content/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "fx/unit/UnitFootDust.h"
#include "profile/defs/CharInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "engine/core/time/Time.h"

// --- base --------------------------------------------------------------------

bool Unit::Action::IsRetriggering() const { return ActionEnumInfo::of(actionEnum).isRetriggering; }
std::string Unit::Action::getAnimationName() const { return ActionEnumInfo::of(actionEnum).animationName; }
bool Unit::Action::isAcceptingAction() const { return ActionEnumInfo::of(actionEnum).isAcceptingAction; }
// Time alone decides, and only for a named animation: with an empty name the action never finishes
// here. The played time must exceed the length, so being equal is not yet finished.
bool Unit::Action::baseIsFinish() const {
    return !srcUnit->curActionAnimationName.empty() && srcUnit->curActionAnimationLength < srcUnit->curActionPlayedTime;
}
bool Unit::Action::isFinish() const { return baseIsFinish(); }

// --- idle ----------------------------------------------------------------------

std::string Unit::ActionIdle::getAnimationName() const {
    // A transformed unit's own animation wins over the weapon's, and the weapon's over "Idle". A
    // transformed unit without a CharInfo falls through to the later choices.
    if (srcUnit->transformState && !srcUnit->transformStateUseDefaultAnim)
        if (CharInfo* ci = srcUnit->charInfo()) return ci->transformIdleAnimName;
    if (WeaponOnHandCategory* motion = srcUnit->meleeWeaponMotion.Get(); motion && !motion->idleAnimName.empty())
        return motion->idleAnimName;
    return "Idle";
}

// --- die -----------------------------------------------------------------------

void Unit::spawnDieEffects(bool withExplosion) {
    engine::Transform* t = transform();
    const engine::Vector3 pos = t->position();
    const engine::Quaternion rot = t->rotation();
    if (engine::Transform* fx = hitGroundEffectPrefab.Get()) engine::Instantiate(fx->gameObject(), pos, rot);
    if (!junkEffectPrefabArray.empty()) {
        // One entry is drawn per call, and an unset entry spawns no junk.
        const int i = engine::Random::Range(0, static_cast<int>(junkEffectPrefabArray.size()));
        if (engine::Transform* junk = junkEffectPrefabArray[static_cast<size_t>(i)].Get())
            engine::Instantiate(junk->gameObject(), pos, rot);
    }
    if (withExplosion)
        if (engine::Transform* fx = explosionEffectPrefab.Get()) engine::Instantiate(fx->gameObject(), pos, rot);
}

void Unit::ActionDie::onUpdate() {
    engine::CharacterController* cc = srcUnit->characterController.Get();
    const bool grounded = cc && cc->isGrounded();
    // The count that getSubStep compares with 3 seconds must be unbroken ground time, so being
    // airborne resets it. The reset needs an enabled controller; once the block below has disabled
    // it, the time gathered so far cannot be lost.
    if (grounded)
        dyingFinishTime += srcUnit->curActionPlayedDeltaTime;
    else if (cc && cc->enabled())
        dyingFinishTime = 0;
    // Runs once per action, on the first update that is both late enough and on the ground. Since
    // grounded is true only with a controller, cc needs no null test inside.
    if (!hitGroundEffectPlayed && srcUnit->curActionPlayedTime >= HIT_GROUND_EFFECT_TIME && grounded) {
        UnitAttribCPN* s = srcUnit->stats();
        // Only a unit whose stats say it is dead loses its controller and has its body put to
        // sleep; otherwise just the effects are spawned.
        if (s && s->IsDead()) {
            cc->SetEnabled(false);
            if (engine::Rigidbody* body = srcUnit->rigidbody()) body->Sleep();
        }
        srcUnit->spawnDieEffects(true);
        hitGroundEffectPlayed = true;
    }
}

// --- move ----------------------------------------------------------------------

void Unit::ActionMove::onStart() {
    UnitFootDust* dust = srcUnit->unitFootDustComponent.Get();
    if (!dust) return;
    CharInfo* ci = srcUnit->charInfo();
    // A transformed unit can opt out of foot dust through its CharInfo.
    if (srcUnit->transformState && ci && ci->transformFootDustDisable) return;
    dust->SetIsWalking(true);
}

void Unit::ActionMove::onUpdate() {
    // With x as the first argument the heading is measured from the z axis: velocity (0,0,1) gives
    // 0 degrees and (1,0,0) gives 90.
    const float heading = std::atan2(velocity.x, velocity.z) * engine::Mathf::Rad2Deg;
    const engine::Quaternion want = engine::Quaternion::Euler(0, heading, 0);
    // The dot of two unit quaternions is the cosine of half the angle between them, so this limit
    // is about cos(0.5°): the rotation is written only when it is off by more than roughly 1
    // degree.
    if (engine::Quaternion::Dot(want, srcUnit->transform()->rotation()) < 0.9999619f)
        srcUnit->transform()->SetRotation(want);
    srcUnit->characterControllerBoundedSimpleMove(velocity);
    srcUnit->walkGiven = true;
}

void Unit::ActionMove::onCancel() {
    // A move never reports itself finished, so the dust started in onStart is switched off on
    // cancel.
    if (UnitFootDust* dust = srcUnit->unitFootDustComponent.Get()) dust->SetIsWalking(false);
}

std::string Unit::ActionMove::getAnimationName() const {
    if (srcUnit->transformState && !srcUnit->transformStateUseDefaultAnim)
        if (CharInfo* ci = srcUnit->charInfo()) return ci->transformWalkAnimName;
    return "Walk";
}

// --- being hit -------------------------------------------------------------------

std::string Unit::ActionBeingHit::getAnimationName() const {
    return isEndingAnimation ? attackHitData.endAnimName : attackHitData.beingHitAnimName;
}

// The end phase must have begun, so a unit still in the air stays in the reaction even after its
// hit animation has run out.
bool Unit::ActionBeingHit::isFinish() const { return isEndingAnimation && baseIsFinish(); }

void Unit::ActionBeingHit::onUpdate() {
    engine::CharacterController* cc = srcUnit->characterController.Get();
    const bool grounded = cc && cc->isGrounded();
    // Getting up waits for three things together: the hit animation has run out, the unit is on
    // the ground, and the reaction's minimum time has passed.
    if (!isEndingAnimation && baseIsFinish() && grounded &&
        srcUnit->curActionPlayedTime >= attackHitData.minEndAnimStartTime) {
        // Set even when there is no end animation. Name and length then stay as they were,
        // baseIsFinish is still true, and the action finishes at once.
        isEndingAnimation = true;
        const std::string end = attackHitData.endAnimName;
        if (!end.empty()) {
            srcUnit->curActionAnimationName = end;
            engine::Animation* anim = srcUnit->targetAnimationComponent.Get();
            const bool played = anim && anim->Play(end);
            // The played time is not reset for the second phase, so the new length is counted from
            // the action's start: 0.8 s played plus a 0.5 s end animation gives 1.3.
            srcUnit->curActionAnimationLength =
                srcUnit->curActionPlayedTime + (played ? srcUnit->animationLength(end) : UNKNOWN_ANIM_DURATION);
        }
    }
    if (attackHitData.playHitGroundEffect && !hitGroundEffectPlayed &&
        srcUnit->curActionPlayedTime >= HIT_GROUND_EFFECT_TIME && grounded) {
        // Passing false leaves out the explosion, which the death action asks for.
        srcUnit->spawnDieEffects(false);
        hitGroundEffectPlayed = true;
    }
}

bool Unit::ActionBeingHit::canSufferDamage() const {
    // The protection covers players only; other units under the same reaction still take damage.
    if (attackHitData.protectPlayerAction) return !srcUnit->isPlayer();
    return true;
}

// --- skills ------------------------------------------------------------------------

void Unit::ActionSkill::reinit_skill(SkillInfo* skill, float facing, int level) {
    skillInfo = skill;
    eulerAngleY = facing;
    skilllevel = level;
    nextSkillEventTime = 0;
    isEndingAnimation = false;
    isAcceptingActionFlag = ActionEnumInfo::of(actionEnum).isAcceptingAction;
    nextAttackEvent = nullptr;
    // Must follow the assignment of skillInfo, because getLastEventTime reads the events of the
    // skill stored there.
    lastEventTime = getLastEventTime();
}

void Unit::ActionSkill::release() {
    // This raw pointer refers to an element of the skill's event list, so it is dropped together
    // with the reference to the skill.
    nextAttackEvent = nullptr;
    skillInfo = nullptr;
}

std::string Unit::ActionSkill::getAnimationName() const {
    SkillInfo* s = skillInfo.Get();
    // Without a skill the name falls back to the default for the action's kind. With one, moving
    // takes precedence over both the normal and the end animation.
    if (!s) return Action::getAnimationName();
    if (s->allowMove && srcUnit->moveVelocity != engine::Vector3::zero) return s->moveAnimationName;
    return isEndingAnimation ? s->endAnimationName : s->animationName;
}

void Unit::ActionSkill::onStart() {
    // Starting below zero puts an event at time 0 after the start of the first window, and makes
    // the first update dispatch at once.
    nextSkillEventTime = -1;
    // Overrides the default that reinit_skill took from ActionEnumInfo: a skill starts closed to
    // new actions until setAcceptingActionFlag opens it.
    isAcceptingActionFlag = false;
    isEndingAnimation = false;
    nextAttackEvent = getNextAttackEvent(0);
    SkillInfo* s = skillInfo.Get();
    srcUnit->acceptingBufferedActionFlag =
        s && s->initAcceptingBufferedAction ? BufferedActionWindow::BUFFER : BufferedActionWindow::CLOSED;
    engine::Transform* t = srcUnit->transform();
    const engine::Vector3 e = t->eulerAngles();
    // Comparing by angle difference handles the wrap at 360: 359.8 and 0.1 are 0.3 degrees apart,
    // so the rotation is left alone.
    if (std::fabs(engine::Mathf::DeltaAngle(e.y, eulerAngleY)) > 0.5f)
        t->SetEulerAngles(engine::Vector3(e.x, eulerAngleY, e.z));
    if (s && s->weaponPlayAnimation)
        if (AbstractWeaponOnHand* w = srcUnit->meleeWeapon.Get())
            w->startSwing(srcUnit->targetAnimationComponent.Get(), srcUnit->curActionAnimationName);
}

void Unit::ActionSkill::onUpdate() {
    SkillInfo* s = skillInfo.Get();
    if (!s) return;
    Unit& u = *srcUnit;
    const float played = u.curActionPlayedTime;
    const float delta = u.curActionPlayedDeltaTime;
    if (s->allowMove && u.moveVelocity != engine::Vector3::zero) {
        engine::Animation* anim = u.targetAnimationComponent.Get();
        // Only the name changes here. The animation length stays, so walking during a skill does
        // not alter when it ends.
        if (anim && !anim->IsPlaying(s->moveAnimationName)) {
            u.curActionAnimationName = s->moveAnimationName;
            anim->CrossFade(s->moveAnimationName);
        }
        u.characterControllerBoundedSimpleMove(u.moveVelocity);
    }
    if (s->locomotionEnable && delta > 0) {
        // The curves give a position over time, so the movement of this step is the difference of
        // two samples: 0.5 now and 0.2 one step earlier move the unit by 0.3.
        engine::Vector3 step(s->locomotionX.Evaluate(played) - s->locomotionX.Evaluate(played - delta),
                             s->locomotionY.Evaluate(played) - s->locomotionY.Evaluate(played - delta),
                             s->locomotionZ.Evaluate(played) - s->locomotionZ.Evaluate(played - delta));
        engine::CharacterController* cc = u.characterController.Get();
        // The fall is added only while the height curve is at or below 0; a curve above 0 carries
        // the unit through the air without it.
        if (s->locomotionY.Evaluate(played) <= 0 && cc && !cc->isGrounded()) step.y += delta * SKILL_FALL_SPEED;
        // The curve step is relative to the unit's facing and has to be rotated. The impact
        // velocity is added after that, so it keeps its world direction.
        engine::Vector3 world = u.transform()->rotation() * step;
        world = world + u.impactVelocity * engine::Time::fixedDeltaTime();
        u.characterControllerBoundedMove(world);
        u.walkGiven = true;
    }
    if (nextSkillEventTime <= played) {
        // The dispatcher returns where the next window starts, which keeps consecutive windows
        // joined.
        nextSkillEventTime = u.executeSkillEvent(s, skilllevel, nextSkillEventTime, played);
        // The list is searched again only after the awaited attack has come due, starting from the
        // new window.
        if (nextAttackEvent && nextAttackEvent->eventTime <= played)
            nextAttackEvent = getNextAttackEvent(nextSkillEventTime);
    }
    // The dispatcher may have replaced the action (a suicide, a lock).
    if (u.curAction != this) return;
    if (!isEndingAnimation && baseIsFinish()) {
        // As with hits, an empty end animation name keeps the old length, so isFinish is true
        // right away.
        isEndingAnimation = true;
        if (!s->endAnimationName.empty()) {
            u.curActionAnimationName = s->endAnimationName;
            engine::Animation* anim = u.targetAnimationComponent.Get();
            const bool ok = anim && anim->Play(s->endAnimationName);
            u.curActionAnimationLength =
                played + (ok ? u.animationLength(s->endAnimationName) : UNKNOWN_ANIM_DURATION);
        }
    }
}

bool Unit::ActionSkill::isFinish() const {
    SkillInfo* s = skillInfo.Get();
    if (!s) return baseIsFinish();
    // Lets a skill end before its animation does: with the last event at 0.6 s, a 1 s animation is
    // cut at 0.6. A skill without events has the value 0 and finishes immediately.
    if (s->endAfterLastEventTime && lastEventTime <= srcUnit->curActionPlayedTime) return true;
    if (!isEndingAnimation) return false;
    return baseIsFinish();
}

void Unit::ActionSkill::onEnd() {
    SkillInfo* s = skillInfo.Get();
    if (!s) return;
    const float played = srcUnit->curActionPlayedTime;
    // Dispatches what came due since the last update, so late events are not lost on a normal end.
    // onCancel leaves this out, and its remaining events never fire.
    if (nextSkillEventTime <= played) nextSkillEventTime = srcUnit->executeSkillEvent(s, skilllevel, nextSkillEventTime, played);
    if (s->weaponPlayAnimation)
        if (AbstractWeaponOnHand* w = srcUnit->meleeWeapon.Get()) w->stopSwing();
    srcUnit->endSkillEvent();
}

void Unit::ActionSkill::onCancel() {
    SkillInfo* s = skillInfo.Get();
    if (!s) return;
    if (s->weaponPlayAnimation)
        if (AbstractWeaponOnHand* w = srcUnit->meleeWeapon.Get()) w->stopSwing();
    srcUnit->endSkillEvent();
}

// Scans the whole list, so the events need not be sorted by time. Of several at the same time, the
// first in the list is kept.
const SkillEvent* Unit::ActionSkill::getNextAttackEvent(float minTime) const {
    SkillInfo* s = skillInfo.Get();
    if (!s) return nullptr;
    const SkillEvent* best = nullptr;
    for (const SkillEvent& e : s->events) {
        if (e.eventTime < minTime) continue;
        if (e.skillEventType != SkillEventEnum::DAMAGE_SINGLE && e.skillEventType != SkillEventEnum::DAMAGE_MULTIPLE &&
            e.skillEventType != SkillEventEnum::FIRE_BULLET)
            continue;
        if (!best || e.eventTime < best->eventTime) best = &e;
    }
    return best;
}

float Unit::ActionSkill::getLastEventTime() const {
    SkillInfo* s = skillInfo.Get();
    if (!s) return 0;
    float last = 0;
    bool any = false;
    for (const SkillEvent& e : s->events) {
        // The flag makes the first event count whatever its time, so a list holding only -0.5
        // returns -0.5 and not the initial 0.
        if (!any || e.eventTime > last) last = e.eventTime;
        any = true;
    }
    return any ? last : 0;
}

bool Unit::ActionSkillAttack::canPaySkillCost() const {
    UnitAttribCPN* s = srcUnit->stats();
    // A unit without stats cannot pay, so the skill is refused.
    return s && s->canPaySkillCost(charSkillId, skillInfo.Get(), skilllevel);
}
void Unit::ActionSkillAttack::paySkillCost() {
    if (UnitAttribCPN* s = srcUnit->stats()) s->paySkillCost(charSkillId, skillInfo.Get(), skilllevel);
}

bool Unit::ActionDashStep::canPaySkillCost() const {
    UnitAttribCPN* s = srcUnit->stats();
    // A dash has no character skill id, hence -1, and is priced at level 1 whatever level it plays
    // at.
    return s && s->canPaySkillCost(-1, skillInfo.Get(), 1);
}
void Unit::ActionDashStep::paySkillCost() {
    if (UnitAttribCPN* s = srcUnit->stats()) s->paySkillCost(-1, skillInfo.Get(), 1);
}

void Unit::ActionSkillAttackAI::release() {
    ActionSkill::release();
    attackSkillInfo = nullptr;
}

void Unit::ActionSkillAttackAI::onStart() {
    ActionSkill::onStart();
    // The real attack is queued as soon as the wind-up starts, with the facing known at that
    // moment; onCancel corrects it later.
    srcUnit->setBufferedAction(ActionEnum::SKILL_ATTACK, attackSkillInfo.Get(), eulerAngleY, charSkillId,
                               attackSkilllevel);
}

void Unit::ActionSkillAttackAI::onCancel() {
    Action* p = srcUnit->pendingAction;
    // The unit may have turned during the wind-up, so the waiting attack takes its present facing.
    // The cast relies on the kind just tested, which belongs to an ActionSkill.
    if (p && p->actionEnum == ActionEnum::SKILL_ATTACK)
        static_cast<ActionSkill*>(p)->eulerAngleY = srcUnit->transform()->eulerAngles().y;
}

bool Unit::ActionTransform::canPaySkillCost() const {
    UnitAttribCPN* s = srcUnit->stats();
    return s && s->canPaySkillCost(-1, skillInfo.Get(), skilllevel);
}
void Unit::ActionTransform::paySkillCost() {
    if (UnitAttribCPN* s = srcUnit->stats()) s->paySkillCost(-1, skillInfo.Get(), skilllevel);
}

void Unit::ActionTransform::onEnd() {
    // The skill's last events and its clean-up come first; the background skill is started after
    // them, and only for a super transform.
    ActionSkill::onEnd();
    if (superTransform <= 0) return;
    CharInfo* ci = srcUnit->charInfo();
    if (!ci || !ci->alternateTransformBackgroundSkill) return;
    // The callback captures the unit and not this action, because pooled actions are reused while
    // the sequence may still be running.
    Unit* u = srcUnit;
    u->transformBackgroundSkillCoroutine =
        u->PlaySkillEventSequence(ci->alternateTransformBackgroundSkill.Get(), skilllevel, 5.0f, [u]() {
            u->transformBackgroundSkillCoroutine = engine::RoutineHandle{};
            if (UnitAttribCPN* s = u->stats()) s->SetCurDashPt(0);
        });
}
