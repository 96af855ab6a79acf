// The playback of one exchange between two formations and the closing of
// gaps afterwards. Both formations run the same step at the same time; each
// step is started once and updated until it reports that it is finished.
#include <cmath>

#include "combat/data/DamageType.h"
#include "combat/soldiers/SoldierGroup.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "profile/defs/CharInfo.h"

namespace {

// Heading in degrees from one point to another about the vertical axis.
float HeadingTo(const engine::Vector3& from, const engine::Vector3& to) {
    // With x as the first argument, 0 degrees points along +z and 90 along +x.
    return std::atan2(to.x - from.x, to.z - from.z) * 57.29577951308232f;
}

}  // namespace

bool SoldierGroup::sameDamageType() const {
    // Without an opponent there is no match, which also rules out striking back.
    if (!opponentGroup) return false;
    return CharInfo::getWeaponDamageType(getCurWeaponType()) ==
           CharInfo::getWeaponDamageType(opponentGroup->getCurWeaponType());
}

bool SoldierGroup::meleeAttacker(bool isAttacker) const {
    return isAttacker && CharInfo::getWeaponDamageType(getCurWeaponType()) == DamageType::PHY_MELEE;
}

// Moves x toward the target by at most MOVE_STEP_MAX; true once it is there.
bool SoldierGroup::moveXToward(float targetX) {
    // Moves by a fixed distance per call, not by elapsed time. From x 0 to 25 the calls give 10,
    // 20 and 25, and the third returns true; landing exactly on the target avoids overshooting.
    engine::Vector3 p = position();
    if (std::fabs(p.x - targetX) > MOVE_STEP_MAX) {
        p.x += p.x < targetX ? MOVE_STEP_MAX : -MOVE_STEP_MAX;
        SetPosition(p);
        return false;
    }
    p.x = targetX;
    SetPosition(p);
    return true;
}

// Sets up a step once, for the attacker and the defender alike. opponentGroup should be set
// beforehand, and the steps need their order, since later ones go back to positions that MOVE_STEP
// and HITTED_STEP record.
void SoldierGroup::playbackAttackStartStep(bool isAttacker, int step) {
    switch (step) {
        case MOVE_STEP: moveOrigin = position(); break;
        case ATTACK_STEP:
            if (isAttacker || strikesBack(isAttacker)) {
                groupStartAnim(Soldier::AnimEnum::ATTACK);
                // Every standing soldier turns by the heading between the two formations, not by
                // one of his own, so the ranks stay parallel.
                const float yaw = opponentGroup ? HeadingTo(position(), opponentGroup->position()) : 0.f;
                for (const auto& s : soldierArray)
                    if (s && s->active()) s->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
            }
            break;
        case EFFECT_STEP: break;
        case HITTED_STEP:
            if (isAttacker) {
                effectStepEnable = false;
                if (sameDamageType() && fightBack) stepOrigin = position();
            } else {
                if (sameDamageType() && fightBack) effectStepEnable = false;
                // Recorded under the same conditions in which DYING_STEP returns a formation to
                // stepOrigin; changing one without the other would send it to an old position.
                stepOrigin = position();
            }
            break;
        case DYING_STEP:
            if (!isAttacker || (sameDamageType() && fightBack)) {
                SetPosition(stepOrigin);
                groupStartAnim(Soldier::AnimEnum::HITTED);
            }
            break;
        case HOME_STEP:
            // Undoes the turn made in ATTACK_STEP, for the same formations that made it.
            if (isAttacker || strikesBack(isAttacker))
                for (const auto& s : soldierArray)
                    if (s && s->active()) s->transform()->SetLocalRotation(engine::Quaternion::identity);
            groupStartAnim(Soldier::AnimEnum::IDLE);
            break;
        case REFILL_VACANCY_STEP: clearDeadSoldier(); break;
        default: break;
    }
}

