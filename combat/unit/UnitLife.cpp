// Protection windows, painless time, the control lock, death, drops and
// revival.

#include <algorithm>

#include "campaign/battle/Chest.h"
#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "campaign/battle/RadarObjectHost.h"
#include "combat/actions/UnitActions.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

// Opens or extends protection that belongs to no particular attacker, hence id 0. An attacker with
// another id is tested against the second expiry, so that one is raised too. A longer window
// already held for a named attacker is kept.
void Unit::addProtectFurtherDamage(float protectDuration) {
    const float now = engine::Time::time();
    const float until = now + protectDuration;
    if (!protectAttackerFlag || protectSameAttackerExpireTime < until) {
        protectAttackerUnitInstId = 0;
        protectSameAttackerExpireTime = until;
    }
    // Without the flag the stored time is left over from an earlier window and must not take part
    // in the maximum.
    protectOtherAttackExpireTime = protectAttackerFlag ? std::max(protectOtherAttackExpireTime, until) : until;
    protectAttackerFlag = true;
}

// Gives a player separate windows against this attacker and against others. A hit at 10 with times
// 0.5 and 0.2 blocks this attacker until 10.5 and others until 10.2. Each expiry can move later
// but not earlier, and a time of 0 blocks nothing.
void Unit::addProtectFurtherDamage(IAttacker* attacker, const AttackHitData& data) {
    if (!attacker || !isPlayer() || (data.protectPlayerTime <= 0 && data.protectPlayerFromOtherTime <= 0)) return;
    const float now = engine::Time::time();
    if (!protectAttackerFlag || protectSameAttackerExpireTime < now + data.protectPlayerTime) {
        protectAttackerUnitInstId = attacker->GetInstanceID();
        protectSameAttackerExpireTime = now + data.protectPlayerTime;
    }
    if (!protectAttackerFlag || protectOtherAttackExpireTime < now + data.protectPlayerFromOtherTime)
        protectOtherAttackExpireTime = now + data.protectPlayerFromOtherTime;
    // Set last, because both tests above need to know whether a window existed before this hit.
    protectAttackerFlag = true;
}

void Unit::addPainlessTime(float painlessDuration) {
    const float until = engine::Time::time() + painlessDuration;
    if (painlessFlag) {
        // Overlapping periods don't add up; the later end wins. With an end at 12, one more second
        // granted at 10.5 changes nothing.
        painlessExpireTime = std::max(painlessExpireTime, until);
    } else {
        painlessFlag = true;
        painlessExpireTime = until;
    }
}

void Unit::addControlDisabledTime(float disableDuration) {
    const float until = engine::Time::time() + disableDuration;
    // An expiry of 0 means no timed lock is running. updateControlDisabled puts it back to 0,
    // which lets the next call take the lock afresh.
    if (controlDisabledExpireTime > 0) {
        controlDisabledExpireTime = std::max(controlDisabledExpireTime, until);
    } else {
        controlDisabledExpireTime = until;
        controlDisableOn();
    }
}

void Unit::addControlDisabledCount() {
    // Locks nest, and the first one freezes the unit. Each call needs one matching
    // decControlDisabledCount.
    if (controlDisabledCount++ == 0) controlDisableOn();
}

void Unit::decControlDisabledCount() {
    if (controlDisabledCount <= 0) {
        // More releases than locks: an unbalanced caller. Stay at 0 so a
        // later lock still counts from one.
        engine::Log::Error("unit " + DescribeForLog() + ": control lock released more often than taken");
        controlDisabledCount = 0;
    } else {
        --controlDisabledCount;
    }
    // Dropping the last count does not free the unit while a timed lock still runs; the shared
    // test decides.
    updateControlDisabled();
}

namespace {
void SetAnimationsEnabled(Unit& u, bool on) {
    if (engine::Animation* a = u.targetAnimationComponent.Get()) a->SetEnabled(on);
    for (auto& m : u.displayModelAnimationComponents)
        if (engine::Animation* a = m.Get()) a->SetEnabled(on);
}
}  // namespace

