/*
 * Turns a skill event and level into damage parameters, places the hit effect and looks up level
 * records. The lookup can return null, while the parameter builder takes a reference, so callers
 * must check the record first.
 */
#include "combat/bullets/ProjectileHit.h"

#include <string>

#include "combat/data/SkillInfo.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/geometry/Vector3B.h"

ProjectileDamageParams ProjectileDamageParams::For(const SkillLevelInfo& level, const SkillEvent& event) {
    ProjectileDamageParams p;
    if (event.skillEventType == SkillEventEnum::DAMAGE_SINGLE ||
        event.skillEventType == SkillEventEnum::DAMAGE_MULTIPLE) {
        p.atkGain = level.adjustDamagePara1(event);
        p.atkAdd = level.adjustDamagePara2(event);
        p.damageGain = level.adjustDamagePara3(event);
    } else {
        // Minus 100 percent cancels the rolled attack, and atkAdd and damageGain stay 0, so only
        // flat and max-HP damage remain.
        p.atkGain = -100;
        p.damageAdd = level.adjustAddPara1(event);
        p.damagePerHpMax = level.adjustAddPara2(event);
    }
    return p;
}

void PlaceHitEffect(engine::Transform* effectPrefab, IAttacked* target, const engine::Vector3& from, float fromYaw) {
    if (!effectPrefab || !target) return;
    const engine::Vector3 at = target->ClosestPointOnBounds(from);
    // The heading runs to the target's position, not to the surface point, which can coincide with
    // `from` when the projectile is already inside the bounds.
    const engine::Vector3 targetPos = target->transform()->position();
    const float heading = Vector3B::EulerY(from, targetPos, fromYaw, Vector3B::KEEP_DIRECTION_LIMIT);
    engine::Instantiate(effectPrefab->gameObject(), at, Vector3B::EulerYQuaternion(heading));
}

const SkillLevelInfo* CheckedLevelRecord(const SkillInfo* skill, int32_t level, SkillEventEnum eventType,
                                         const char* caller) {
    // A null skill returns silently; only a bad level is logged.
    if (!skill) return nullptr;
    // Levels are 1-based: with three levels, 1 to 3 read indices 0 to 2, while 0 and 4 fall
    // through to the error.
    if (level >= 1 && level <= skill->MaxSkilllevel()) return &skill->levelInfoArray[size_t(level - 1)];
    engine::Log::Error(std::string(caller) + ": level " + std::to_string(level) + " of skill \"" +
                       skill->GetName() + "\" is outside its " + std::to_string(skill->MaxSkilllevel()) +
                       " levels (event " + engine::TypeOf<SkillEventEnum>()->EnumName(static_cast<int64_t>(eventType)) + "); skipped");
    return nullptr;
}