// Returns true once the step is over for this formation; stepTime is the seconds since the step
// began. Formations with no part in a step finish at once.
bool SoldierGroup::playbackAttackUpdate(bool isAttacker, int step, float stepTime) {
    switch (step) {
        case MOVE_STEP: {
            if (!meleeAttacker(isAttacker)) return true;
            const float dx = opponentGroup ? opponentGroup->position().x - position().x : 0.f;
            const float targetX = moveOrigin.x + EMPTY_SPACE_DIST * (dx >= 0 ? 1.f : -1.f);
            return moveXToward(targetX);
        }
        case ATTACK_STEP:
            if (!isAttacker && !strikesBack(isAttacker)) return true;
            return stepTime > 0.5f;
        case EFFECT_STEP:
            // Nothing turns the hit effect on, so this step ends at once.
            return stepTime >= EFFECT_STEP_TIME || !effectStepEnable;
        case HITTED_STEP: return true;
        case DYING_STEP: return stepTime > EFFECT_LIFE_TIME;
        case HOME_STEP:
            if (!meleeAttacker(isAttacker)) return true;
            // Goes back to the x saved when the exchange began, over as many calls as the distance
            // takes.
            if (!moveXToward(moveOrigin.x)) return false;
            groupStartAnim(Soldier::AnimEnum::IDLE);
            return true;
        default: return true;
    }
}

// Lowers SP and shows the loss by letting surplus soldiers fall. With 900 SP at most and 400 left,
// the share is 8 twentieths, so five stay and positions 5, 8, 3 and 1 fall. At zero SP everyone
// falls, the general included.
void SoldierGroup::sufferDamagePlayback(SoldierGroup* source, DamageResult result, int damage) {
    (void)source, (void)result;
    if (isDead) return;
    curSp = std::max(curSp - damage, 0);
    const int n = TargetSoldierCount();
    int standing = 0;
    for (int index : soldierSurviveOrder) {
        if (static_cast<size_t>(index) >= soldierArray.size()) continue;
        Soldier* s = soldierArray[static_cast<size_t>(index)].Get();
        // Soldiers hidden or already falling do not count as standing, so a second hit only fells
        // the further difference.
        if (!s || !s->active() || s->CurAnim() == Soldier::AnimEnum::DIE) continue;
        if (standing < n)
            ++standing;
        else
            s->startAnim(Soldier::AnimEnum::DIE);
    }
}

// Hides the fallen but keeps them in the list, where initSoldiers can use them again. It has to
// run before startRefillVacancy, which counts any active soldier, even a fallen one.
void SoldierGroup::clearDeadSoldier() {
    for (const auto& s : soldierArray)
        if (s && s->active() && s->CurAnim() == Soldier::AnimEnum::DIE) s->SetActive(false);
}

void SoldierGroup::startRefillVacancy() {
    // Closes gaps column by column: each active soldier takes the next free row of his own place.
    // If position 3 has fallen, position 6 moves from row 2 to row 1 behind position 0. List order
    // keeps those in front ahead.
    int nextRow[SOLDIER_PER_ROW] = {0, 0, 0};
    bool changed = false;
    for (const auto& s : soldierArray) {
        if (!s || !s->active()) continue;
        const int place = s->SoldierInRow();
        if (place < 0 || place >= SOLDIER_PER_ROW) continue;
        const int row = nextRow[place]++;
        if (row != s->Row()) {
            s->SetRow(row);
            s->startAnim(Soldier::AnimEnum::WALK);
            changed = true;
        }
    }
    // Hands the walking over to fixedUpdate; if nobody had to move, the refill already counts as
    // finished.
    if (changed) groupAction = Soldier::AnimEnum::GROUP_REFILL;
}

void SoldierGroup::updateRefillVacancy() {
    // A tick of 0.02 seconds covers 0.2 units, so moving up one row of 2 units takes about 0.2
    // seconds.
    const float step = engine::Time::deltaTime() * SOLDIER_MOVE_SPEED;
    bool moving = false;
    for (const auto& s : soldierArray) {
        if (!s || !s->active() || s->CurAnim() != Soldier::AnimEnum::WALK) continue;
        const engine::Vector3 goal = groupMemberRelPos(s->Row(), s->SoldierInRow());
        const engine::Vector3 at = s->localPosition();
        const engine::Vector3 d = goal - at;
        const float dist = d.magnitude();
        // Snapping to the goal prevents overshoot and also keeps the division below from meeting a
        // zero distance.
        if (dist <= step) {
            s->SetLocalPosition(goal);
            s->startAnim(Soldier::AnimEnum::IDLE);
        } else {
            s->SetLocalPosition(at + d * (step / dist));
            moving = true;
        }
    }
    // The refill ends only when no soldier is still on his way.
    if (!moving) groupAction = Soldier::AnimEnum::IDLE;
}
