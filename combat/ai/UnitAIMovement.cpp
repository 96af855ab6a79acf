// UnitAI: movement — the approach toward a target (standing where a stuck
// walk is in reach or units hold it), standing orders, path moves on the
// navigation mesh, the stuck test, dispersal around other units, evasion of
// warned lines and the wake-up dash.
#include <algorithm>
#include <cmath>

#include "combat/ai/UnitAI.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/geometry/Vector3B.h"

namespace {
// The comparison is strict, so a p of 0 fails even when the draw itself is 0.
bool Chance(float p) { return p > engine::Random::value(); }
}  // namespace

// --- small moves -------------------------------------------------------------------

void UnitAI::walkAlong(const engine::Vector3& w) {
    // The velocity is flattened to the ground plane and scaled to the current speed. A direction
    // without horizontal length returns before the division and leaves the pending action
    // untouched. The displacement promised for this frame is recorded so that the stuck test can
    // compare it with what really happened.
    Unit* u = unitComponent.Get();
    const float len = Vector3B::HMagnitude(w);
    if (len <= 0) return;
    const float speed = u->CurMoveSpeedW();
    const engine::Vector3 v(speed * w.x / len, 0, speed * w.z / len);
    u->setPendingAction(ActionEnum::WALK, v);
    setExpectMove(transform()->position(), v * engine::Time::deltaTime());
}

void UnitAI::faceAndIdle(const engine::Vector3& w) {
    const float goal = Vector3B::EulerY(w);
    // The first turn after a wake-up snaps to the goal yaw. The flag is used up here, so later
    // turns are limited by TURN_SPEED again.
    if (allowWakeupTurn) {
        setYaw(goal);
        allowWakeupTurn = false;
    } else {
        turnToward(goal, TURN_SPEED * engine::Time::deltaTime());
    }
    unitComponent->setPendingAction(ActionEnum::IDLE);
}

void UnitAI::setExpectMove(const engine::Vector3& fromPos, const engine::Vector3& deltaPos) {
    expectMove = true;
    expectMoveFromPos = fromPos;
    expectMoveDeltaPos = deltaPos;
}

// Compares the real displacement a with the expected one e, reading the prev copies rather than
// the fields setExpectMove writes. Dot and cross product both carry a factor of |e|, so comparing
// them with a ratio times |e|² needs no root or division. An expected move of zero length never
// counts as failed, because both strict comparisons are then 0 against 0.
bool UnitAI::isExpectMoveAndFail() const {
    if (!prevExpectMove) return false;
    const engine::Vector3& e = prevExpectMoveDeltaPos;
    const engine::Vector3 a = transform()->position() - prevExpectMoveFromPos;
    const float ee = Vector3B::HSqrMagnitude(e);
    if (Vector3B::HDotProduct(a, e) < BLOCKING_ALONG_RATIO * ee) return true;
    return std::fabs(a.z * e.x - a.x * e.z) > BLOCKING_SIDEWAY_RATIO * ee;
}

// Looks at progress along the expected move only. Sliding sideways, which isExpectMoveAndFail also
// reports, does not count as held by itself.
bool UnitAI::isExpectMoveHeld() const {
    if (!prevExpectMove) return false;
    const engine::Vector3& e = prevExpectMoveDeltaPos;
    const engine::Vector3 a = transform()->position() - prevExpectMoveFromPos;
    return Vector3B::HDotProduct(a, e) < HELD_ALONG_RATIO * Vector3B::HSqrMagnitude(e);
}

// --- approach ------------------------------------------------------------------------

