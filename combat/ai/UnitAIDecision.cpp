// UnitAI: the combat decision of a step with a target — combo continuation,
// reading the target, skill choice, facing, line of sight, the attack delay
// and yielding to others — and the line-of-sight cache.
#include <algorithm>
#include <cmath>

#include "combat/actions/UnitActions.h"
#include "combat/ai/UnitAI.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/ILearnSkill.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "foundation/geometry/Vector3B.h"
#include "profile/defs/CharInfo.h"

namespace {
// A probability succeeds when it exceeds a uniform draw in [0, 1].
bool Chance(float p) { return p > engine::Random::value(); }

bool IsOwnAttack(ActionEnum a) { return a == ActionEnum::MELEE_ATTACK || a == ActionEnum::SKILL_ATTACK_AI; }

bool Busy(const Unit* u) { return !u->isAcceptingAction(); }
}  // namespace

float UnitAI::yaw() const { return transform()->eulerAngles().y; }

// Sets pitch and roll to zero as well, so the unit stays upright whatever its rotation was before.
void UnitAI::setYaw(float y) { transform()->SetRotation(engine::Quaternion::Euler(0, y, 0)); }

// Turns by at most maxDelta degrees along the shorter way round. Callers pass a speed times dt,
// which keeps the turn rate independent of the step length.
void UnitAI::turnToward(float targetYaw, float maxDelta) {
    setYaw(engine::Mathf::MoveTowardsAngle(yaw(), targetYaw, maxDelta));
}

