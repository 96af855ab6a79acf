// UnitAI: parameters, start and tear-down, the per-step dispatch, the three
// scheduled target searches and the target bookkeeping.
#include "combat/ai/UnitAI.h"

#include <algorithm>

#include "combat/data/IAttackedStatic.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/geometry/Vector3B.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/NPCInfo.h"

BD_REGISTER_TYPE(UnitAI)

engine::Static<std::vector<UnitAI::UnitDisperseData>> UnitAI::nearUnitListA{};
engine::Static<std::vector<UnitAI::UnitDisperseData>> UnitAI::nearUnitListB{};

void UnitAI::Reflect(engine::TypeBuilder<UnitAI>& type) {
    type.Base<UnitControllerBase>()
        .Method("disable", &UnitAI::disable)
        .Method("onDie", static_cast<void (UnitAI::*)()>(&UnitAI::onDie))
        .Method("onDie", &UnitAI::onDieMessage)
        .Method("onRevive", &UnitAI::onRevive);
}

namespace {
// Removes the first match and tolerates a missing item. One removal is enough for entries made
// through AddOnce, which never adds a duplicate.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

// --- helpers ---------------------------------------------------------------

float UnitAI::speedRef() const {
    Unit* u = unitComponent.Get();
    // The lower bound keeps the divisions of distance by speed usable for a unit that is standing
    // still or has none.
    return std::max(u ? u->CurMoveSpeedW() : 0.f, SAFE_WALK_SPEED);
}

bool UnitAI::accepting() const {
    Unit* u = unitComponent.Get();
    return u && u->isAcceptingAction();
}

float UnitAI::targetRadiusOf(IAttacked* t) const {
    // The cast also yields null for a null target, which then ends with radius 0.
    if (auto* u = dynamic_cast<Unit*>(t)) return u->bodyRadius();
    engine::GameObject* go = t ? t->gameObject() : nullptr;
    engine::Collider* c = go ? go->GetComponentInChildren<engine::Collider>() : nullptr;
    if (!c) return 0;
    const engine::Bounds b = c->bounds();
    // A target that is not a unit gets the mean of its horizontal half sizes: extents of 1 and 2
    // give 1.5.
    return (b.extents.x + b.extents.z) * 0.5f;
}

// The target learns of this unit in two lists, as a referer and as an attacker. Joining and
// leaving both use m_ListedAs, so that an entry is removed under the same pointer it was added
// with.
void UnitAI::joinTarget(IAttacked* t) {
    Unit* u = m_ListedAs;
    AddOnce<IAttackedReferer>(t->RefererList(), u);
    AddOnce<IAttacker>(t->TargetByList(), u);
}

void UnitAI::leaveTarget(IAttacked* t) {
    Unit* u = m_ListedAs;
    EraseOne<IAttacker>(t->TargetByList(), u);
    EraseOne<IAttackedReferer>(t->RefererList(), u);
}

// --- start and tear-down -----------------------------------------------------

void UnitAI::OnCreated() {
    UnitControllerBase::OnCreated();
    m_ListedAs = unitComponent.Get();
    // Works as a fallback: onStart replaces these values only if it finds parameters for this
    // unit.
    aiPara = *NPCAiPara::defaultPara();
}

void UnitAI::onStart() {
    Unit* u = unitComponent.Get();
    if (!u) return;
    m_ListedAs = u;
    const float now = engine::Time::time();
    UnitAttribCPN* stats = u->stats();
    CharInfo* info = stats ? stats->getCharInfo() : nullptr;
    unitCharInfo = info;
    NPCAiInfo* para = nullptr;
    // An NPC takes its parameters from its own definition, anything else from a component on its
    // object. If neither has them, the defaults from OnCreated stay.
    if (auto* npc = dynamic_cast<NPCInfo*>(info)) para = npc->aiPara.Get();
    else para = gameObject()->GetComponent<NPCAiInfo>();
    if (para) aiPara = para->paraRec;

    bodyRadius = info ? info->bodyRadius : 0.f;
    // The body radius is included because ranges are compared with distances between positions,
    // that is, from centre to centre.
    normalAttackRange = bodyRadius + u->calcNormalAttackRange(isNormalAttackBullet, normalAttackDelay);

    if (info && !info->skillAttacks.empty()) {
        // Keeps one range per skill, at the same index as in skillAttacks.
        skillAttackRange.emplace(info->skillAttacks.size(), 0.f);
        maxSkillAttackRange = 0;
        for (size_t i = 0; i < info->skillAttacks.size(); ++i) {
            SkillInfo* skill = info->skillAttacks[i].Get();
            const bool selfSkill = !skill || skill->targetMask == SkillTargetEnum::NONE ||
                                   skill->targetMask == SkillTargetEnum::SELF;
            if (selfSkill) {
                (*skillAttackRange)[i] = SELF_SKILL_USE_DISTANCE;
                // Skills without a target, or aimed at the unit itself, do not count towards the
                // maximum. With a body radius of 0.5 and attack ranges of 3 and 6 the maximum is
                // 6.5; if all skills are of this kind it stays 0.
                continue;
            }
            bool bullet = false;
            float delay = 0;
            (*skillAttackRange)[i] = bodyRadius + skill->calcAttackRange(bullet, delay);
            maxSkillAttackRange = std::max(maxSkillAttackRange, (*skillAttackRange)[i]);
        }
    } else {
        skillAttackRange.reset();
        // Having no skills is marked by -1, which differs from the 0 of a unit that has only self
        // skills.
        maxSkillAttackRange = -1;
        nextSkillId = -1;
    }

    searchTargetTime = now + 1;
    regularAttackTime = now - aiPara.regularAttackPeriod;
    lastAttackingTime = now;
    // A command given through setBackgroundCommand before the start is kept; the parameters supply
    // only the default.
    if (!hasBackgroundCommand) backgroundCommandType = aiPara.backgroundCommandType;
    spawnPosition = transform()->position();

    u->beforeHitEvent.Add({this, &UnitAI::onBeforeHit});
    u->reviveEvent.Add({this, &UnitAI::onRevive});
    // Remembers which unit holds the handlers, so OnDestroyed removes them from that one.
    m_SubscribedUnit = u;
}

void UnitAI::OnDestroyed() {
    // Leaves the target's lists and stops searching. The follow unit and the command target hold
    // separate referer entries, withdrawn below, so no list keeps pointing to this unit.
    aiClearTarget(false);
    Unit* own = m_ListedAs;
    if (curFollowUnit && own) EraseOne<IAttackedReferer>(curFollowUnit->RefererList(), own);
    curFollowUnit = nullptr;
    if (backgroundCommandTarget && own) EraseOne<IAttackedReferer>(backgroundCommandTarget->RefererList(), own);
    backgroundCommandTarget = nullptr;
    if (Unit* u = m_SubscribedUnit.Get()) {
        u->beforeHitEvent.Remove({this, &UnitAI::onBeforeHit});
        u->reviveEvent.Remove({this, &UnitAI::onRevive});
    }
    m_SubscribedUnit = nullptr;
}

void UnitAI::disable() { SetEnabled(false); }

// Death drops the target and sets the next search to NEVER; onRevive schedules it again half a
// second after the revival.
void UnitAI::onDieMessage(engine::Component*) { aiClearTarget(false); }

void UnitAI::onRevive() { searchTargetTime = engine::Time::time() + 0.5f; }

// --- per-step dispatch ---------------------------------------------------------

void UnitAI::onUpdate() {
    Unit* u = unitComponent.Get();
    if (!u) return;
    const float now = engine::Time::time();
    prevExpectMove = expectMove;
    // The expected move is handed over to the previous-step fields and then cleared, so it holds
    // for one step unless it is set again. Without a move, the older positions remain but
    // prevExpectMove is false.
    if (expectMove) {
        prevExpectMoveFromPos = expectMoveFromPos;
        prevExpectMoveDeltaPos = expectMoveDeltaPos;
        expectMove = false;
    }
    // Searching comes before the dispatch, so a target gained or dropped here already decides what
    // happens in this same step. A unit that is not accepting actions keeps its due search for a
    // later step.
    if (aiPara.activeSearchAttackTarget && now >= searchTargetTime && accepting()) {
        if (curFollowUnit) findNewTargetHasFollow();
        else if (backgroundCommandType == CommandEnum::NORMAL_ATTACK && backgroundCommandTarget) findNewTargetHasTarget();
        else findNewTarget();
    }
    if (lastDispersedPosFlag && now > lastDispersedExpireTime) lastDispersedPosFlag = false;
    // A target takes priority over following, and following over the background command.
    if (curTarget) {
        onUpdateTarget();
        return;
    }
    if (curFollowUnit) {
        onUpdateFollow();
        return;
    }
    switch (backgroundCommandType) {
        case CommandEnum::STOP:
        case CommandEnum::CHASE_TARGET: onUpdateStop(); break;
        case CommandEnum::STAND: onUpdateStand(); break;
        case CommandEnum::NORMAL_ATTACK:
            // This only selects the target; the fight itself begins on the next step through
            // onUpdateTarget.
            if (backgroundCommandTarget) setTarget(backgroundCommandTarget);
            break;
        case CommandEnum::PATROL_WORLD: onUpdatePatrolWorld(); break;
        default: break;
    }
}

// --- searches ------------------------------------------------------------------

void UnitAI::takeFound(Unit* found) {
    // Comes before the time is set, because it goes through aiClearTarget(true), which would pull
    // the next search closer again.
    setTargetUnit(found);
    searchTargetCount = 0;
    searchTargetTime = engine::Time::time() + engine::Random::Range(1.5f, 2.f);
}

// A target is held and out of reach: a unit the search finds nearer than
// the held one (less the distance walked in a quarter second) takes over;
// otherwise the next search waits as long as the walk to the held target
// takes, within [minWait, maxWait]. Within reach the next look comes soon.
void UnitAI::reviewHeldTarget(float now, const ValidTargetUnitDelegate& valid, float minWait, float maxWait) {
    const float speed = speedRef();
    const float d = Vector3B::HDistance(curTarget->transform()->position(), transform()->position());
    // With speed 4, attack range 1.5 and target radius 0.5, the limit is 3. A target 10 away is
    // out of reach: the search covers 9, and if it finds nobody else the next one comes after 10 /
    // 4 = 2.5 s, subject to the clamp. The margin keeps the unit from switching between targets at
    // nearly equal distances.
    if (d > 0.25f * speed + normalAttackRange + curTargetBodyRadius) {
        Unit* found = searchNearestTargetUnit(d - 0.25f * speed, valid);
        if (found && found != curTargetUnit) {
            takeFound(found);
        } else {
            ++searchTargetCount;
            searchTargetTime = now + std::clamp(d / speed, minWait, maxWait);
        }
    } else {
        searchTargetCount = 0;
        searchTargetTime = now + engine::Random::Range(0.5f, 1.f);
    }
}

// Nothing to fight: stand idle and search again later the more searches
// have failed in a row (up to 16 steps of 0.2 s).
void UnitAI::idleAndBackOff(float now) {
    Unit* u = unitComponent.Get();
    // An idle already playing or requested is not requested again.
    if (u->LatestActionEnum() != ActionEnum::IDLE) u->setPendingAction(ActionEnum::IDLE);
    ++searchTargetCount;
    // The count was raised just before, so the first failure waits 0.4 to 0.5 s, the third 0.8 to
    // 0.9 s, and from the sixteenth on 3.4 to 3.5 s.
    searchTargetTime = now + engine::Random::Range(0.2f, 0.3f) + 0.2f * static_cast<float>(std::min(searchTargetCount, 16));
}

void UnitAI::findNewTarget() {
    const float now = engine::Time::time();
    // A negative initiative means never searching unasked. The far-off time is not final:
    // aiClearTarget(true) can bring it forward, and the next search then pushes it away again.
    if (aiPara.attackInitiative < 0) {
        searchTargetTime = now + 10000;
        return;
    }
    const ValidTargetUnitDelegate valid = [this](Unit* c) { return isValidTarget(c); };
    if (curTarget && curTarget->Targetable()) {
        reviewHeldTarget(now, valid, 2.f, 3.f);
        return;
    }
    // After three failures within NEAR_DISTANCE the fourth search is unlimited: counts 0, 1 and 2
    // look nearby, 3 looks everywhere, and the cycle repeats from 4.
    if (Unit* found = searchNearestTargetUnit(searchTargetCount % 4 == 3 ? FLT_MAX : NEAR_DISTANCE, valid)) {
        takeFound(found);
        return;
    }
    idleAndBackOff(now);
}

void UnitAI::findNewTargetHasTarget() {
    const float now = engine::Time::time();
    if (aiPara.attackInitiative < 0) {
        searchTargetTime = now + 10000;
        return;
    }
    auto valid = [this](Unit* c) { return isValidTarget(c); };
    // The commanded target itself is held: another valid unit within attack range may still
    // distract from it. If the command names an object that is not a unit, curTargetUnit is null
    // and any unit found takes over.
    if (curTarget && curTarget->Targetable() && curTarget == backgroundCommandTarget) {
        Unit* found = searchNearestTargetUnit(normalAttackRange, valid);
        if (found && found != curTargetUnit) {
            takeFound(found);
        } else {
            ++searchTargetCount;
            searchTargetTime = now + engine::Random::Range(0.5f, 1.f);
        }
        return;
    }
    // Here the held target is a distraction met on the way to the commanded one, so it is kept
    // only while there is something within reach to fight.
    if (curTarget && curTarget->Targetable()) {
        const float d = Vector3B::HDistance(curTarget->transform()->position(), transform()->position());
        if (d > normalAttackRange + curTargetBodyRadius) {
            Unit* found = searchNearestTargetUnit(normalAttackRange, valid);
            if (!found) {
                searchTargetCount = 0;
                searchTargetTime = now + engine::Random::Range(0.5f, 1.f);
                // With the target gone, onUpdate returns to the commanded one in the same step.
                // Being called after the time is set, this also shortens the wait to 0.1 to 0.2 s.
                aiClearTarget(true);
            } else if (found == curTargetUnit) {
                ++searchTargetCount;
                searchTargetTime = now + std::clamp(d / speedRef(), 2.f, 3.f);
            } else {
                takeFound(found);
            }
        } else {
            searchTargetCount = 0;
            searchTargetTime = now + engine::Random::Range(0.5f, 1.f);
        }
        return;
    }
    if (Unit* found = searchNearestTargetUnit(normalAttackRange, valid)) {
        takeFound(found);
        return;
    }
    idleAndBackOff(now);
}

void UnitAI::findNewTargetHasFollow() {
    const float now = engine::Time::time();
    // Too far from the followed unit, the fight is given up so that onUpdate goes on to following.
    // Comparing squares avoids a square root.
    if (Vector3B::HSqrDistance(curFollowUnit->transform()->position(), transform()->position()) >
        FOLLOW_DISTANCE_OUTER * FOLLOW_DISTANCE_OUTER) {
        searchTargetCount = 0;
        searchTargetTime = now + engine::Random::Range(0.5f, 1.f);
        aiClearTarget(true);
        return;
    }
    const ValidTargetUnitDelegate valid = [this](Unit* c) { return isValidTargetNearFollowUnit(c); };
    // A held target that has strayed too far from the followed unit is not reviewed but replaced,
    // or dropped at the end.
    if (curTarget && curTarget->Targetable() && isValidTargetNearFollowUnit(curTarget)) {
        reviewHeldTarget(now, valid, 1.f, 2.f);
        return;
    }
    if (Unit* found = searchNearestTargetUnit(searchTargetCount % 4 == 3 ? FLT_MAX : NEAR_DISTANCE, valid)) {
        takeFound(found);
        return;
    }
    ++searchTargetCount;
    searchTargetTime = now + engine::Random::Range(0.2f, 0.5f);
    // Unlike idleAndBackOff this requests no idle, since onUpdateFollow takes over movement. The
    // wait does not grow with the count, which here only drives the wide search.
    aiClearTarget(true);
}

// --- target bookkeeping -----------------------------------------------------------

void UnitAI::aiClearTarget(bool willFindTarget) {
    const float now = engine::Time::time();
    if (curTarget) {
        // Must run before curTarget is cleared, while the lists to leave can still be reached.
        leaveTarget(curTarget);
        curTarget = nullptr;
        curTargetUnit = nullptr;
        nextSkillId = -1;
        nextSkillIdExpireTime = now;
        pathMoveEnd();
    }
    if (willFindTarget) {
        // Asking for a new target can only bring the search forward: at time 100, one planned for
        // 102 moves to between 100.1 and 100.2, while one planned for 100.05 stays. It also ends a
        // NEVER.
        if (searchTargetTime > now + 0.1f) {
            const float r = engine::Random::Range(0.1f, 0.2f);
            searchTargetTime = std::min(searchTargetTime, now + r);
        }
    } else {
        searchTargetTime = NEVER;
    }
}

// Forgets the target without touching its lists or the search time, unlike aiClearTarget.
// onTargetLost uses it when the target itself is reported lost.
void UnitAI::clearCurTarget() {
    curTarget = nullptr;
    curTargetUnit = nullptr;
    nextSkillId = -1;
    nextSkillIdExpireTime = engine::Time::time();
    pathMoveEnd();
}

void UnitAI::restartApproach() {
    // The dispersed position, hold time and blocked wait belong to the approach to the previous
    // target and would mislead the new one.
    lastDispersedPosFlag = false;
    heldSince = engine::Time::time();
    blockedWaitUntil = 0;
    pathMoveEnd();
}

void UnitAI::setTargetUnit(Unit* newTarget) {
    // Selecting the same unit again must not restart the approach or disturb the search time.
    if (newTarget == curTargetUnit) return;
    // Withdraws this unit from the old target's lists before the fields are overwritten.
    aiClearTarget(true);
    if (!newTarget) return;
    curTarget = newTarget;
    curTargetUnit = newTarget;
    curTargetBodyRadius = newTarget->bodyRadius();
    bool bullet = false;
    // The opponent's own reach, again including its body radius.
    curTargetNormalAttackRange =
        curTargetBodyRadius + newTarget->calcNormalAttackRange(bullet, curTargetNormalAttackDelay);
    joinTarget(newTarget);
    restartApproach();
}

void UnitAI::setTarget(IAttacked* newTarget) {
    // Callers always name a target; a missing one is a caller's fault and is
    // reported rather than taken as "clear the target".
    if (!newTarget) {
        engine::Log::Error("UnitAI::setTarget on '" + gameObject()->GetName() + "' without a target: ignored");
        return;
    }
    if (newTarget == curTarget) return;
    // Units take the other path, which fills curTargetUnit and the opponent's attack range; other
    // objects have neither and get zeros below.
    if (auto* unit = dynamic_cast<Unit*>(newTarget)) {
        setTargetUnit(unit);
        return;
    }
    aiClearTarget(true);
    curTarget = newTarget;
    curTargetUnit = nullptr;
    curTargetBodyRadius = targetRadiusOf(newTarget);
    curTargetNormalAttackRange = 0;
    curTargetNormalAttackDelay = 0;
    joinTarget(newTarget);
    restartApproach();
}

void UnitAI::replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) {
    Unit* own = m_ListedAs;
    if (!own) return;
    // One object can be the target, the followed unit and the command target at once, so the three
    // roles are checked independently. A null replacement empties the role. Unlike setTarget, the
    // approach and the search time are kept.
    if (oldTarget && oldTarget == curTarget) {
        leaveTarget(oldTarget);
        curTarget = newTarget;
        curTargetUnit = dynamic_cast<Unit*>(newTarget);
        if (curTargetUnit) {
            curTargetBodyRadius = curTargetUnit->bodyRadius();
            bool bullet = false;
            curTargetNormalAttackRange =
                curTargetBodyRadius + curTargetUnit->calcNormalAttackRange(bullet, curTargetNormalAttackDelay);
        } else {
            curTargetBodyRadius = targetRadiusOf(newTarget);
            curTargetNormalAttackRange = 0;
            curTargetNormalAttackDelay = 0;
        }
        if (newTarget) joinTarget(newTarget);
    }
    if (oldTarget && oldTarget == static_cast<IAttacked*>(curFollowUnit)) {
        EraseOne<IAttackedReferer>(oldTarget->RefererList(), own);
        // Only a unit can be followed, so any other replacement ends the following.
        curFollowUnit = dynamic_cast<Unit*>(newTarget);
        if (curFollowUnit) {
            curFollowBodyRadius = curFollowUnit->bodyRadius();
            AddOnce<IAttackedReferer>(curFollowUnit->RefererList(), own);
        }
    }
    if (oldTarget && oldTarget == backgroundCommandTarget) {
        EraseOne<IAttackedReferer>(oldTarget->RefererList(), own);
        backgroundCommandTarget = newTarget;
        if (newTarget) AddOnce<IAttackedReferer>(newTarget->RefererList(), own);
    }
}

