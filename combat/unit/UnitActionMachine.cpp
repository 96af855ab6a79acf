// The unit's action state machine: requests, the pool and updateAction.

#include <utility>

#include "combat/actions/UnitActions.h"
#include "combat/anim/ActionEnumInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "campaign/config/GameConfigManager.h"
#include "profile/defs/CharInfo.h"

namespace {
// Runs the unit's actions as a small state machine with three places for an action: running,
// pending and buffered. Requests reuse the object already waiting in the slot, then a pooled one,
// then a new one, and fill it in place. Skill requests also settle the cost at that moment, while
// buffered input settles it only on becoming pending. updateAction retires a finished action,
// merges or starts the pending one, and then updates whatever runs. Animation, sound and the
// transform state change only when an action really starts or ends, and callbacks may file new
// requests during that work.
int SlotOf(ActionEnum kind) { return static_cast<int>(kind) * Unit::ALLOC_ACTION; }
// Guards the pool's index arithmetic against values cast from outside the enum; ACTION_COUNT
// itself is rejected because its slots would lie past the end of the array.
bool KindInRange(ActionEnum kind) {
    return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < static_cast<int>(ActionEnum::ACTION_COUNT);
}
void LogUnknown(ActionEnum kind) {
    engine::Log::Error("unknown action class / missing parameter " +
                       engine::TypeOf<ActionEnum>()->EnumName(static_cast<int64_t>(kind)));
}
// Kinds whose cost is checked and paid when requested. canPaySkillCost, the skill overload of
// setPendingAction and setBufferedAction all rely on this one list, so the check and the payment
// stay in step. SKILL_ATTACK_AI is not in it and is not charged here.
bool PaidAtRequest(ActionEnum kind) {
    return kind == ActionEnum::SKILL_ATTACK || kind == ActionEnum::DASH_STEP || kind == ActionEnum::TRANSFORM;
}
}  // namespace

// A pending action counts as the latest because it is due to replace the running one, so callers
// see the outcome of their own request before the next update.
ActionEnum Unit::LatestActionEnum() const {
    if (pendingAction) return pendingAction->actionEnum;
    if (curAction) return curAction->actionEnum;
    return ActionEnum::NONE;
}

ActionEnum Unit::BufferedActionEnum() const { return bufferedAction ? bufferedAction->actionEnum : ActionEnum::NONE; }

SkillInfo* Unit::CurActionSkillInfo() const { return curAction ? curAction->skill() : nullptr; }

// The cast relies on WALK objects being created only as ActionMove. Any other latest action, or
// none, gives zero.
engine::Vector3 Unit::MoveActionVelocity() const {
    Action* a = LatestAction();
    if (a && a->actionEnum == ActionEnum::WALK) return static_cast<ActionMove*>(a)->velocity;
    return engine::Vector3::zero;
}

int Unit::CurNormalAttackSeq() const { return curAction ? curAction->NormalAttackSeq() : -1; }

// Control lock refuses everything. Otherwise the pending action decides alone when there is one,
// whatever the running one would say; a unit with neither accepts.
bool Unit::isAcceptingAction() const {
    if (controlDisabled) return false;
    if (pendingAction) return pendingAction->isAcceptingAction();
    if (curAction) return curAction->isAcceptingAction();
    return true;
}

bool Unit::isAcceptingBufferedAction() const {
    return !controlDisabled && acceptingBufferedActionFlag != BufferedActionWindow::CLOSED;
}

// Kinds outside PaidAtRequest are always affordable here. For the paid kinds, a unit without stats
// cannot pay.
bool Unit::canPaySkillCost(ActionEnum nextAction, SkillInfo* skillInfo, int charSkillId, int skilllevel) const {
    if (!PaidAtRequest(nextAction)) return true;
    UnitAttribCPN* s = unitAttribComponent.Get();
    return s && s->canPaySkillCost(charSkillId, skillInfo, skilllevel);
}

Unit::Action* Unit::allocAction(ActionEnum kind) {
    if (!KindInRange(kind)) return nullptr;
    // Each kind owns ALLOC_ACTION neighbouring slots: SKILL_ATTACK is 6, so its objects live in
    // slots 12 and 13 of 20.
    const int s = SlotOf(kind);
    for (int i = s; i < s + ALLOC_ACTION; ++i) {
        if (Action* a = allocActionArray[static_cast<size_t>(i)]) {
            // The slot is emptied as the object is handed out, so the caller owns it until
            // releaseAction and no second request can receive it.
            allocActionArray[static_cast<size_t>(i)] = nullptr;
            return a;
        }
    }
    return nullptr;
}

