/*
 * Delays a skill effect and then applies it around the bomb's position. BombEmitter::init copies
 * each listed template and arms it; Bomb::init stores the source, skill and attack values and
 * schedules excuteBombEvent by name, which is why that method is registered. When it runs, the
 * skill's level record gives the search size, searchAllTargetInArea filters the colliders, and
 * each target found receives damage or a buff. The source may die in between, so it is reached
 * through SourceAttacker, which yields null once its component is gone.
 */
#include "combat/bullets/Bomb.h"

#include <algorithm>
#include <unordered_set>

#include "combat/bullets/ProjectileHit.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/geometry/Vector3B.h"

BD_REGISTER_TYPE(Bomb)
BD_REGISTER_TYPE(BombEmitter)
BD_REGISTER_TYPE(BombEmitter::BombEmitInfo)

void Bomb::Reflect(engine::TypeBuilder<Bomb>& type) {
    type.Base<engine::Component>()
        .Field("autoDestroy", &Bomb::autoDestroy)
        .Field("bombEvent", &Bomb::bombEvent)
        .Method("excuteBombEvent", &Bomb::excuteBombEvent);
}

void BombEmitter::BombEmitInfo::Reflect(engine::TypeBuilder<BombEmitInfo>& type) {
    type.Field("_bomb", &BombEmitInfo::_bomb).Field("_delayBombEvent", &BombEmitInfo::_delayBombEvent);
}

void BombEmitter::Reflect(engine::TypeBuilder<BombEmitter>& type) {
    type.Base<engine::Component>().Field("_bombList", &BombEmitter::_bombList);
}

void Bomb::init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, float delayBombEvent) {
    sourceAttacker = srcUnit;
    // The interface pointer cannot tell whether its object still lives, so the component behind it
    // is tracked beside it; an attacker that is no component counts as no source.
    sourceComponent = srcUnit ? dynamic_cast<engine::Component*>(srcUnit) : nullptr;
    sourceSideId = srcUnit ? srcUnit->SideId() : 2;
    sourceSkillInfo = srcSkillInfo;
    sourceSkilllevel = srcSkilllevel;
    // Reset first, so a source without stats leaves default values and not those of an earlier
    // call.
    attackerBattleAttrib = UnitBattleAttrib{};
    if (srcUnit)
        if (IUnitAttribCPN* stats = srcUnit->UnitAttribComponent())
            attackerBattleAttrib = stats->calcBattleAttrib(bombEvent.paraDamageType);
    Invoke("excuteBombEvent", bombEvent.eventTime + delayBombEvent);
}

void Bomb::excuteBombEvent() {
    if (m_GoneOff) return;
    m_GoneOff = true;
    SkillInfo* skill = sourceSkillInfo.Get();
    const SkillLevelInfo* level = CheckedLevelRecord(skill, sourceSkilllevel, bombEvent.skillEventType, "bomb");
    if (skill && level) {
        const engine::Vector3 box = level->adjustDamageRect(bombEvent);
        const engine::Vector3 sector = level->adjustDamageEulerAngles(bombEvent);
        // Event kinds without a case have no effect, yet the bomb still counts as gone off and is
        // destroyed if autoDestroy is set.
        switch (bombEvent.skillEventType) {
            case SkillEventEnum::DAMAGE_MULTIPLE:
                searchAllTargetInArea(box, sector, skill->targetDead, skill->targetMask,
                                      [&](IAttacked* t) { damageTarget(t); });
                break;
            case SkillEventEnum::BUFF_MULTIPLE:
                if (BuffInfo* buff = level->adjustBuffInfo(bombEvent))
                    searchAllTargetInArea(box, sector, skill->targetDead, skill->targetMask, [&](IAttacked* t) {
                        if (IUnitAttribCPN* s = t->UnitAttribComponent()) s->addBuff(buff, true);
                    });
                break;
            default:
                break;
        }
    }
    if (autoDestroy) engine::Object::Destroy(gameObject());
}

