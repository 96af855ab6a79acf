/*
 * Ties a controller to the unit on its own object and gives it two target searches and a default
 * hostility test. OnCreated caches the unit, which the tests and searches read afterwards. Both
 * searches work in squared distances. With 32 or more registered candidates they ask physics for
 * nearby colliders first, and they walk the whole living list only if that yields nothing and the
 * range goes beyond NEAR_DISTANCE.
 */
#include "combat/controller/UnitControllerBase.h"

#include <algorithm>

#include "combat/data/IAttackedStatic.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

BD_REGISTER_TYPE(UnitControllerBase)

void UnitControllerBase::Reflect(engine::TypeBuilder<UnitControllerBase>& type) {
    type.Base<engine::Component>().Field("stepSkillInfo", &UnitControllerBase::stepSkillInfo);
}

void UnitControllerBase::OnCreated() { unitComponent = gameObject()->GetComponent<Unit>(); }

// Without a unit beside the controller no candidate is valid, so the check on u also guards the
// SideId call.
bool UnitControllerBase::defaultValidTarget(IAttacked* candTarget) {
    Unit* u = unitComponent.Get();
    return u && candTarget && candTarget->isTargetType(u, u->SideId(), SkillTargetEnum::HOSTILE);
}

bool UnitControllerBase::defaultValidTarget(Unit* candTarget) {
    Unit* u = unitComponent.Get();
    return u && candTarget && candTarget->isTargetType(u, u->SideId(), SkillTargetEnum::HOSTILE);
}

IAttacked* UnitControllerBase::searchNearestTarget(float maxDist, const ValidTargetDelegate& test) {
    const float limit = maxDist * maxDist;
    const engine::Vector3 me = transform()->position();
    Unit* own = unitComponent.Get();
    IAttacked* best = nullptr;
    float bestDist = limit;
    bool bestIsUnit = false;
    auto consider = [&](IAttacked* t, bool isUnit) {
        // The cast makes the comparison use the unit's IAttacked address, which may differ from
        // its Unit address.
        if (!t || t == static_cast<IAttacked*>(own) || !t->Targetable()) return;
        const float d = (t->transform()->position() - me).sqrMagnitude();
        if (d > limit || (test && !test(t))) return;
        // A unit displaces a non-unit at whatever distance within the limit; distance decides only
        // between candidates of the same kind. With maxDist 10, a chest at 3 loses to a unit at 8.
        if ((isUnit && !bestIsUnit) || (isUnit == bestIsUnit && d < bestDist)) {
            best = t;
            bestDist = d;
            bestIsUnit = isUnit;
        }
    };
    auto& living = *IAttackedStatic::livingAttackTargets;
    if (living.size() >= 32) {
        for (engine::Collider* c : engine::Physics::OverlapSphere(me, std::min(maxDist, NEAR_DISTANCE),
                                                                  *IAttackedStatic::allAttackedLayerMask)) {
            if (!c->enabled()) continue;
            consider(IAttackedStatic::getIAttacked(c), Unit::getUnit(c) != nullptr);
        }
        if (best) return best;
    }
    // Here the sphere already covered the full range, so an empty result is final.
    if (maxDist <= NEAR_DISTANCE && IAttackedStatic::livingAttackTargets->size() >= 32) return nullptr;
    // Iterates a copy, so a test that alters the registry cannot invalidate the loop.
    const std::vector<IAttacked*> snapshot = *IAttackedStatic::livingAttackTargets;
    for (IAttacked* t : snapshot) consider(t, t && t->gameObject()->GetComponent<Unit>() != nullptr);
    return best;
}

Unit* UnitControllerBase::searchNearestTargetUnit(float maxDist, const ValidTargetUnitDelegate& test) {
    float limit = maxDist * maxDist;
    const engine::Vector3 me = transform()->position();
    Unit* own = unitComponent.Get();
    Unit* best = nullptr;
    auto consider = [&](Unit* u) {
        if (!u || u == own || !u->Targetable()) return;
        if (test && !test(u)) return;
        const float d = (u->transform()->position() - me).sqrMagnitude();
        // The limit shrinks to each accepted unit. The comparison is strict, so a unit at exactly
        // maxDist is refused and a tie keeps the earlier one.
        if (d < limit) {
            best = u;
            limit = d;
        }
    };
    if (Unit::livingUnits->size() >= 32) {
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(me, std::min(maxDist, NEAR_DISTANCE), *Unit::allUnitsLayerMask)) {
            if (!c->enabled()) continue;
            consider(Unit::getUnit(c));
        }
        if (best) return best;
    }
    if (maxDist <= NEAR_DISTANCE && Unit::livingUnits->size() >= 32) return best;
    const std::vector<Unit*> snapshot = *Unit::livingUnits;
    for (Unit* u : snapshot) consider(u);
    return best;
}
