#pragma once
// SkillEvent — one entry of a skill's time line: when it fires, what it
// does and the type-dependent values it does it with.

#include <cstdint>

#include "combat/data/AttackHitInfo.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/DamageType.h"
#include "combat/data/SkillEventEnum.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Vector3.h"

struct SkillEvent {
    BD_REFLECT_RECORD(SkillEvent)

    float eventTime = 0;                                  // seconds from the action's start
    SkillEventEnum skillEventType = SkillEventEnum::NONE; // what the event does
    int32_t para1 = 0;                                    // type-dependent values
    int32_t para2 = 0;
    int32_t para3 = 0;                                    // heal: non-zero raises the dead
    engine::Vector3 paraEulerAngles;                      // search sector (half-angles, radius) or a rotation
    engine::Vector3 paraPos;                              // search box (half-width, half-height, length) or a position
    engine::Vector3 paraVelocity;                         // knock-back or launch velocity
    bool isVelocityZForward = false;                      // knock-back in the attacker's facing frame
    engine::Ref<engine::Transform> paraPrefab;            // bullet, bomb or particle template
    DamageType paraDamageType = DamageType::NONE;         // kind of the damage
    engine::Ref<BuffInfo> paraBuffInfo;                   // buff applied by the event
    engine::Ref<AttackHitInfo> attackHitInfo;             // hit reactions
    engine::Ref<engine::AudioClip> sound;                 // sound of the event

    bool paraHealDead() const { return para3 != 0; }
    // Orders two events by time, ascending.
    static int CompareTime(const SkillEvent& a, const SkillEvent& b) {
        return a.eventTime < b.eventTime ? -1 : (b.eventTime < a.eventTime ? 1 : 0);
    }
};
