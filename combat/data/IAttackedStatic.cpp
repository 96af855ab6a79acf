/*
 * Keeps the shared registry of living targets with its layer mask, and resolves colliders,
 * notifies holders, tests search areas and spawns damage numbers. Registration has to come before
 * lookup, because getIAttacked rejects a collider whose layer no target has added to the mask.
 * Both shape tests reduce their target to a radius, an angular half-width and a height, then share
 * InArea, which accepts a touch of either the box or the sector.
 */
#include "combat/data/IAttackedStatic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"

engine::Static<int32_t> IAttackedStatic::allAttackedLayerMask{0};
engine::Static<std::vector<IAttacked*>> IAttackedStatic::livingAttackTargets;

IAttacked* IAttackedStatic::getIAttacked(const engine::Collider* colld) {
    if (!colld || !colld->IsAlive()) return nullptr;
    engine::GameObject* go = colld->gameObject();
    if ((*allAttackedLayerMask & (1 << go->layer())) == 0) return nullptr;
    if (IAttacked* target = go->GetComponent<IAttacked>()) return target;
    // Only one level up is tried, so a collider nested deeper than a direct child of its target is
    // not resolved.
    if (engine::Transform* parent = go->transform()->parent()) return parent->gameObject()->GetComponent<IAttacked>();
    return nullptr;
}

void IAttackedStatic::notifyReplaceTarget(IAttacked* oldTarget, IAttacked* newTarget) {
    if (!oldTarget) return;
    // A copy: holders may re-register with the new target while told.
    const std::vector<IAttackedReferer*> referers = oldTarget->RefererList();
    for (auto it = referers.rbegin(); it != referers.rend(); ++it) (*it)->replaceTarget(oldTarget, newTarget);
}

void IAttackedStatic::notifyTargetLost(IAttacked* lostTarget) {
    if (!lostTarget) return;
    // Holders are told in list order; they must not change the list, which
    // is emptied afterwards in any case. Walking by index keeps a holder
    // that appends anyway from invalidating the walk.
    std::vector<IAttackedReferer*>& referers = lostTarget->RefererList();
    for (size_t i = 0; i < referers.size(); ++i) referers[i]->onTargetLost(lostTarget);
    lostTarget->RefererList().clear();
    lostTarget->TargetByList().clear();
}

void IAttackedStatic::registerLivingTarget(IAttacked* target, int layer) {
    if (!target) return;
    *allAttackedLayerMask |= (1 << layer);
    auto& list = *livingAttackTargets;
    // The search keeps a repeated registration from creating a second entry, while the layer is
    // added to the mask either way.
    if (std::find(list.begin(), list.end(), target) == list.end()) list.push_back(target);
}

void IAttackedStatic::unregisterLivingTarget(IAttacked* target) {
    auto& list = *livingAttackTargets;
    list.erase(std::remove(list.begin(), list.end(), target), list.end());
}

bool IAttackedStatic::InArea(float radius, float angularRadius, float targetBodyHeight,
                             const engine::Vector3& d, float searcherBodyRadius, float searcherBodyHeight,
                             const engine::Vector3& box, const engine::Vector3& sector) {
    // Turns the height difference between the two bases into one between the bodies' middles. On
    // level ground, a target 2 high and a searcher 1 high give 0.5.
    const float dy = d.y + (targetBodyHeight - searcherBodyHeight) * 0.5f;
    const float dh = std::sqrt(d.x * d.x + d.z * d.z);
    // Both bodies' radii are folded into R and both half-heights into H, so the rest can treat the
    // target as a point with these tolerances.
    const float R = radius + searcherBodyRadius;
    const float H = (targetBodyHeight + searcherBodyHeight) * 0.5f;

    // The box reaches forward from the searcher; behind it only a target
    // overlapping the searcher's own body counts.
    if (d.z >= 0 || dh <= R) {
        const float ox = std::max(std::fabs(d.x) - box.x, 0.0f);
        const float oy = std::max(std::fabs(dy) - box.y, 0.0f);
        // box.x and box.y are half extents, but box.z is a full length starting at the searcher,
        // hence the shift by half. With box.z 4, a target at z 5 lies 1 outside.
        const float oz = std::max(std::fabs(d.z - box.z / 2) - box.z / 2, 0.0f);
        if (ox * ox + oz * oz <= R * R && oy <= H) return true;
    }

    // The sector: the target's angular half-width widens the horizontal angle.
    const float w = dh <= angularRadius ? 90.0f : std::asin(angularRadius / dh) * 57.29578f;
    // The gaps are measured between body surfaces, and overlapping bodies give 0.
    const float gh = std::max(dh - R, 0.0f);
    const float gv = std::max(std::fabs(dy) - H, 0.0f);
    if (gh * gh + gv * gv > sector.z * sector.z) return false;
    if (gv > sector.z) return false;
    if (sector.y < 180) {
        // Zero is straight ahead along z, and left and right count alike. With a half-angle of 45
        // and w of 30, headings up to 75 pass.
        const float heading = std::fabs(std::atan2(d.x, d.z) * 57.29578f);
        if (heading > sector.y + w) return false;
    }
    // The tangent grows without bound towards 90 degrees and turns negative beyond it, so steep
    // angles skip the vertical limit.
    if (sector.x >= 89) return true;
    return gv <= dh * std::tan(sector.x * 0.017453292f);
}