// Needs a current target and a live unit, since both are used at once. A busy unit is dealt with
// first and returns early. After that, each test only clears canNormal or canSkill, and whatever
// survives becomes one pending action. If nothing survives, the step ends in moveTowardTarget.
void UnitAI::onUpdateTarget() {
    Unit* u = unitComponent.Get();
    const float now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    engine::Vector3 targetPos = curTarget->transform()->position();
    engine::Vector3 toTarget = targetPos - transform()->position();
    // D is horizontal, so all range checks below ignore a height difference between the unit and
    // its target.
    float D = Vector3B::HMagnitude(toTarget);
    float targetYaw = Vector3B::EulerY(toTarget);
    WeaponOnHandCategory* motion = u->meleeWeaponMotion.Get();
    const bool hasNormal = motion && !motion->normalAttackSeq.empty();

    // Runs on every way out of this method. It captures toTarget by reference, so it turns toward
    // the predicted position if part B replaces it. Refreshing lastAttackingTime during the swing
    // makes the later attack delay count from the last step of the attack, not from its start.
    auto upkeep = [&] {
        const ActionEnum latest = u->LatestActionEnum();
        if (latest == ActionEnum::MELEE_ATTACK || latest == ActionEnum::SKILL_ATTACK) {
            if (aiPara.attackingAngularSpeed > 0) turnToward(Vector3B::EulerY(toTarget), aiPara.attackingAngularSpeed * dt);
            lastAttackingTime = now;
        }
    };

    // A. Busy: continue the combo inside the buffer window, or keep turning.
    if (u->ControlDisabled() || Busy(u)) {
        // A combo step is rolled only while the buffer window is open, nothing is buffered yet and
        // no earlier refusal is still running.
        if (!u->ControlDisabled() && u->acceptingBufferedActionFlag != BufferedActionWindow::CLOSED &&
            !u->bufferedAction && hasNormal && (delayAttackFlag != 2 || now > delayAttackTime)) {
            // Without a current action the sequence number is taken as -1, so next becomes 0.
            const int next = (u->curAction ? u->curAction->NormalAttackSeq() : -1) + 1;
            const auto& probs = aiPara.comboProbArray;
            // A short table simply ends the combo: steps past its end never come.
            const float p = next >= 0 && static_cast<size_t>(next) < probs.size() ? probs[static_cast<size_t>(next)] : 0.f;
            const int len = static_cast<int>(motion->normalAttackSeq.size());
            // The move wraps round while next keeps counting. With 3 moves and 5 probabilities,
            // next = 4 is rolled with probs[4] and plays move 1. A negative next has probability
            // 0, so it never gets as far as indexing the sequence.
            const int step = next < len ? next : next % len;
            // The draw comes last, so a target out of range uses up no random number. Moving it
            // forward would change the random sequence, and with it the replay of a battle.
            if (bodyRadius <= D && D <= normalAttackRange + curTargetBodyRadius && Chance(p)) {
                u->setBufferedAction(ActionEnum::MELEE_ATTACK, motion->normalAttackSeq[static_cast<size_t>(step)].Get(),
                                     engine::Mathf::MoveTowardsAngle(yaw(), targetYaw, COMBO_MAX_TURN), next, 1);
            } else {
                // Being out of range counts as a refusal too. Without this delay the roll would be
                // repeated on every step of the window, and even a small probability would soon
                // succeed.
                delayAttackFlag = 2;
                delayAttackTime = now + NO_COMBO_DELAY_TIME;
            }
        } else {
            const ActionEnum latest = u->LatestActionEnum();
            if (latest == ActionEnum::SKILL_ATTACK_AI) {
                turnToward(targetYaw, TURN_SPEED * dt);
            } else if (latest == ActionEnum::BEING_HIT) {
                // Remembered until the next attack starts, which then faces the target at once
                // instead of turning at TURN_SPEED.
                allowWakeupTurn = true;
                if (u->isWakingUp()) lastWakeupTime = now;
            }
        }
        upkeep();
        return;
    }

    // B. Reading the target.
    bool threat = false;
    float extra = 0;
    float delay = 0;
    float gap = FLT_MAX;
    Unit* tu = curTargetUnit;
    if (aiPara.analyzeAction && tu) {
        if (Busy(tu)) {
            const ActionEnum ta = tu->LatestActionEnum();
            if (ta == ActionEnum::DASH_STEP) {
                float endDelay = 0;
                // During a dash step the unit aims at where the dash will end, so the distance,
                // direction and yaw must all be worked out again from that point.
                targetPos = tu->calcSkillEndPosition(endDelay);
                toTarget = targetPos - transform()->position();
                D = Vector3B::HMagnitude(toTarget);
                targetYaw = Vector3B::EulerY(toTarget);
            } else if (ta == ActionEnum::MELEE_ATTACK) {
                if (const SkillEvent* ev = tu->getNextAttackEvent()) {
                    // Time left until the target's hit. The time since the action's last update is
                    // added to its played time: an event at 0.5 s, 0.2 s played and an update 0.02
                    // s ago leave 0.28 s.
                    delay = ev->eventTime - (tu->curActionPlayedTime + now - tu->lastUpdateCurActionTime);
                    gap = getDistFromAttackEvent(tu, *ev);
                    threat = true;
                }
            }
        } else if (D > curTargetBodyRadius) {
            // Grants up to 0.5 extra reach against a target that faces this unit, falling to 0
            // when it stands sideways or turned away. The test on D above also keeps this division
            // away from zero.
            extra = std::max(-Vector3B::HDotProduct(tu->transform()->forward(), toTarget), 0.f) * 0.5f / D;
        }
    }

    // C. What may attack.
    bool canNormal = hasNormal && D <= extra + normalAttackRange + curTargetBodyRadius &&
                     (!isNormalAttackBullet || lineOfSightTest());
    UnitAttribCPN* stats = u->stats();
    if (skillAttackRange && stats) {
        if (now >= nextSkillIdExpireTime) {
            nextSkillId = -1;
            // A failed choice is also kept, for one second, so the probability is rolled about
            // once a second and not on every step.
            nextSkillIdExpireTime = now + 1;
            if (D <= maxSkillAttackRange + curTargetBodyRadius + READY_SKILL_EXTRA_DIST && Chance(aiPara.skillAttackProb)) {
                const std::vector<const ILearnSkill*> usable = stats->usableSkills();
                // Collects the skills that are learned, in range and affordable as bits, so that
                // one draw can pick evenly among them. The limit of 32 matches the width of the
                // mask, and the bit number is also the index into skillAttackRange and the
                // character's skillAttacks.
                uint32_t mask = 0;
                int n = 0;
                const size_t limit = std::min<size_t>({usable.size(), skillAttackRange->size(), 32});
                for (size_t i = 0; i < limit; ++i) {
                    const ILearnSkill* learned = usable[i];
                    SkillInfo* skill = learned ? learned->skillInfo() : nullptr;
                    if (!skill || learned->skilllevel() < 1) continue;
                    if (D > (*skillAttackRange)[i] + curTargetBodyRadius) continue;
                    if (!stats->canPaySkillCost(static_cast<int>(i), skill, learned->skilllevel())) continue;
                    mask |= 1u << i;
                    ++n;
                }
                if (n > 0) {
                    int k = engine::Random::Range(0, n);
                    for (int i = 0; i < 32; ++i) {
                        if (!(mask & (1u << i))) continue;
                        // k counts down over the set bits only. With bits 1, 3 and 4 set and k =
                        // 1, bit 1 is passed over and skill 3 is chosen.
                        if (k-- == 0) {
                            nextSkillId = i;
                            break;
                        }
                    }
                    // A chosen skill is kept for two seconds, giving the attack delay time to run
                    // out before the choice is made again.
                    nextSkillIdExpireTime = now + 2;
                }
            }
        }
    }
    // The range is tested again because the choice may be up to two seconds old and the target may
    // have moved since.
    bool canSkill = nextSkillId >= 0 && skillAttackRange && static_cast<size_t>(nextSkillId) < skillAttackRange->size() &&
                    D <= (*skillAttackRange)[static_cast<size_t>(nextSkillId)] + curTargetBodyRadius;
    // Within the own body radius the direction to the target says little, so the facing test is
    // left out there.
    if ((canNormal || canSkill) && D > bodyRadius &&
        Vector3B::HDotProduct(toTarget, transform()->forward()) < 0) {
        canNormal = canSkill = false;  // behind: turn first
    }
    if (canNormal || canSkill) {
        // A shooter needs a free line for its skills too, not just for the normal attack. A unit
        // that does not shoot holds back while its target is being hit.
        if (isNormalAttackBullet && !lineOfSightTest()) canNormal = canSkill = false;
        else if (!isNormalAttackBullet && tu && tu->LatestActionEnum() == ActionEnum::BEING_HIT)
            canNormal = canSkill = false;
    }
    // Gives up a normal attack that would land after the target's own hit while this unit is still
    // close to the hit area. With delay 0.2, a gap of 0.5 gives -0.1 and cancels the attack, while
    // a gap of 1.5 gives 0.9 and lets it go on. Skills are not held back by this.
    if (canNormal && threat && delay < normalAttackDelay && gap - 3 * delay < 0.2f) canNormal = false;

    // D. Attack delay.
    if (!(canNormal || canSkill) || aiPara.noDelayAttack) {
        // Losing the chance to attack discards a running delay, so a fresh one is drawn when the
        // chance returns. With noDelayAttack, regularAttackTime is not tested either.
        delayAttackFlag = 0;
    } else {
        // The delay is drawn once and then left to run. Drawing it on every step would keep
        // pushing the attack away.
        if (delayAttackFlag != 1) {
            delayAttackFlag = 1;
            const float k = 1.01f - aiPara.attackInitiative;
            const float recent = std::clamp(lastAttackingTime + 1 - now, 0.f, 1.f);
            const float T = aiPara.analyzeAction ? 0.2f : 0.3f;
            const float U = aiPara.analyzeAction ? 0.1f : 0.2f;
            // With initiative 0.51, k is 0.5. A unit with analyzeAction that has just attacked
            // then waits 0.05 to 0.45 s, and one whose last attack is over a second old waits 0.05
            // to 0.2 s.
            delayAttackTime = now + engine::Random::Range(k * U, U + k * (0.5f * recent + T));
            // When both attacks are possible, a second roll may drop the skill. The next choice is
            // then put off until just after the delay, which leaves room for the normal attack.
            if (canNormal && canSkill && !Chance(aiPara.skillAttackProb)) {
                nextSkillId = -1;
                nextSkillIdExpireTime = delayAttackTime + 0.1f;
                canSkill = false;
            }
        }
        const bool due = now >= delayAttackTime && now >= regularAttackTime;
        canNormal = canNormal && due;
        canSkill = canSkill && due;
    }

    // E. Attack, unless others already swing at the target.
    if (canSkill || canNormal) {
        int crowd = 0;
        for (IAttacker* a : curTarget->TargetByList()) {
            auto* other = dynamic_cast<Unit*>(a);
            if (other && other != u && IsOwnAttack(other->LatestActionEnum())) ++crowd;
        }
        // With one or more others swinging, the chance to join is the initiative divided by their
        // number: 0.5 against two attackers gives 0.25.
        if (crowd == 0 || aiPara.noDelayAttack ||
            aiPara.attackInitiative > engine::Random::value() * static_cast<float>(crowd)) {
            float facing;
            if (allowWakeupTurn) {
                facing = targetYaw;
                allowWakeupTurn = false;
            } else {
                facing = engine::Mathf::MoveTowardsAngle(yaw(), targetYaw, TURN_SPEED * dt);
            }
            if (canSkill) {
                CharInfo* info = unitCharInfo.Get();
                SkillInfo* skill = info && static_cast<size_t>(nextSkillId) < info->skillAttacks.size()
                                       ? info->skillAttacks[static_cast<size_t>(nextSkillId)].Get()
                                       : nullptr;
                const ActionEnum kind =
                    skill && skill->useReadySkill ? ActionEnum::SKILL_ATTACK_AI : ActionEnum::SKILL_ATTACK;
                u->setPendingAction(kind, skill, facing, nextSkillId, stats->getSkilllevel(nextSkillId, skill));
                nextSkillId = -1;
                // The pause before the next skill choice shrinks as the probability grows: 10 s at
                // 0, 8 s at 0.25 and 5 s at 1.
                nextSkillIdExpireTime = now + 10 / (aiPara.skillAttackProb + 1);
            } else {
                u->setPendingAction(ActionEnum::MELEE_ATTACK, motion->normalAttackSeq[0].Get(), facing, 0, 1);
            }
            delayAttackFlag = 0;
            regularAttackTime = now + aiPara.regularAttackPeriod;
            upkeep();
            return;
        }
        // Yielding sets the flag to 1 so that the next step waits out this half to one second
        // instead of drawing a new delay over it.
        delayAttackFlag = 1;
        delayAttackTime = now + engine::Random::Range(0.5f, 1.f);
    }

    moveTowardTarget(toTarget, D, gap, threat);
    upkeep();
}

