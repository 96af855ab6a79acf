#pragma once
// IAttackedStatic — the class-wide side of the attack-target interface:
//   - the registry of living attack targets and of the physics layers they
//     occupy (the mask only grows: each target ORs its layer in at start);
//   - the lookup from a collider to its target (the layer mask first, so
//     bullets and searches reject scenery before any component lookup);
//   - the lost and replaced notices to every holder of a target;
//   - the search-area tests for capsule-shaped and box-shaped targets;
//   - the floating damage text.
// Both registries are engine::Static, so each Application starts empty.

#include <cstdint>
#include <vector>

#include "combat/data/DamageResult.h"
#include "combat/data/IAttacked.h"
#include "engine/core/app/Static.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class IAttackedStatic {
public:
    static engine::Static<int32_t> allAttackedLayerMask;               // every layer that holds a target
    static engine::Static<std::vector<IAttacked*>> livingAttackTargets;  // every living target

    // The target behind a collider: none when its layer is not a target
    // layer; else the first IAttacked on its object, else on its parent.
    static IAttacked* getIAttacked(const engine::Collider* colld);
    // Tells the old target's holders, last first, that newTarget replaces it.
    static void notifyReplaceTarget(IAttacked* oldTarget, IAttacked* newTarget);
    // Tells every holder of the target, in list order, that it is lost; then
    // empties its holder and targeted-by lists.
    static void notifyTargetLost(IAttacked* lostTarget);
    // Adds a target to the living list (once) and its layer to the mask.
    static void registerLivingTarget(IAttacked* target, int layer);
    static void unregisterLivingTarget(IAttacked* target);

    // Whether an upright capsule at localDelta (in the searcher's facing
    // frame, z forward) touches the search box (half-width, half-height,
    // length forward) or the search sector (vertical angle, horizontal
    // half-angle, radius). searcherTransform is not read.
    static bool isCapsuleInUnitSearchArea(float targetBodyRadius, float targetBodyHeight,
                                          const engine::Transform* searcherTransform,
                                          const engine::Vector3& localDelta, float searcherBodyRadius,
                                          float searcherBodyHeight, const engine::Vector3& searchDimension,
                                          const engine::Vector3& searchEAngles);
    // The same test for an oriented box, by its equivalent radius and width
    // seen from the searcher.
    static bool isBoxInUnitSearchArea(const engine::Transform* boxTransform, const engine::Vector3& boxCenter,
                                      const engine::Vector3& boxSize, const engine::Transform* searcherTransform,
                                      const engine::Vector3& localDelta, float searcherBodyRadius,
                                      float searcherBodyHeight, const engine::Vector3& searchDimension,
                                      const engine::Vector3& searchEAngles);

    // A floating number: a copy of the template near textPosition, coloured
    // by the result, destroyed after 0.48 s.
    static engine::Transform* InstantiateDamageText(engine::Transform* damageTextPrefab,
                                                    const engine::Vector3& textPosition, float randomRadius,
                                                    const engine::Quaternion& rotation, DamageResult damageResult,
                                                    bool isHeal, int sortingOrder);

    static constexpr float DAMAGE_TEXT_LIFE = 0.48f;  // seconds a damage text lives

private:
    // The sector part shared by both tests, and the box part of the capsule.
    static bool InArea(float radius, float angularRadius, float targetBodyHeight, const engine::Vector3& localDelta,
                       float searcherBodyRadius, float searcherBodyHeight, const engine::Vector3& searchDimension,
                       const engine::Vector3& searchEAngles);
};