// Takes ownership back; null is accepted. The caller's pointer is not cleared, so it must be
// overwritten or set to null afterwards, since the object may be reused or already deleted. A
// third released object of one kind finds both slots full and is deleted.
void Unit::releaseAction(Action* action) {
    if (!action) return;
    action->release();
    const int s = SlotOf(action->actionEnum);
    for (int i = s; i < s + ALLOC_ACTION; ++i) {
        if (!allocActionArray[static_cast<size_t>(i)]) {
            allocActionArray[static_cast<size_t>(i)] = action;
            return;
        }
    }
    delete action;  // both slots full: the object is dropped
}

// The request pattern shared by every overload: reuse the action of that
// kind in `slot`, else take one from the pool, else make one when this
// overload knows the kind; then re-initialise it in place.
template <class T, class Init>
void Unit::requestInto(Action*& slot, ActionEnum kind, bool canCreate, Init&& init) {
    // On success the slot holds an action of the wanted kind, and whatever it held before is back
    // in the pool. On failure the slot is untouched, so an earlier request stays pending.
    Action* a = nullptr;
    if (slot && slot->actionEnum == kind) {
        a = slot;
    } else if (Action* pooled = allocAction(kind)) {
        releaseAction(slot);
        slot = pooled;
        a = pooled;
    } else if (canCreate) {
        releaseAction(slot);
        a = new T(this);
        ++m_ActionsCreated;
        slot = a;
    } else {
        LogUnknown(kind);
        return;
    }
    // A pooled object of another class than the overload expects keeps its data.
    if (T* typed = dynamic_cast<T*>(a)) init(*typed);
}

void Unit::setPendingAction(ActionEnum nextAction) {
    switch (nextAction) {
        case ActionEnum::IDLE:
            requestInto<ActionIdle>(pendingAction, nextAction, true, [](ActionIdle&) {});
            break;
        case ActionEnum::DIE:
            requestInto<ActionDie>(pendingAction, nextAction, true, [](ActionDie& d) { d.reinit(); });
            break;
        default:
            // Other kinds need arguments this overload does not have, so nothing is created for
            // them. They succeed only if the slot or the pool already holds such an object;
            // otherwise the error is logged.
            requestInto<ActionIdle>(pendingAction, nextAction, false, [](ActionIdle&) {});
            break;
    }
}


// Only WALK can be created here and only WALK takes the velocity. Repeated walk requests before
// the next update overwrite the velocity of the same pending object.
void Unit::setPendingAction(ActionEnum nextAction, const engine::Vector3& velocity) {
    const bool walk = nextAction == ActionEnum::WALK;
    requestInto<ActionMove>(pendingAction, nextAction, walk, [&](ActionMove& m) {
        if (walk) m.velocity = velocity;
    });
}

// The attacker is not used. The hit data is applied on each request, so of several hits before one
// update the last one shapes the reaction.
void Unit::setPendingAction(ActionEnum nextAction, IAttacker*, const AttackHitData& attackHitData) {
    const bool hit = nextAction == ActionEnum::BEING_HIT;
    requestInto<ActionBeingHit>(pendingAction, nextAction, hit, [&](ActionBeingHit& b) {
        if (hit) b.reinit(attackHitData);
    });
}