bool UnitAI::approach(const engine::Vector3& destPos, IAttacked* moveTarget, Unit* pathUnit, bool pathAlways,
                      engine::Vector3& toGoal, float& D) {
    // A return of true means a path step has already set the WALK action and the caller must not
    // set another. On false the caller walks by itself along toGoal, which then holds either a
    // direct or dispersed goal, or the caller's own value if the stuck branch below could not use
    // a path.
    const bool stuck = isExpectMoveAndFail();
    if (pathMoveEnable || !stuck) {
        int type = 0;
        const engine::Vector3 goal = moveTarget ? getDispersedPos(destPos, moveTarget, type)
                                                : getDispersedPos(destPos, nullptr, type);
        toGoal = goal - transform()->position();
        D = Vector3B::HMagnitude(toGoal);
        // A detour and a path would steer the unit to different places, so an active detour ends
        // the path move.
        if (type != 0) {
            pathMoveEnd();
        } else if (pathMoveEnable) {
            // This may replan, and it does so when the unit is stuck on the current path, because
            // pathMoveUpdateTarget repeats the stuck test.
            pathMoveUpdateTarget(destPos);
            if (pathMoveEnable && onUpdatePathMove()) return true;
        }
        return false;
    }
    if (pathUnit || pathAlways) {
        pathMoveBegin(destPos);
        // Without this the old detour would give a nonzero type on the next call, and that would
        // end the path just begun.
        lastDispersedPosFlag = false;
        if (pathMoveEnable && onUpdatePathMove()) return true;
    }
    return false;
}

// toTarget and D are copies because approach overwrites them with the detour goal. The three steps
// are ordered by priority, and each one that applies sets the action and returns.
void UnitAI::moveTowardTarget(engine::Vector3 toTarget, float D, float gap, bool threat) {
    Unit* u = unitComponent.Get();
    const float now = engine::Time::time();
    // 1. A dispersal or evasion goal that asks for a dash.
    if (lastDispersedPosFlag && lastDispersedNeedDash && now < lastDispersedExpireTime) {
        // The dash heads from where the unit stood when the detour was chosen toward the detour
        // point, not from its present position. Clearing the flag afterwards makes each request
        // good for a single dash.
        u->setPendingAction(ActionEnum::DASH_STEP, stepSkillInfo.Get(),
                            Vector3B::EulerY(lastDispersedPos - lastDispersedMyPos), 0, 1);
        lastDispersedPosFlag = false;
        return;
    }
    // 2. Close in, unless the target's own hit is about to land on us.
    if (u->CurMoveSpeedW() > 0) {
        // A walking unit closes in further than an idle one starts walking,
        // unless its walk got stuck: then it has arrived where an idle unit
        // would stay.
        float reach = normalAttackRange;
        // With a range of 2 and a target radius of 0.5, an idle unit starts walking beyond 2.5 and
        // a walking one goes on until 2. The gap between the two keeps it from flickering between
        // WALK and IDLE at the edge.
        if (u->LatestActionEnum() != ActionEnum::WALK || isExpectMoveAndFail()) reach += curTargetBodyRadius;
        if ((D > reach || (isNormalAttackBullet && !lineOfSightTest())) && (gap > 0.5f || !threat)) {
            // A walk held to under a quarter of its move for a quarter of a
            // second is held on the path fallback too (or found no path):
            // what holds it is units, which the navigation mesh does not
            // know, and walking on only presses into them. Stand until the
            // next dispersal may look for a way round.
            if (!isExpectMoveHeld()) heldSince = now;
            if (now - heldSince >= HELD_TIME) {
                // getDispersedPos searches again only when more than one second has passed since
                // the last search, so a shorter wait would end before a way round could be looked
                // for.
                blockedWaitUntil = std::max(lastDispersedDetectTime + 1, now + BLOCKED_WAIT_TIME);
                // A start time in the future makes the elapsed time negative, so the same hold
                // cannot trigger a second wait while this one runs.
                heldSince = blockedWaitUntil;
            }
            if (now < blockedWaitUntil) {
                faceAndIdle(toTarget);
                return;
            }
            const engine::Vector3 dest = curTarget->transform()->position();
            // The path fallback is offered only if the target has a curTargetUnit. Otherwise a
            // stuck walk goes on straight toward the target.
            if (approach(dest, curTarget, curTargetUnit, false, toTarget, D)) return;
            walkAlong(toTarget);
            return;
        }
    }
    // 3. In reach: face the target.
    faceAndIdle(toTarget);
}

// --- standing orders ---------------------------------------------------------------------