void UnitAI::onTargetLost(IAttacked* lostTarget) {
    // Without this test a null argument would match the roles that are empty.
    if (!lostTarget) return;
    if (lostTarget == curTarget) clearCurTarget();
    if (lostTarget == static_cast<IAttacked*>(curFollowUnit)) curFollowUnit = nullptr;
    if (lostTarget == backgroundCommandTarget) backgroundCommandTarget = nullptr;
}

void UnitAI::setBackgroundCommand(CommandEnum commandType, IAttacked* comandTarget) {
    backgroundCommandType = commandType;
    backgroundCommandTarget = comandTarget;
    // Tells onStart not to replace this command with the default from the parameters.
    hasBackgroundCommand = true;
    if (comandTarget)
        if (Unit* own = m_ListedAs) AddOnce<IAttackedReferer>(comandTarget->RefererList(), own);
}

void UnitAI::setFollowUnit(Unit* followUnit) {
    Unit* own = m_ListedAs;
    // The old entry is withdrawn first; passing null therefore simply ends the following.
    if (curFollowUnit && own) EraseOne<IAttackedReferer>(curFollowUnit->RefererList(), own);
    curFollowUnit = nullptr;
    if (followUnit) {
        curFollowUnit = followUnit;
        curFollowBodyRadius = followUnit->bodyRadius();
        if (own) AddOnce<IAttackedReferer>(followUnit->RefererList(), own);
        if (curTarget) lastDispersedPosFlag = false;
    }
}

// --- target tests ----------------------------------------------------------------

bool UnitAI::isValidTarget(Unit* u) {
    // Guests are spared, except the one whose instance ID is recorded as hostile.
    return defaultValidTarget(u) && (!u->IsGuestTarget() || u->GetInstanceID() == hostileGuestID);
}

bool UnitAI::isValidTarget(IAttacked* t) {
    return defaultValidTarget(t) && (!t->IsGuestTarget() || t->GetInstanceID() == hostileGuestID);
}

bool UnitAI::isValidTargetNearFollowUnit(Unit* u) {
    // Measures from the followed unit, not from this one. An attack range of 2 allows targets up
    // to 11 away from it, and with nobody followed no target is valid.
    return isValidTarget(u) && curFollowUnit &&
           Vector3B::HDistance(u->transform()->position(), curFollowUnit->transform()->position()) + 1 <=
               normalAttackRange + 10;
}

bool UnitAI::isValidTargetNearFollowUnit(IAttacked* t) {
    return isValidTarget(t) && curFollowUnit &&
           Vector3B::HDistance(t->transform()->position(), curFollowUnit->transform()->position()) + 1 <=
               normalAttackRange + 10;
}