namespace {
// Fills a skill action of any skill kind from the request's arguments.
void InitSkillAction(Unit& unit, Unit::Action& a, SkillInfo* skillInfo, float eulerAngleY, int normalAttackSeq,
                     int skilllevel) {
    // The normalAttackSeq argument changes meaning with the kind: attack sequence for melee,
    // charSkillId for the two skill attacks, superTransform for a transform. The casts need an
    // object whose class matches its actionEnum.
    switch (a.actionEnum) {
        case ActionEnum::MELEE_ATTACK: {
            auto& m = static_cast<Unit::ActionMeleeAttack&>(a);
            m.reinit_skill(skillInfo, eulerAngleY, 1);
            m.normalAttackSeq = normalAttackSeq;
            break;
        }
        case ActionEnum::SKILL_ATTACK: {
            auto& s = static_cast<Unit::ActionSkillAttack&>(a);
            s.reinit_skill(skillInfo, eulerAngleY, skilllevel);
            s.charSkillId = normalAttackSeq;
            break;
        }
        case ActionEnum::DASH_STEP:
            static_cast<Unit::ActionDashStep&>(a).reinit_skill(skillInfo, eulerAngleY, 1);
            break;
        case ActionEnum::SKILL_ATTACK_AI: {
            auto& s = static_cast<Unit::ActionSkillAttackAI&>(a);
            // The action begins with the unit's ready skill at level 1; the requested skill and
            // its level are kept beside it for the attack itself.
            s.reinit_skill(unit.readySkillInfo.Get(), eulerAngleY, 1);
            s.attackSkillInfo = skillInfo;
            s.charSkillId = normalAttackSeq;
            s.attackSkilllevel = skilllevel;
            break;
        }
        case ActionEnum::TRANSFORM: {
            auto& t = static_cast<Unit::ActionTransform&>(a);
            t.reinit_skill(skillInfo, eulerAngleY, 1);
            t.superTransform = normalAttackSeq;
            break;
        }
        default:
            break;
    }
}

bool IsSkillKind(ActionEnum k) {
    return k == ActionEnum::MELEE_ATTACK || k == ActionEnum::SKILL_ATTACK || k == ActionEnum::DASH_STEP ||
           k == ActionEnum::SKILL_ATTACK_AI || k == ActionEnum::TRANSFORM;
}
}  // namespace

// Reuses, takes from the pool or makes a skill action of `kind` in `slot`.
static bool RequestSkill(Unit& unit, Unit::Action*& slot, ActionEnum kind, int& created) {
    // The same object is kept and refilled by the caller, so repeated requests of one kind touch
    // neither the pool nor the heap.
    if (slot && slot->actionEnum == kind) return true;
    if (Unit::Action* pooled = unit.allocAction(kind)) {
        unit.releaseAction(slot);
        slot = pooled;
        return true;
    }
    // Tested after the pool, so a pooled object of a kind that is no skill can still be returned
    // with success. Callers therefore check the kind again before filling it.
    if (!IsSkillKind(kind)) {
        LogUnknown(kind);
        return false;
    }
    unit.releaseAction(slot);
    switch (kind) {
        case ActionEnum::MELEE_ATTACK: slot = new Unit::ActionMeleeAttack(&unit); break;
        case ActionEnum::SKILL_ATTACK: slot = new Unit::ActionSkillAttack(&unit); break;
        case ActionEnum::DASH_STEP: slot = new Unit::ActionDashStep(&unit); break;
        case ActionEnum::SKILL_ATTACK_AI: slot = new Unit::ActionSkillAttackAI(&unit); break;
        // IsSkillKind has let only TRANSFORM through to this point. A skill kind added there needs
        // its own case here, or it would be built as an ActionTransform.
        default: slot = new Unit::ActionTransform(&unit); break;
    }
    ++created;
    return true;
}

void Unit::setPendingAction(ActionEnum nextAction, SkillInfo* skillInfo, float eulerAngleY, int normalAttackSeq,
                            int skilllevel) {
    if (!RequestSkill(*this, pendingAction, nextAction, m_ActionsCreated)) return;
    if (IsSkillKind(pendingAction->actionEnum))
        InitSkillAction(*this, *pendingAction, skillInfo, eulerAngleY, normalAttackSeq, skilllevel);
    // Payment follows the filling because the action pays from its own skill data. Affordability
    // is not checked here; callers ask canPaySkillCost first.
    if (PaidAtRequest(nextAction)) pendingAction->paySkillCost();
}

void Unit::setBufferedAction(ActionEnum nextAction, SkillInfo* skillInfo, float eulerAngleY, int normalAttackSeq,
                             int skilllevel) {
    // In the PEND window the input is never stored: it becomes the pending action at once or is
    // dropped. Only an action already pending can refuse it; the running one is not asked.
    if (acceptingBufferedActionFlag == BufferedActionWindow::PEND) {
        const bool free = !pendingAction || pendingAction->isAcceptingAction();
        const bool affordable = !PaidAtRequest(nextAction) ||
                                (unitAttribComponent &&
                                 unitAttribComponent->canPaySkillCost(normalAttackSeq, skillInfo, skilllevel));
        if (free && affordable) setPendingAction(nextAction, skillInfo, eulerAngleY, normalAttackSeq, skilllevel);
        return;
    }
    // Storing costs nothing yet. A later input replaces the stored one, so only the newest
    // survives. The window is not tested for CLOSED here; isAcceptingBufferedAction answers that
    // for callers.
    if (!RequestSkill(*this, bufferedAction, nextAction, m_ActionsCreated)) return;
    if (IsSkillKind(bufferedAction->actionEnum))
        InitSkillAction(*this, *bufferedAction, skillInfo, eulerAngleY, normalAttackSeq, skilllevel);
}