void UnitAI::onUpdateStop() {
    Unit* u = unitComponent.Get();
    if (u->LatestActionEnum() == ActionEnum::IDLE || !accepting()) return;
    u->setPendingAction(ActionEnum::IDLE);
}

void UnitAI::onUpdateStand() {
    Unit* u = unitComponent.Get();
    engine::Vector3 toSpawn = spawnPosition - transform()->position();
    float D = Vector3B::HMagnitude(toSpawn);
    if (!accepting()) return;
    // The stopping distance depends on the current action: a unit already walking is measured
    // against the inner distance, any other against the outer one.
    const float reach = u->LatestActionEnum() == ActionEnum::WALK ? REACH_DISTANCE_INNER : REACH_DISTANCE_OUTER;
    if (u->CurMoveSpeedW() > 0 && D > reach) {
        // There is no unit to go round to here, so pathAlways is set to let a stuck walk fall back
        // on the navigation mesh. A false return may have changed toSpawn into the way to a
        // detour.
        if (approach(spawnPosition, nullptr, nullptr, true, toSpawn, D)) return;
        walkAlong(toSpawn);
        return;
    }
    turnToward(Vector3B::EulerY(toSpawn), TURN_SPEED * engine::Time::deltaTime());
    u->setPendingAction(ActionEnum::IDLE);
}

void UnitAI::onUpdateFollow() {
    Unit* u = unitComponent.Get();
    engine::Vector3 toLeader = curFollowUnit->transform()->position() - transform()->position();
    float D = Vector3B::HMagnitude(toLeader);
    if (!accepting()) {
        if (u->LatestActionEnum() == ActionEnum::BEING_HIT) {
            // Being hit allows one instant turn in faceAndIdle. The wake-up time stored next opens
            // the window in which onBeforeHit may dash.
            allowWakeupTurn = true;
            if (u->isWakingUp()) lastWakeupTime = engine::Time::time();
        }
        return;
    }
    const float own = u->CurMoveSpeedW();
    const float margin = u->LatestActionEnum() == ActionEnum::WALK ? FOLLOW_DISTANCE_INNER : FOLLOW_DISTANCE_IDLE;
    if (own > 0 && D > curFollowBodyRadius + bodyRadius + margin) {
        const engine::Vector3 leaderPos = curFollowUnit->transform()->position();
        if (approach(leaderPos, curFollowUnit, curFollowUnit, false, toLeader, D)) return;
        const float leaderSpeed = curFollowUnit->CurMoveSpeedW();
        // The slow speed is a quarter of the unit's own, capped at half the leader's while the
        // leader moves. The blend reaches full speed as the gap between the bodies grows from 1.5
        // to 2. With own speed 4, leader speed 1 and a gap of 1.75, slow is 0.5, f is 0.5 and the
        // speed is 2.25.
        float slow = own * 0.25f;
        if (leaderSpeed > 0 && slow > leaderSpeed * 0.5f) slow = leaderSpeed * 0.5f;
        const float f = std::clamp((D - bodyRadius - curFollowBodyRadius - 1.5f) * 2, 0.f, 1.f);
        const float speed = slow + (own - slow) * f;
        int type = 0;
        // If approach has just searched for a detour, the one-second limit makes this call return
        // that result instead of searching again.
        const engine::Vector3 goal = getDispersedPos(curFollowUnit, type);
        const engine::Vector3 w = goal - transform()->position();
        const float len = Vector3B::HMagnitude(w);
        if (len > 0) {
            const engine::Vector3 v(speed * w.x / len, 0, speed * w.z / len);
            u->setPendingAction(ActionEnum::WALK, v);
            setExpectMove(transform()->position(), v * engine::Time::deltaTime());
        }
        return;
    }
    faceAndIdle(toLeader);
}

