#pragma once
// The three interfaces of the attack system.
//
//   IAttackedReferer  anything that holds an attack target and must hear
//                     when it is lost or replaced (units, cannons, the
//                     enemy spawner);
//   IAttacker         anything that deals damage (units, cannons);
//   IAttacked         anything that can be attacked (units, chests,
//                     destructible scenery).
//
// Implementers are engine components; the slots that name the object, the
// transform and the instance id answer for the component's own object
// (`return Component::gameObject();`). Targets and holders refer to each
// other by raw pointer: a target tells every holder when it is lost
// (IAttackedStatic::notifyTargetLost), and holders drop it then, so no
// pointer outlives its object's frame.

#include <cstdint>
#include <vector>

#include "combat/data/DamageResult.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/SkillTargetEnum.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class IAttacked;
class SkillInfo;
struct SkillEvent;
struct AttackHitData;

class IAttackedReferer {
    BD_REFLECT_INTERFACE(IAttackedReferer)
    virtual ~IAttackedReferer() = default;

    virtual engine::GameObject* gameObject() const = 0;
    virtual engine::Transform* transform() const = 0;
    virtual void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) = 0;
    virtual void onTargetLost(IAttacked* lostTarget) = 0;
};

class IAttacker : public IAttackedReferer {
public:
    static void Reflect(engine::TypeBuilder<IAttacker>& type);

    virtual IUnitAttribCPN* UnitAttribComponent() const = 0;
    virtual int32_t GetInstanceID() const = 0;
    virtual bool isPlayer() const = 0;
    virtual bool IsGuestTarget() const = 0;
    virtual int32_t SideId() const = 0;
    virtual void setTarget(IAttacked* newTarget) = 0;
    virtual IAttacked* getTarget() const = 0;
    virtual void onMakeDamage(IAttacked* target, int32_t damage) = 0;
    virtual void onKill(IAttacked* target) = 0;
};

class IAttacked {
    BD_REFLECT_INTERFACE(IAttacked)
    virtual ~IAttacked() = default;

    virtual engine::GameObject* gameObject() const = 0;
    virtual engine::Transform* transform() const = 0;
    virtual IUnitAttribCPN* UnitAttribComponent() const = 0;
    virtual bool Targetable() const = 0;
    virtual bool IsGuestTarget() const = 0;
    virtual int32_t GetInstanceID() const = 0;
    virtual bool isPlayer() const = 0;
    // Attackers that target this one (kept by their controllers).
    virtual std::vector<IAttacker*>& TargetByList() = 0;
    // Holders that must hear when this target is lost or replaced.
    virtual std::vector<IAttackedReferer*>& RefererList() = 0;
    // Whether this target stands in one of the relations of targetType to
    // the source (sourceUnit may be null; sourceSideId then decides).
    virtual bool isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) = 0;
    virtual bool canSufferDamage(IAttacker* sourceUnit, int32_t sideId) = 0;
    // Runs the target's before-hit reaction; true when it may have changed
    // whether the hit still applies.
    virtual bool execBeforeHitEvent(IAttacker* sourceUnit) = 0;
    virtual bool inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                                  float unitBodyRadius, float unitBodyHeight, const engine::Vector3& searchDimension,
                                  const engine::Vector3& searchEAngles) = 0;
    virtual engine::Vector3 ClosestPointOnBounds(const engine::Vector3& bulletPos) = 0;
    virtual void receiveHeal(IAttacker* sourceUnit, SkillInfo* sourceSkillInfo, int32_t skilllevel,
                             const SkillEvent* bulletEvent) = 0;
    virtual void onSufferDamage(IAttacker* sourceUnit, DamageResult damageResult, const AttackHitData* attackHitData,
                                SkillInfo* skillInfo, int32_t skilllevel, const SkillEvent* skillEvent) = 0;
    virtual void addImpact(const engine::Vector3& impactVelocity) = 0;
};