bool IAttackedStatic::isCapsuleInUnitSearchArea(float targetBodyRadius, float targetBodyHeight,
                                                const engine::Transform* searcherTransform,
                                                const engine::Vector3& localDelta, float searcherBodyRadius,
                                                float searcherBodyHeight, const engine::Vector3& searchDimension,
                                                const engine::Vector3& searchEAngles) {
    (void)searcherTransform;
    return InArea(targetBodyRadius, targetBodyRadius, targetBodyHeight, localDelta, searcherBodyRadius,
                  searcherBodyHeight, searchDimension, searchEAngles);
}

bool IAttackedStatic::isBoxInUnitSearchArea(const engine::Transform* boxTransform, const engine::Vector3& boxCenter,
                                            const engine::Vector3& boxSize,
                                            const engine::Transform* searcherTransform,
                                            const engine::Vector3& localDelta, float searcherBodyRadius,
                                            float searcherBodyHeight, const engine::Vector3& searchDimension,
                                            const engine::Vector3& searchEAngles) {
    // The point of the searcher's axis level with the box centre, seen from the box.
    const engine::Vector3 s = searcherTransform->position();
    const float lift = std::clamp(boxCenter.y - s.y, 0.0f, searcherBodyHeight);
    const engine::Vector3 p = s + engine::Vector3::up * lift;
    const engine::Vector3 q = boxTransform->InverseTransformPoint(p);
    const engine::Vector3 a{std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)};
    const float dq = std::sqrt(q.x * q.x + q.z * q.z);

    // The distance from the centre to the box's edge towards the searcher,
    // and the width the box shows it.
    float r, w;
    // On the box's vertical axis there is no horizontal direction, and the divisions below would
    // be by zero, so fixed extents stand in.
    if (dq <= 0.0001f) {
        r = boxSize.z * 0.5f;
        w = boxSize.x;
    } else {
        // Cross-multiplying finds which face the line from the centre to the searcher leaves
        // through, without dividing by a zero component. For size x 2, z 4 and q at x 3, z 4, dq
        // is 5 and 12 >= 8 picks the x face: r = 1 * 5 / 3, about 1.67.
        r = a.x * boxSize.z >= a.z * boxSize.x ? boxSize.x * 0.5f * dq / a.x : boxSize.z * 0.5f * dq / a.z;
        // With the same numbers 16 >= 6 holds, so w = 2 * 5 / 4 = 2.5. It is halved below to serve
        // as the angular radius.
        w = a.z * boxSize.z >= a.x * boxSize.x ? boxSize.x * dq / a.z : boxSize.z * dq / a.x;
    }
    return InArea(r, w * 0.5f, boxSize.y, localDelta, searcherBodyRadius, searcherBodyHeight, searchDimension,
                  searchEAngles);
}

engine::Transform* IAttackedStatic::InstantiateDamageText(engine::Transform* damageTextPrefab,
                                                          const engine::Vector3& textPosition, float randomRadius,
                                                          const engine::Quaternion& rotation,
                                                          DamageResult damageResult, bool isHeal, int sortingOrder) {
    if (!damageTextPrefab) return nullptr;
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 right = cam ? cam->transform()->right() : engine::Vector3::right;
    // Shifting along the camera's right axis spreads the numbers sideways on screen; without a
    // main camera the world's right axis is used.
    const engine::Vector3 offset = right * engine::Random::Range(-randomRadius, randomRadius);
    engine::GameObject* copy = engine::Instantiate(damageTextPrefab->gameObject(), textPosition + offset, rotation);
    if (!copy) return nullptr;
    if (auto* text = copy->GetComponentInChildren<engine::UIText>()) {
        engine::Color color = engine::Color::white;
        // Healing is tested first, so a heal stays green whatever flags the result carries.
        if (isHeal)
            color = engine::Color::green;
        else if (damageResult.has(DamageResult::CRITICAL))
            color = engine::Color::red;
        else if (damageResult.has(DamageResult::BLOCKED))
            color = engine::Color::grey;
        text->SetColor(color);
        text->SetText(std::to_string(damageResult.amount()));
        if (engine::Canvas* canvas = text->canvas()) canvas->SetSortingOrder(sortingOrder);
    }
    // The first canvas under the copy may differ from the one the text reports, so the order is
    // set on both.
    if (auto* canvas = copy->GetComponentInChildren<engine::Canvas>()) canvas->SetSortingOrder(sortingOrder);
    // Destruction is delayed, so the returned transform is usable only for that time and callers
    // must not keep it longer.
    engine::Object::Destroy(copy, DAMAGE_TEXT_LIFE);
    return copy->transform();
}
