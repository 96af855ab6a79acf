#pragma once
// SkillLevelInfo — the costs and values of one skill level, and the readers
// that merge them into an event's values. Integer arithmetic; divisions
// truncate toward zero.

#include <cstdint>

#include "combat/data/BuffInfo.h"
#include "combat/data/SkillEvent.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector3.h"

struct SkillLevelInfo {
    BD_REFLECT_RECORD(SkillLevelInfo)

    int32_t lifeCost = 0;            // whole HP paid to use the skill
    int32_t mpCost = 0;              // MP paid
    int32_t dashPtCost = 0;          // dash points paid
    int32_t reqLifePerMax = 0;       // negative: usable only at or below (100 + value) percent of HP
    float skillCoolDown = 0;         // seconds of cool-down once the cost is paid
    int32_t damagePara1 = 0;         // percent combined with the event's attack gain
    int32_t damagePara2 = 0;         // added to the event's flat attack
    int32_t damagePara3 = 0;         // percent combined with the event's damage gain
    float rangeAdd = 0;              // added to the reach of the event's search box and sector
    engine::Ref<BuffInfo> buffInfo;  // buff applied instead of the event's own, when set

    int32_t adjustDamagePara1(const SkillEvent& e) const { return Combine(e.para1, damagePara1); }
    int32_t adjustDamagePara2(const SkillEvent& e) const { return e.para2 + damagePara2; }
    int32_t adjustDamagePara3(const SkillEvent& e) const { return Combine(e.para3, damagePara3); }
    int32_t adjustAddPara1(const SkillEvent& e) const { return e.para1 + damagePara1; }
    int32_t adjustAddPara2(const SkillEvent& e) const { return e.para2 + damagePara2; }
    engine::Vector3 adjustDamageEulerAngles(const SkillEvent& e) const {
        return {e.paraEulerAngles.x, e.paraEulerAngles.y, e.paraEulerAngles.z + rangeAdd};
    }
    engine::Vector3 adjustDamageRect(const SkillEvent& e) const {
        return {e.paraPos.x, e.paraPos.y, e.paraPos.z + rangeAdd};
    }
    // The level's own buff when it has one, else the event's (may be none).
    BuffInfo* adjustBuffInfo(const SkillEvent& e) const { return buffInfo ? buffInfo.Get() : e.paraBuffInfo.Get(); }

private:
    // Two percentages applied one after the other; 0 at the level keeps the event's.
    static int32_t Combine(int32_t eventPercent, int32_t levelPercent) {
        if (levelPercent == 0) return eventPercent;
        return (eventPercent + 100) * (levelPercent + 100) / 100 - 100;
    }
};