void Bomb::searchAllTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                                 bool targetDead, SkillTargetEnum targetType,
                                 const std::function<void(IAttacked*)>& visit) {
    // The sphere must cover both shapes: a box of (3, 0, 4) has length 5, so with a sector z of 2
    // the radius is 5. No finer shape test follows.
    const float radius = std::max(searchEAngles.z, searchDimension.magnitude());
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(transform()->position(), radius, *IAttackedStatic::allAttackedLayerMask);
    // Targets already yielded by this search: a target with several
    // colliders in the sphere is hit once.
    std::unordered_set<int32_t> yielded;
    for (engine::Collider* c : colliders) {
        // The list was taken before the first visit, and a visit can destroy or disable colliders
        // further down.
        if (!c->IsAlive() || !c->enabled()) continue;
        IAttacked* target = IAttackedStatic::getIAttacked(c);
        if (!target) continue;
        if (yielded.count(target->GetInstanceID())) continue;
        IUnitAttribCPN* stats = target->UnitAttribComponent();
        const bool dead = stats && stats->IsDead();
        // Only living targets, and of those only the ones whose dead flag
        // matches: a bomb of a skill that targets the dead finds nothing.
        if (dead || dead != targetDead) continue;
        if (!target->isTargetType(SourceAttacker(), sourceSideId, targetType)) continue;
        yielded.insert(target->GetInstanceID());
        visit(target);
    }
}

void Bomb::damageTarget(IAttacked* target) {
    if (!target) return;
    IAttacker* source = SourceAttacker();
    if (!target->canSufferDamage(source, sourceSideId)) return;
    // The before-hit event may change the target's state, so when it returns true the permission
    // is asked again.
    if (target->execBeforeHitEvent(source) && !target->canSufferDamage(source, sourceSideId)) return;
    const SkillLevelInfo* level =
        CheckedLevelRecord(sourceSkillInfo.Get(), sourceSkilllevel, bombEvent.skillEventType, "bomb");
    IUnitAttribCPN* stats = target->UnitAttribComponent();
    if (!level || !stats) return;
    // The buff goes on before the damage is worked out and stays even if the hit deals none.
    if (BuffInfo* buff = level->adjustBuffInfo(bombEvent)) stats->addBuff(buff, true);
    const ProjectileDamageParams p = ProjectileDamageParams::For(*level, bombEvent);
    const DamageResult result = stats->sufferAttackDamage(source, bombEvent.paraDamageType, &attackerBattleAttrib,
                                                          p.atkGain, p.atkAdd, p.damageAdd, p.damagePerHpMax,
                                                          p.damageGain);
    const int32_t amount = result.amount();
    const float yaw = transform()->eulerAngles().y;
    if (amount != 0) {
        const AttackHitData* hit = nullptr;
        // The hit data stays null for a killing blow, so no pain reaction is passed on.
        if (!result.has(DamageResult::KILL) && bombEvent.attackHitInfo)
            hit = bombEvent.attackHitInfo->getHitData(stats->CurPainDef());
        target->onSufferDamage(source, result, hit, sourceSkillInfo.Get(), sourceSkilllevel, &bombEvent);
        // The velocity is given relative to the bomb's heading: at yaw 90, (0, 0, 5) pushes along
        // (5, 0, 0). A zero vector means no push.
        if (!(bombEvent.paraVelocity == engine::Vector3::zero))
            target->addImpact(Vector3B::EulerYQuaternion(yaw) * bombEvent.paraVelocity);
        PlaceHitEffect(bombEvent.paraPrefab.Get(), target, transform()->position(), yaw);
        if (source) {
            // Only levels without an MP cost earn MP back from hits.
            if (level->mpCost == 0)
                if (IUnitAttribCPN* own = source->UnitAttribComponent()) own->absorbMpByHit();
            source->onMakeDamage(target, amount);
        }
    }
    if (result.has(DamageResult::KILL) && source) source->onKill(target);
}

void BombEmitter::init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, float delayBombEvent) {
    for (const BombEmitInfo& info : _bombList) {
        Bomb* prefab = info._bomb.Get();
        if (!prefab) continue;
        // The listed delay is in milliseconds, the other two in seconds: 500 listed, 0.2 passed in
        // and an eventTime of 1 make the bomb go off after 1.7 s.
        if (Bomb* copy = engine::Instantiate(prefab, transform()->position(), transform()->rotation()))
            copy->init(srcUnit, srcSkillInfo, srcSkilllevel, info._delayBombEvent / 1000.0f + delayBombEvent);
    }
    engine::Object::Destroy(gameObject(), EMITTER_LIFE);
}