void UnitAI::onUpdatePatrolWorld() {
    Unit* u = unitComponent.Get();
    // A failed search leaves hasPatrolPosition false, so the unit stops for now and tries again on
    // the next update.
    if (!hasPatrolPosition) findPatrolWorldPosition();
    if (!hasPatrolPosition) {
        onUpdateStop();
        return;
    }
    engine::Vector3 toGoal = patrolPosition - transform()->position();
    float D = Vector3B::HMagnitude(toGoal);
    if (!accepting()) return;
    const float reach = u->LatestActionEnum() == ActionEnum::WALK ? REACH_DISTANCE_INNER : REACH_DISTANCE_OUTER;
    if (u->CurMoveSpeedW() > 0 && D <= reach) {
        // Arrival picks the next place at once. If none is found, D keeps its old small value and
        // the idle branch below catches it.
        findPatrolWorldPosition();
        if (hasPatrolPosition) {
            toGoal = patrolPosition - transform()->position();
            D = Vector3B::HMagnitude(toGoal);
        }
    }
    if (D <= reach) {
        turnToward(Vector3B::EulerY(toGoal), TURN_SPEED * engine::Time::deltaTime());
        u->setPendingAction(ActionEnum::IDLE);
        return;
    }
    // Without a path, the unit walks straight until it gets stuck and then plans one. With a path,
    // it follows that until it gets stuck, then picks another place and drops the path in favour
    // of a straight walk.
    const bool stuck = isExpectMoveAndFail();
    if (!pathMoveEnable) {
        if (stuck) {
            pathMoveBegin(patrolPosition);
            lastDispersedPosFlag = false;
            if (onUpdatePathMove()) return;
        }
    } else if (!stuck) {
        if (onUpdatePathMove()) return;
    } else {
        findPatrolWorldPosition();
        if (hasPatrolPosition) {
            toGoal = patrolPosition - transform()->position();
            D = Vector3B::HMagnitude(toGoal);
        }
        pathMoveEnd();
    }
    walkAlong(toGoal);
}

void UnitAI::findPatrolWorldPosition() {
    // Each try takes a new random direction and a shorter distance, from 8/10 down to 1/10 of
    // PATROL_WORLD_DISTANCE. With a distance of 20 the first try is 16 away and the last 2, so a
    // unit in a cramped spot still has a chance.
    for (int n = 8; n >= 1; --n) {
        const float theta = engine::Random::Range(-180.f, 180.f) * engine::Mathf::Deg2Rad;
        const float dist = PATROL_WORLD_DISTANCE / 10 * static_cast<float>(n);
        pathMoveBegin(transform()->position() + engine::Vector3(std::sin(theta), 0, std::cos(theta)) * dist);
        if (pathMoveFindResult) {
            // The end of the found path is stored rather than the requested point, since that is
            // where following the path leads. The path begun by the search stays enabled and is
            // used for the walk.
            patrolPosition = pathMoveWayPoints.back();
            hasPatrolPosition = true;
            return;
        }
    }
    hasPatrolPosition = false;
}

// --- path moves ------------------------------------------------------------------------------

void UnitAI::pathMoveBegin(const engine::Vector3& newDestPos) {
    // On failure the start position becomes the only waypoint, so the list is never empty and
    // onUpdatePathMove can index it. That method then finds the waypoint already reached and ends
    // the move, which lets callers treat failure like arrival.
    pathMovePath.ClearCorners();
    pathMoveWayPoints.clear();
    pathMoveStartPos = transform()->position();
    pathMoveFindResult = engine::NavMesh::FindPath(pathMoveStartPos, newDestPos, Unit::allUnitsNavLayerMask, pathMovePath) &&
                         !pathMovePath.corners.empty();
    if (pathMoveFindResult) pathMoveWayPoints = pathMovePath.corners;
    else pathMoveWayPoints.push_back(pathMoveStartPos);
    pathMoveStepHeading = 0;
    pathMoveStepSafe = 0;
    pathMoveEnable = true;
}