void Unit::controlDisableOn() {
    if (controlDisabled) return;
    Action* latest = LatestAction();
    if (!latest) {
        // Dying and being-hit actions are left alone; anything else gives way to idle.
        setPendingAction(ActionEnum::IDLE);
    } else if (latest->actionEnum != ActionEnum::DIE && latest->actionEnum != ActionEnum::BEING_HIT) {
        if (Action* cur = curAction) {
            // Cleared before onCancel, so code reached from that callback no longer finds this
            // action as the current one. It is released only after the callback has returned.
            curAction = nullptr;
            cur->onCancel();
            releaseAction(cur);
        }
        setPendingAction(ActionEnum::IDLE);
    }
    controlDisabled = true;
    SetAnimationsEnabled(*this, false);
}

void Unit::updateControlDisabled() {
    // Control returns only when both kinds of lock are over: the count is at 0 and the timed
    // expiry has passed.
    if (controlDisabledCount > 0) return;
    if (engine::Time::time() < controlDisabledExpireTime) return;
    controlDisabledExpireTime = 0;
    if (!controlDisabled) return;
    controlDisabled = false;
    SetAnimationsEnabled(*this, true);
}

void Unit::onDie(IAttacker* attacker) {
    setPendingAction(ActionEnum::DIE);
    // Drops any protection, so a revived unit does not start with a window left from before its
    // death.
    protectAttackerUnitInstId = 0;
    protectAttackerFlag = false;
    SetTargetable(false);
    livingUnits->erase(std::remove(livingUnits->begin(), livingUnits->end(), this), livingUnits->end());
    IAttackedStatic::unregisterLivingTarget(this);
    if (auto* radar = gameObject()->GetComponent<RadarObjectHost>()) radar->SetEnabled(false);
    // The flag is not reset by onRevive, so a unit that dies again after revival drops nothing
    // more.
    if (!dropListDone && dropList) {
        ExecuteChestInfo(dropList.Get());
        dropListDone = true;
    }
    // Death is also announced as a hit without hit data, skill or event, so listeners must accept
    // null pointers and level 0.
    beingHitEvent.Invoke(attacker, nullptr, nullptr, 0, nullptr);
    dieEvent.Invoke(attacker);
}

void Unit::onRevive() {
    setPendingAction(ActionEnum::IDLE);
    // The search keeps the unit from being listed twice if it was never removed.
    if (std::find(livingUnits->begin(), livingUnits->end(), this) == livingUnits->end()) livingUnits->push_back(this);
    IAttackedStatic::registerLivingTarget(this, gameObject()->layer());
    UnitAttribCPN* s = stats();
    // Reads the current stats, so health must be restored before this call, as receiveHeal does; a
    // unit still counted as dead would stay untargetable.
    SetTargetable(gameObject()->activeInHierarchy() && enabled() && s && !s->IsDead() && !s->IsInvisible());
    if (engine::CharacterController* cc = characterController.Get()) cc->SetEnabled(true);
    if (auto* radar = gameObject()->GetComponent<RadarObjectHost>()) radar->SetEnabled(true);
    reviveEvent.Invoke();
}

// A chest template takes precedence and receives the whole info. Without one, a single random item
// is drawn and either laid on the floor or, lacking a floor template, run as a skill by this unit.
// Chest and floor item take the camera's yaw, or 0 without a camera.
void Unit::ExecuteChestInfo(ChestInfo* chestInfo) {
    if (!chestInfo) return;
    engine::Camera* cam = engine::Camera::main();
    const float camY = cam ? cam->transform()->eulerAngles().y : 0.f;
    const engine::Quaternion facing = engine::Quaternion::Euler(0, camY, 0);
    const engine::Vector3 pos = transform()->position();
    if (Chest* tmpl = chestPrefab.Get()) {
        Chest* chest = engine::Instantiate(tmpl, pos + engine::Vector3(0, 0.1f, 0), facing);
        chest->init(chestInfo);
        return;
    }
    const ChestInfo::ChestItem* item = chestInfo->randomChestItem();
    if (!item) return;
    if (ItemOnFloor* tmpl = item->itemOnFloorTemplate.Get()) {
        ItemOnFloor* prize = engine::Instantiate(tmpl, pos, facing);
        prize->SetPrizeSkillInfo(item->skillInfo.Get());
        prize->SetPrizeSkilllevel(item->skilllevel);
    } else if (SkillInfo* skill = item->skillInfo.Get()) {
        PlaySkillEventSequence(skill, item->skilllevel, 0, nullptr);
    }
}
