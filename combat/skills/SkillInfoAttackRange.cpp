// SkillInfo::calcAttackRange — the computer's estimate of how far a skill
// reaches and when, from its first damage, bullet or bomb event. It reads
// bullet and bomb templates, so it lives with combat rather than with the
// skill data.

#include <algorithm>

#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/SkillInfo.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace {

// Reads the component from the event's prefab itself, so nothing is spawned just to measure it.
// Callers must handle null, which an event without a prefab gives.
template <class T>
T* TemplateComponent(const SkillEvent& e) {
    engine::Transform* prefab = e.paraPrefab.Get();
    return prefab ? prefab->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// The first matching event in list order decides, even if a later entry has an earlier eventTime.
// Both output parameters are written on every path, including those that return 0 for a missing
// template.
float SkillInfo::calcAttackRange(bool& isBulletRange, float& attackDelay) const {
    for (const SkillEvent& e : events) {
        switch (e.skillEventType) {
            case SkillEventEnum::DAMAGE_SINGLE:
            case SkillEventEnum::DAMAGE_MULTIPLE: {
                isBulletRange = false;
                attackDelay = e.eventTime;
                // Both z values are treated as distances here, and the larger counts. With 2 and
                // 3, and a locomotion curve giving 1.5 at the event's time, the range is 4.5.
                float range = std::max(e.paraEulerAngles.z, e.paraPos.z);
                if (locomotionEnable) range += locomotionZ.Evaluate(e.eventTime);
                return range;
            }
            case SkillEventEnum::FIRE_BULLET: {
                isBulletRange = true;
                attackDelay = e.eventTime;
                Bullet* bullet = TemplateComponent<Bullet>(e);
                if (!bullet) return 0;
                // A zero z in the event's velocity selects the bullet's own. Forward speed times
                // lifetime gives the range: 20 for 0.5 seconds is 10.
                const engine::Vector3 v = e.paraVelocity.z != 0 ? e.paraVelocity : bullet->initLocalVelocity;
                return v.z * bullet->lifeTime;
            }
            case SkillEventEnum::ATTACH_BULLET: {
                isBulletRange = false;
                attackDelay = e.eventTime;
                Bullet* bullet = TemplateComponent<Bullet>(e);
                if (!bullet) return 0;
                float range = 0;
                if (auto* collider = bullet->gameObject()->GetComponentInChildren<engine::Collider>(true))
                    range = collider->bounds().max().z;
                if (locomotionEnable) {
                    // An attached bullet gains the distance the skill travels until the first
                    // detach event with the same para1, or until its lifetime if there is none. A
                    // detach at 0.8 with a lifetime of 2 reads the curve at 0.8.
                    float detachTime = bullet->lifeTime;
                    for (const SkillEvent& d : events)
                        if (d.skillEventType == SkillEventEnum::DETACH_BULLET && d.para1 == e.para1) {
                            detachTime = d.eventTime;
                            break;
                        }
                    range += locomotionZ.Evaluate(detachTime);
                }
                return range;
            }
            case SkillEventEnum::EMIT_BOMB: {
                isBulletRange = false;
                attackDelay = e.eventTime;
                Bomb* bomb = TemplateComponent<Bomb>(e);
                if (!bomb) return 0;
                // The reach comes from the bomb template's own bombEvent, not from this event, and
                // locomotion is not added.
                return std::max(bomb->bombEvent.paraEulerAngles.z, bomb->bombEvent.paraPos.z);
            }
            default:
                break;
        }
    }
    isBulletRange = false;
    attackDelay = 0;
    return 0;
}