// Estimates how far this unit's body is from the area the event will hit; zero or less means it is
// touched. Other event types return FLT_MAX, so they never hold back an attack.
float UnitAI::getDistFromAttackEvent(Unit* source, const SkillEvent& sve) const {
    if (sve.skillEventType != SkillEventEnum::DAMAGE_SINGLE && sve.skillEventType != SkillEventEnum::DAMAGE_MULTIPLE)
        return FLT_MAX;
    Unit* own = unitComponent.Get();
    // Works in the attacker's own frame and subtracts the movement its action makes by the time of
    // the event.
    const engine::Vector3 p =
        source->transform()->InverseTransformPoint(transform()->position()) - source->getLocomotionDelta(sve.eventTime);
    const float ownRadius = own ? own->bodyRadius() : bodyRadius;
    const float py = ((own ? own->bodyHeight() : 0.f) - source->bodyHeight()) / 2 + p.y;
    const float R = source->bodyRadius() + ownRadius;
    const float H = std::sqrt(p.x * p.x + p.z * p.z);

    const engine::Vector3 dim = sve.paraPos;
    const float cz = dim.z / 2;
    // The box reaches dim.x to either side but runs forward from 0 to dim.z. For dim.x = 1, dim.z
    // = 4 and a point at x = 2, z = 5, both excesses are 1, so the corner distance is 1.41 less R.
    const float ex = std::max(std::fabs(p.x) - dim.x, 0.f);
    const float ey = std::max(std::fabs(py) - dim.y, 0.f);
    const float ez = std::max(std::fabs(p.z - cz) - dim.z / 2, 0.f);
    (void)ey;  // height is not tested
    float box = std::max(ex, ez) - R;
    if (ex > 0 && ez > 0) box = std::sqrt(ex * ex + ez * ez) - R;

    const float a = sve.paraEulerAngles.y;
    const float radius = sve.paraEulerAngles.z;
    float sector = H - radius - R;
    const float ca = std::cos(a * engine::Mathf::Deg2Rad);
    const float sa = std::sin(a * engine::Mathf::Deg2Rad);
    if (a < 90) {
        // Each term is the signed distance beyond one straight edge of the sector, with a as its
        // half angle. The largest excess over arc and edges counts.
        sector = std::max({sector, ca * p.x - sa * p.z - ownRadius, -ca * p.x - sa * p.z - ownRadius});
    } else if (a < 180) {
        sector = std::max(sector, -p.z - radius * ca - ownRadius);
    }
    // The nearer of the two shapes decides.
    return std::min(box, sector);
}