void UnitAI::pathMoveUpdateTarget(const engine::Vector3& newDestPos) {
    if (pathMoveEnable && !pathMoveWayPoints.empty()) {
        // The path is kept while its end lies close enough to the new destination, and the
        // tolerance grows with distance to avoid replanning for a far target's small moves. With a
        // ratio of 0.1 and a base distance of 1, a target 10 away may drift by the root of 1 + 1,
        // about 1.41. A stuck unit replans regardless.
        const float drift = Vector3B::HSqrDistance(pathMoveWayPoints.back(), newDestPos);
        const float ratio = SMOOTH_TARGET_RATIO * SMOOTH_TARGET_RATIO;
        const float keep = ratio * Vector3B::HSqrDistance(transform()->position(), newDestPos) +
                           SMOOTH_TARGET_DIST * SMOOTH_TARGET_DIST;
        if (drift <= keep && !isExpectMoveAndFail()) return;
    }
    pathMoveBegin(newDestPos);
}

bool UnitAI::onUpdatePathMove() {
    if (!pathMoveEnable) return false;
    Unit* u = unitComponent.Get();
    const float dt = engine::Time::deltaTime();
    const float speed = u->CurMoveSpeedW();
    const float step = speed * dt;
    const engine::Vector3 me = transform()->position();
    const int last = static_cast<int>(pathMoveWayPoints.size()) - 1;
    engine::Vector3 toWp = pathMoveWayPoints[static_cast<size_t>(pathMoveStepHeading)] - me;
    float m = Vector3B::HMagnitude(toWp);
    // A waypoint counts as reached within an eighth of this frame's step: at speed 4 and a frame
    // of 0.05 s the step is 0.2 and the limit 0.025. Several close waypoints can be passed in one
    // frame. Reaching the last one ends the move and returns false without setting an action.
    while (m < step * 0.125f) {
        if (pathMoveStepHeading >= last) {
            pathMoveEnd();
            return false;
        }
        pathMoveWayPoints[static_cast<size_t>(pathMoveStepHeading)] = me;
        ++pathMoveStepHeading;
        pathMoveStepSafe = pathMoveStepHeading;
        toWp = pathMoveWayPoints[static_cast<size_t>(pathMoveStepHeading)] - me;
        m = Vector3B::HMagnitude(toWp);
    }
    // If the step would overshoot the waypoint, the speed is lowered to land on it exactly: a step
    // of 0.2 with 0.1 left gives half speed. The overshoot case implies a nonzero dt, and the m >
    // 0 test guards the other division.
    engine::Vector3 v = step > m ? toWp / dt : (m > 0 ? toWp * (speed / m) : engine::Vector3::zero);
    v.y = 0;
    u->setPendingAction(ActionEnum::WALK, v);
    setExpectMove(me, v * dt);
    return true;
}

// --- dispersal ----------------------------------------------------------------------------------

engine::Vector3 UnitAI::getDispersedPos(IAttacked* moveTarget, int& dispersingType) {
    return getDispersedPos(moveTarget->transform()->position(), moveTarget, dispersingType);
}