void Unit::setPendingActionFromBufferred() {
    if (!bufferedAction) return;
    // The cost is checked now rather than when the input was stored, because the unit's means may
    // have changed since. An unaffordable input is dropped and the pending action stays as it was.
    if (bufferedAction->canPaySkillCost()) {
        releaseAction(pendingAction);
        pendingAction = bufferedAction;
        bufferedAction = nullptr;
        pendingAction->paySkillCost();
    } else {
        releaseAction(bufferedAction);
    }
    bufferedAction = nullptr;
}

void Unit::clearBufferedAction() {
    releaseAction(bufferedAction);
    bufferedAction = nullptr;
}

// Must run once per physics step, since it adds one fixed step to the played time on each call.
void Unit::updateAction() {
    const float dt = engine::Time::fixedDeltaTime();
    const float now = engine::Time::time();
    curActionPlayedDeltaTime = dt;
    curActionPlayedTime += dt;
    lastUpdateCurActionTime = now;

    if (curAction && curAction->isFinish()) {
        // The sound is stopped before onEnd, so anything onEnd starts is not cut off. Sounds owned
        // by a skill event or the transform are left playing.
        if (audioPlaying == SoundSource::ACTION) {
            if (engine::AudioSource* src = audioSource()) src->Stop();
            audioPlaying = SoundSource::NONE;
        }
        Action* done = curAction;
        // Cleared before onEnd so that code called from there sees no running action and cannot
        // reach an object about to return to the pool.
        curAction = nullptr;
        done->onEnd();
        releaseAction(done);
        acceptingBufferedActionFlag = BufferedActionWindow::CLOSED;
        // A request made by onEnd wins over the fallback. The IDLE request is picked up just
        // below, so the unit does not spend a step without an action.
        if (!pendingAction) setPendingAction(ActionEnum::IDLE);
    }

    if (pendingAction) {
        // A request for the kind already running is merged instead of restarted, unless it
        // retriggers or the unit was just re-enabled. A walk 0.8 s old that gets a new direction
        // keeps its 0.8 s and its animation, and only the velocity changes.
        if (curAction && curAction->actionEnum == pendingAction->actionEnum && !pendingAction->IsRetriggering() &&
            !forceAcceptActionAfterDisable) {
            if (curAction->actionEnum == ActionEnum::WALK)
                static_cast<ActionMove*>(curAction)->velocity = static_cast<ActionMove*>(pendingAction)->velocity;
            Action* merged = pendingAction;
            pendingAction = nullptr;
            releaseAction(merged);
        } else {
            if (Action* old = curAction) {
                // The running action is detached before onCancel, as with onEnd. pendingAction is
                // read only after the callback, so a request filed during the cancel is the one
                // that starts.
                curAction = nullptr;
                old->onCancel();
                releaseAction(old);
            }
            curAction = pendingAction;
            pendingAction = nullptr;
            // Only standing and walking exist in the transform state; any other action ends it.
            // The model is switched before the animation plays so that it plays on the model being
            // shown.
            if (transformState && curAction->actionEnum != ActionEnum::IDLE &&
                curAction->actionEnum != ActionEnum::WALK) {
                switchDisplayModel(UnitDisplayModelType::Normal);
                setTransformState(false);
            }
            curActionAnimationName = curAction->getAnimationName();
            // The clock restarts at zero, so the onUpdate below, in this same step, sees a played
            // time and step of 0 rather than the fixed step added above.
            curActionPlayedTime = 0;
            curActionPlayedDeltaTime = 0;
            lastUpdateCurActionTime = now;
            acceptingBufferedActionFlag = BufferedActionWindow::CLOSED;
            playCurActionAnimation();
            // Reset only after playCurActionAnimation, which reads the flag to choose a hard start
            // over a blend.
            forceAcceptActionAfterDisable = false;
            acceptingBufferedActionFlag = BufferedActionWindow::CLOSED;
            // Input stored during the previous action does not carry over; it had to be moved to
            // pending before this point.
            clearBufferedAction();
            curAction->onStart();
            // onStart may itself end the action, and playActionSound reads curAction without a
            // check.
            if (curAction) playActionSound();
        }
    }

    if (curAction) curAction->onUpdate();
    // Knock-back advances even without an action and uses the full fixed step, also when the
    // action has just started with a step of 0.
    updateImpactMotion(dt);
}

