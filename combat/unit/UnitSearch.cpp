// Target relations, the area search and the unit's side of other
// searchers' geometric tests.

#include "combat/unit/UnitSearch.h"

#include "combat/actions/UnitActions.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/stats/UnitTeam.h"
#include "profile/defs/CharInfo.h"

namespace {
// Decides who counts as a target and which targets a search yields. isTargetType and
// isUnitRelationship turn sides, teams and identity into a yes or no against a target mask. Both
// search methods run forEachTargetInArea, which asks each candidate for its relation and then its
// geometry, so a unit here plays searcher and target in turn.
bool Has(SkillTargetEnum set, SkillTargetEnum bit) { return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0; }
}  // namespace

bool Unit::isUnitRelationship(const Unit* targetUnit, int targetSideId, const Unit* sourceUnit, int sourceSideId,
                              SkillTargetEnum targetType) {
    if (targetType == SkillTargetEnum::NONE) return false;
    if (targetType == SkillTargetEnum::ALL) return true;
    // Identity is tested before team, and team before side, because a unit shares both with
    // itself. A teammate is judged by TEAMMATE_EXCLUSIVE alone, whatever its side.
    if (targetUnit && targetUnit == sourceUnit) return Has(targetType, SkillTargetEnum::SELF);
    if (targetUnit && sourceUnit && targetUnit->team && targetUnit->team == sourceUnit->team)
        return Has(targetType, SkillTargetEnum::TEAMMATE_EXCLUSIVE);
    SkillTargetEnum relation = SkillTargetEnum::HOSTILE;
    // Sides come in allied pairs that differ only in the lowest bit: 2 and 3 are allies, while 1
    // and 2 (XOR 3) are hostile.
    if (targetSideId == sourceSideId)
        relation = SkillTargetEnum::FRIEND_EXCLUSIVE;
    else if ((targetSideId ^ sourceSideId) == 1)
        relation = SkillTargetEnum::ALLY_EXCLUSIVE;
    return Has(targetType, relation);
}

bool Unit::isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) {
    // A plain HOSTILE mask is settled by side numbers alone, without the cast or the team test.
    // Other masks take the full path, where a source that isn't a Unit is also judged by side
    // only.
    if (targetType == SkillTargetEnum::HOSTILE) return sourceSideId != sideId && (sourceSideId ^ sideId) != 1;
    return isUnitRelationship(this, sideId, dynamic_cast<Unit*>(sourceUnit), sourceSideId, targetType);
}

std::vector<IAttacked*> Unit::searchAllTargetInArea(const engine::Vector3& searchDimension,
                                                    const engine::Vector3& searchEAngles, bool targetDead,
                                                    SkillTargetEnum targetType) {
    std::vector<IAttacked*> out;
    forEachTargetInArea(searchDimension, searchEAngles, targetDead, targetType,
                        [&](IAttacked* t) { out.push_back(t); });
    return out;
}

IAttacked* Unit::searchSingleTargetInArea(const engine::Vector3& searchDimension,
                                          const engine::Vector3& searchEAngles, bool targetDead,
                                          SkillTargetEnum targetType) {
    // Returns before the search, so neither targetDead nor the area is consulted.
    if (targetType == SkillTargetEnum::SELF) return this;
    IAttacked* best = nullptr;
    float bestDist = 0;
    const engine::Vector3 me = transform()->position();
    forEachTargetInArea(searchDimension, searchEAngles, targetDead, targetType, [&](IAttacked* t) {
        const float d = (t->transform()->position() - me).sqrMagnitude();
        // Squared distances are enough for ordering, and the strict comparison keeps the first
        // target found on a tie.
        if (!best || d < bestDist) {
            best = t;
            bestDist = d;
        }
    });
    return best;
}

bool Unit::inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                            float unitBodyRadius, float unitBodyHeight, const engine::Vector3& searchDimension,
                            const engine::Vector3& searchEAngles) {
    // This unit is the target here: its own body goes first, and unitBodyRadius and unitBodyHeight
    // describe the searcher.
    return IAttackedStatic::isCapsuleInUnitSearchArea(bodyRadius(), bodyHeight(), searcherTransform, localDelta,
                                                      unitBodyRadius, unitBodyHeight, searchDimension, searchEAngles);
}

float Unit::calcNormalAttackRange(bool& isBulletRange, float& normalAttackDelay) const {
    isBulletRange = false;
    normalAttackDelay = 0;
    WeaponOnHandCategory* motion = meleeWeaponMotion.Get();
    if (!motion || motion->normalAttackSeq.empty() || !motion->normalAttackSeq[0]) return 0;
    return motion->normalAttackSeq[0]->calcAttackRange(isBulletRange, normalAttackDelay);
}

engine::Vector3 Unit::ClosestPointOnBounds(const engine::Vector3& bulletPos) {
    const engine::Vector3 pos = transform()->position();
    const float r = bodyRadius();
    const engine::Vector3 d = bulletPos - pos;
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    engine::Vector3 out(d.x, std::clamp(d.y, 0.f, bodyHeight()), d.z);
    // Treats the body as an upright cylinder standing on the unit's position. With radius 0.5 and
    // height 2, an offset of (3, 5, 4) becomes (0.3, 2, 0.4); a point inside comes back unchanged.
    if (h > r) {
        out.x = d.x * r / h;
        out.z = d.z * r / h;
    }
    return pos + out;
}