engine::Vector3 UnitAI::getDispersedPos(const engine::Vector3& targetPos, IAttacked* moveTarget, int& dispersingType) {
    const float now = engine::Time::time();
    const engine::Vector3 me = transform()->position();
    const engine::Vector3 toGoal = targetPos - me;
    const float g = Vector3B::HMagnitude(toGoal);
    // The allowed drift is the root of (g/4)² + 2², so it is never below 2 and grows with
    // distance. At g = 8 it is about 2.83.
    const bool targetMoved =
        Vector3B::HDistance(targetPos, lastDispersedTargetPos) > std::sqrt(g * g * 0.0625f + 4);
    // A search runs at most about once a second, and only if there is no detour, the target has
    // moved or the detour has expired. Requiring g to exceed both radii also keeps the division by
    // g below valid.
    if (!aiPara.disperseMoveDisable && now - lastDispersedDetectTime > 1 && g > bodyRadius + curTargetBodyRadius &&
        (!lastDispersedPosFlag || targetMoved || now > lastDispersedExpireTime)) {
        // F points to the goal and S to its right, which gives a local frame with x sideways and z
        // forward. In it the goal is simply (0, 0, g).
        const engine::Vector3 F(toGoal.x / g, 0, toGoal.z / g);
        const engine::Vector3 S(F.z, 0, -F.x);
        auto& A = *nearUnitListA;
        auto& B = *nearUnitListB;
        A.clear();
        B.clear();
        Unit* own = unitComponent.Get();
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(me, bodyRadius + 2 + 2, *Unit::allUnitsLayerMask)) {
            if (!c->enabled()) continue;
            Unit* other = Unit::getUnit(c);
            // The target has to be left out, or the unit would plan a way around the very thing it
            // wants to reach.
            if (!other || other == own || static_cast<IAttacked*>(other) == moveTarget) continue;
            if (other->stats() && other->stats()->IsDead()) continue;
            if (A.size() >= static_cast<size_t>(DISPERSE_CAPACITY)) break;
            UnitDisperseData d;
            d.foundUnit = other;
            d.blockerBodyRadius = other->bodyRadius();
            // The margin is subtracted here but added to side further down, so a corner chosen
            // beside a unit lies clear of that same unit's limit.
            d.centerDistLimit = d.blockerBodyRadius + bodyRadius - COLLISION_MARGIN;
            d.blockerFromMe = other->transform()->position() - me;
            d.blockerFromMeLength = Vector3B::HMagnitude(d.blockerFromMe);
            d.blockerFromMeR = engine::Vector3(Vector3B::HDotProduct(d.blockerFromMe, S), 0,
                                               Vector3B::HDotProduct(d.blockerFromMe, F));
            A.push_back(d);
        }
        if (!A.empty()) {
            const engine::Vector3 G(0, 0, g);
            // Pa is the corner for passing on the right and Pb for passing on the left. Both start
            // at the goal and are pushed outward by blocking units.
            engine::Vector3 Pa = G, Pb = G;
            engine::Vector3 dirA(0, 0, 1), dirB(0, 0, 1);
            float lenA = g, lenB = g;
            // A unit blocks if its centre is too near the line to P, or, when it lies beyond the
            // end, too near P itself. Units behind the start never block.
            auto blocks = [](const UnitDisperseData& q, const engine::Vector3& P, const engine::Vector3& dir, float len) {
                const engine::Vector3& r = q.blockerFromMeR;
                const float along = r.x * dir.x + r.z * dir.z;
                if (along > 0 && along < len && std::fabs(r.z * dir.x - r.x * dir.z) < q.centerDistLimit) return true;
                return along >= len && Vector3B::HDistance(r, P) < q.centerDistLimit;
            };
            const size_t passes = std::min<size_t>(A.size(), 4);
            // Moving a corner can bring a unit into the way that was clear before, so units that
            // blocked neither side are tested again, for at most four passes.
            for (size_t pass = 0; pass < passes; ++pass) {
                for (const UnitDisperseData& q : A) {
                    const engine::Vector3& r = q.blockerFromMeR;
                    const float side = bodyRadius + q.blockerBodyRadius + COLLISION_MARGIN;
                    const bool right = blocks(q, Pa, dirA, lenA);
                    if (right) {
                        const float x = r.x + side;
                        // This is the slope test x/r.z > Pa.x/Pa.z written without division, so
                        // only a corner further to the right replaces Pa. With the goal at 10, a
                        // unit at (0.2, 5) and a side of 1.1, Pa becomes (1.3, 5) and Pb (-0.9,
                        // 5).
                        if (x * Pa.z > Pa.x * r.z) {
                            Pa = engine::Vector3(x, 0, r.z);
                            lenA = Vector3B::HMagnitude(Pa);
                            dirA = Pa / lenA;
                        }
                    }
                    const bool left = blocks(q, Pb, dirB, lenB);
                    if (left) {
                        const float x = r.x - side;
                        if (x * Pb.z < Pb.x * r.z) {
                            Pb = engine::Vector3(x, 0, r.z);
                            lenB = Vector3B::HMagnitude(Pb);
                            dirB = Pb / lenB;
                        }
                    }
                    if (!right && !left) B.push_back(q);
                }
                if (B.empty()) break;
                std::swap(A, B);
                B.clear();
            }
            // Compares the full lengths by way of each corner. In the example above the left way
            // is about 10.16 against 10.33, so left wins; a tie goes right.
            const bool takeLeft = lenB + Vector3B::HDistance(Pb, G) < lenA + Vector3B::HDistance(Pa, G);
            const engine::Vector3 P = takeLeft ? Pb : Pa;
            // An x of 0 means that no corner moved, so the direct way is kept and no detour is
            // stored.
            if (P.x != 0) {
                const float len = Vector3B::HMagnitude(P);
                // Stretches the detour past the corner along the same ray by a random extra
                // distance, which varies the spot between units and searches.
                const float k = (len + engine::Random::value()) / len;
                lastDispersedPos = me + S * (k * P.x) + F * (k * P.z);
                lastDispersedMyPos = me;
                lastDispersedTargetPos = targetPos;
                lastDispersedNeedDash = false;
                lastDispersedPosFlag = true;
                lastDispersedExpireTime = now + 0.5f;
            }
        }
        // Stamped even if nothing was found, so that an empty search also counts toward the
        // one-second limit.
        lastDispersedDetectTime = now;
        A.clear();
        B.clear();
    }
    if (!lastDispersedPosFlag) {
        dispersingType = 0;
        return targetPos;
    }
    const engine::Vector3 Dv = Vector3B::HDifference(lastDispersedPos, lastDispersedMyPos);
    const float dd = Vector3B::HSqrMagnitude(Dv);
    // True once the unit has crossed the line through the detour point at right angles to the
    // detour. From then on it heads for the target shifted by the detour, and any part pointing
    // back along the detour is removed so that it does not turn round. The dd test covers a detour
    // of zero length.
    if (Vector3B::HDotProduct(me - lastDispersedMyPos, Dv) >= dd) {
        engine::Vector3 P = targetPos + Dv;
        const float back = Vector3B::HDotProduct(P - me, Dv);
        if (back < 0 && dd > 0) P -= Dv * (back / dd);
        dispersingType = 2;
        return P;
    }
    dispersingType = 1;
    return lastDispersedPos;
}