bool UnitAI::lineOfSightTest() {
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = curTarget->transform()->position();
    const engine::Vector3 d = to - from;
    const float reach = bodyRadius + curTargetBodyRadius;
    // Bodies that touch or overlap need no cast, and the cached answer is left as it was.
    if (d.sqrMagnitude() < reach * reach) return true;
    if (lastLOSTest) {
        // A free line is reused while both ends stay near it. A blocked one is reused only while
        // the source is before the obstacle and the target behind it. Only positions decide this,
        // not the age of the answer.
        const bool holds = lastLOSResult ? insideLightOfSightVol(from, 0) && insideLightOfSightVol(to, 0)
                                         : insideLightOfSightVol(from, 1) && insideLightOfSightVol(to, 2);
        if (holds) return lastLOSResult;
    }
    const float length = d.magnitude();
    // Unit layers are taken out, so other units never block the line.
    const int32_t mask = Bullet::CollideLayerMask() & ~*Unit::allUnitsLayerMask;
    engine::RaycastHit hit;
    // The cast skips what it overlaps at its start, so the shooter's own
    // surroundings never block its line.
    const bool blocked = length > 0 && engine::Physics::SphereCast(from, LOS_CAST_RADIUS, d / length, hit, length, mask);
    if (blocked) lastLOSCollidePos = hit.point;
    lastLOSTest = true;
    lastLOSResult = !blocked;
    lastLOSSourcePos = from;
    lastLOSTargetPos = to;
    return lastLOSResult;
}

// t and c are projections scaled by the line's length, so they compare directly with LL. On a line
// of length 10 with the hit 4 along it, c is 40 and LL is 100.
bool UnitAI::insideLightOfSightVol(const engine::Vector3& pos, int intervalType) const {
    const engine::Vector3 L = lastLOSTargetPos - lastLOSSourcePos;
    const engine::Vector3 v = pos - lastLOSSourcePos;
    const float t = engine::Vector3::Dot(v, L);
    const float LL = L.sqrMagnitude();
    const float c = lastLOSResult ? 0.5f : engine::Vector3::Dot(lastLOSCollidePos - lastLOSSourcePos, L);
    switch (intervalType) {
        case 0:
            if (t < 0 || t > LL) return false;
            break;
        case 1:
            if (t < 0 || t >= c) return false;
            break;
        case 2:
            if (t >= LL || t <= c) return false;
            break;
        default: break;
    }
    // The squared cross product equals the squared sideways distance times LL, which avoids a root
    // and a division. On a line of length 10 the bound is 6.25: 0.2 to the side gives 4 and
    // passes, 0.3 gives 9 and fails.
    return engine::Vector3::Cross(v, L).sqrMagnitude() <= LOS_REUSE_RADIUS_SQ * LL;
}