// The fallback keeps the length above zero for a missing clip. An empty name gets it too, without
// a warning.
float Unit::animationLength(const std::string& name) const {
    engine::Animation* anim = targetAnimationComponent.Get();
    if (!name.empty() && anim)
        if (engine::AnimationState* st = anim->GetState(name)) return st->length();
    if (!name.empty()) warnMissingClip(name);
    return UNKNOWN_ANIM_DURATION;
}

void Unit::warnMissingClip(const std::string& name) const {
    engine::Animation* anim = targetAnimationComponent.Get();
    const int modelId = anim ? anim->GetInstanceID() : 0;
    // The key joins model and clip, so a clip missing on both display models is reported once for
    // each. A unit without an animation component uses model id 0.
    std::string key = std::to_string(modelId) + "/" + name;
    auto& warned = *s_WarnedClips;
    if (warned.insert(key).second)
        engine::Log::Warning("unit " + DescribeForLog() + ": model " + (anim ? anim->DescribeForLog() : "(none)") +
                             " has no animation '" + name + "'; assuming 1 s");
}

void Unit::playCurActionAnimation() {
    engine::Animation* anim = targetAnimationComponent.Get();
    if (!curActionAnimationName.empty() && anim) {
        if (anim->IsPlaying(curActionAnimationName)) {
            // Stopping first rewinds the clip; an action that repeats its animation would
            // otherwise carry on from the current position.
            anim->Stop(curActionAnimationName);
            anim->Play(curActionAnimationName);
        } else if (forceAcceptActionAfterDisable) {
            anim->Play(curActionAnimationName);
        } else {
            // Blends from the old pose over 0.1 s.
            anim->CrossFade(curActionAnimationName, 0.1f);
        }
    }
    curActionAnimationLength = animationLength(curActionAnimationName);
}

void Unit::playActionSound() {
    engine::AudioSource* src = audioSource();
    if (!GameConfigManager::I()->EnableSFX->Value()) {
        // With effects switched off, only a sound owned by an action is silenced; other owners
        // keep theirs.
        if (audioPlaying == SoundSource::ACTION) {
            if (src) src->Stop();
            audioPlaying = SoundSource::NONE;
        }
        return;
    }
    CharInfo* ci = charInfo();
    if (!ci || !src) return;
    const auto& clips = transformState ? ci->transformSoundEffects : ci->soundEffects;
    const auto& looped = transformState ? ci->transformSoundEffectsLooped : ci->soundEffectsLooped;
    const size_t k = static_cast<size_t>(curAction->actionEnum);
    // A kind beyond the end of the character's table has no sound, so short tables are allowed.
    engine::AudioClip* clip = k < clips.size() ? clips[k].Get() : nullptr;
    const bool loop = k < looped.size() && looped[k] != 0;
    // When consecutive actions share a looped clip, it plays on without a gap. This matters for
    // cancelled actions; a finished one has already had its loop stopped in updateAction.
    if (loop && clip && src->isPlaying() && src->m_Loop && src->clip() == clip) {
        src->SetVolume(1);
        audioPlaying = SoundSource::ACTION;
        return;
    }
    if (audioPlaying == SoundSource::ACTION) {
        src->Stop();
        audioPlaying = SoundSource::NONE;
    }
    if (!clip) return;
    if (loop) {
        src->Stop();
        src->SetClip(clip);
        src->SetVolume(1);
        src->m_Loop = true;
        src->Play();
        audioPlaying = SoundSource::ACTION;
    } else {
        // One-shots do not claim the audio source, so the end of the action does not stop them
        // through audioPlaying.
        src->PlayOneShot(clip);
    }
}

// A pending action makes this false even if the death has played out, because the unit is about to
// leave that state. isWakingUp follows the same rule.
bool Unit::isDyingFinish() const {
    return !pendingAction && curAction && curAction->actionEnum == ActionEnum::DIE && curAction->getSubStep() > 0;
}

bool Unit::isWakingUp() const {
    return !pendingAction && curAction && curAction->actionEnum == ActionEnum::BEING_HIT && !curAction->isFinish() &&
           curAction->getSubStep() > 0;
}