// --- evasion and the wake-up dash ---------------------------------------------------------

void UnitAI::warnDamageLine(IAttacker* sourceUnit, const engine::Vector3& startPos, const engine::Vector3& lineDir,
                            float lineDist, bool isNearest) {
    (void)lineDist, (void)isNearest;
    Unit* u = unitComponent.Get();
    if (!u || !aiPara.analyzeAction) return;
    // Sides whose ids differ at most in the lowest bit are treated as one: 2 and 3 give 1 and are
    // ignored, 2 and 4 give 6 and go on.
    if (sourceUnit && (sourceUnit->SideId() ^ u->SideId()) < 2) return;
    const float now = engine::Time::time();
    const engine::Vector3 me = transform()->position();
    const engine::Vector3 v = me - startPos;
    const float along = Vector3B::HDotProduct(v, lineDir);
    // perp is the signed distance from the line along N. When it is negative both are flipped, so
    // N points from the line toward the unit's own side.
    float perp = v.z * lineDir.x - v.x * lineDir.z;
    engine::Vector3 N(-lineDir.z, 0, lineDir.x);
    if (perp < 0) {
        N = engine::Vector3(lineDir.z, 0, -lineDir.x);
        perp = -perp;
    }
    const float t = along / 15 + 0.35f;
    const float speed = u->CurMoveSpeedW();
    // The spare distance if the unit walks away from the line for the time t. With perp 0.2, along
    // 15, speed 4 and radius 0.5 it is 0.2 + 5.4 - 0.75 = 4.85. Below zero it cannot get clear in
    // time and does not try; above, more room raises the chance to evade.
    float room = perp + t * speed - bodyRadius - 0.25f;
    if (room < 0) return;
    const float r = bodyRadius + 0.25f;
    const float f = std::clamp((room - WARN_ARROW_BOSS_SPARE_LOW * r) /
                                   ((WARN_ARROW_BOSS_SPARE_HIGH - WARN_ARROW_BOSS_SPARE_LOW) * r),
                               0.f, 1.f);
    const float p = WARN_ARROW_BOSS_EVADE_PROB_LOW + (WARN_ARROW_BOSS_EVADE_PROB_HIGH - WARN_ARROW_BOSS_EVADE_PROB_LOW) * f;
    if (!Chance(p)) return;
    // Evasion reuses the dispersal fields, so getDispersedPos hands out this goal and
    // moveTowardTarget carries out the dash if one is asked for.
    lastDispersedPosFlag = true;
    lastDispersedNeedDash = false;
    if (u->LatestActionEnum() == ActionEnum::MELEE_ATTACK) {
        if (aiPara.dashOnArrowProb > 0 && Chance(aiPara.dashOnArrowProb)) {
            if (u->bufferedAction) {
                // The buffered action goes back to the unit before the pointer is cleared;
                // otherwise it could run in place of the dash.
                u->releaseAction(u->bufferedAction);
                u->bufferedAction = nullptr;
            }
            delayAttackFlag = 2;
            delayAttackTime = now + 0.6f;
            lastDispersedNeedDash = true;
        }
        room = 0;
    }
    // This puts the unit r + perp/2 from the line, never less than r. With r 0.75 and perp 0.5 it
    // moves 0.5 and ends 1.0 away.
    engine::Vector3 goal = me + N * (r - perp / 2);
    if (curTarget) {
        const engine::Vector3 toT = curTarget->transform()->position() - me;
        const float s = Vector3B::HDotProduct(toT, lineDir);
        const float sign = s > 0 ? 1.f : (s < 0 ? -1.f : 0.f);
        // Also leans toward the target along the line, except in a melee attack, where room is 0.
        // The sideways part is clamped at 0 so that a target across the line cannot pull the unit
        // back over it.
        goal += lineDir * (room * speed / 15 * sign) + N * std::max(Vector3B::HDotProduct(toT, N), 0.f);
    }
    lastDispersedPos = goal;
    lastDispersedMyPos = me;
    lastDispersedTargetPos = sourceUnit ? sourceUnit->transform()->position() : startPos;
    // Counts as a fresh search, which keeps getDispersedPos from replacing the evasion goal for
    // the next second.
    lastDispersedDetectTime = now;
    lastDispersedExpireTime = now + t;
}

