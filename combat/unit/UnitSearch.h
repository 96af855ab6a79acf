#pragma once
// The unit's area search, as a template so that hit events visit targets
// as they are found without building a list.
//
// Each target is produced once per search: a target with several colliders
// on attack-target layers is produced at its first collider in the
// physics query's order (collider creation order).

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/data/IAttackedStatic.h"
#include "combat/unit/Unit.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

template <class Visit>
void Unit::forEachTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                               bool targetDead, SkillTargetEnum targetType, Visit&& visit) {
    const float radius = bodyRadius();
    const float height = bodyHeight();
    const engine::Vector3 centre = transform()->position() + engine::Vector3(0, height * 0.5f, 0);
    const float reach = std::sqrt(radius * radius + height * height) +
                        std::max(searchEAngles.z, searchDimension.magnitude());
    // The searcher frame: the centre, turned by the unit's heading only.
    const engine::Quaternion inverseHeading =
        engine::Quaternion::Inverse(engine::Quaternion::Euler(0, transform()->eulerAngles().y, 0));
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(centre, reach, *IAttackedStatic::allAttackedLayerMask);
    std::vector<IAttacked*> produced;
    produced.reserve(colliders.size());
    for (engine::Collider* c : colliders) {
        if (!c->enabled()) continue;
        IAttacked* target = IAttackedStatic::getIAttacked(c);
        if (!target) continue;
        if (std::find(produced.begin(), produced.end(), target) != produced.end()) continue;
        IUnitAttribCPN* ts = target->UnitAttribComponent();
        if (!ts || ts->IsDead() != targetDead) continue;
        if (!target->isTargetType(this, sideId, targetType)) continue;
        if (!Equals(target)) {
            const engine::Vector3 local = inverseHeading * (target->transform()->position() - centre);
            if (!target->inUnitSearchArea(transform(), local, radius, height, searchDimension, searchEAngles))
                continue;
        }
        produced.push_back(target);
        visit(target);
    }
}