void UnitAI::onBeforeHit(IAttacker* attacker) {
    Unit* u = unitComponent.Get();
    if (!u) return;
    const float now = engine::Time::time();
    if (aiPara.wakeupDashProb > 0 && Chance(aiPara.wakeupDashProb) &&
        now < lastWakeupTime + normalAttackDelay + WAKEUP_DASH_TIME_LIMIT &&
        (accepting() || u->LatestActionEnum() == ActionEnum::MELEE_ATTACK) &&
        u->LatestActionEnum() != ActionEnum::DASH_STEP && stepSkillInfo) {
        // With neither a target nor an attacker the aim is the unit's own position, so d is zero
        // and the scatter below alone decides the direction.
        engine::Vector3 aim = curTarget ? curTarget->transform()->position()
                                        : (attacker ? attacker->transform()->position() : transform()->position());
        engine::Vector3 d = aim - transform()->position();
        const float near = normalAttackRange + 5;
        if (Vector3B::HSqrMagnitude(d) <= near * near) {
            // Near the aim, the end point is scattered within a circle of both radii together, so
            // the dash direction varies. Farther away it heads straight for the aim.
            const engine::Vector2 disc = engine::Random::insideUnitCircle();
            const float s = curTargetBodyRadius + bodyRadius;
            d.x += disc.x * s;
            d.z += disc.y * s;
        }
        u->setPendingAction(ActionEnum::DASH_STEP, stepSkillInfo.Get(), engine::Mathf::Atan2(d.x, d.z) * engine::Mathf::Rad2Deg,
                            0, 1);
        u->addProtectFurtherDamage(WAKEUP_DASH_INVINCIBLE_TIME);
    }
    // Runs whether or not a dash was made. Only the first guest is kept, as 0 stands for none yet.
    if (attacker && attacker->IsGuestTarget() && hostileGuestID == 0) hostileGuestID = attacker->GetInstanceID();
}
