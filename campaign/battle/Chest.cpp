#include "campaign/battle/Chest.h"

#include "campaign/battle/IPrizeClaimer.h"
#include "campaign/battle/ItemOnFloor.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"

BD_REGISTER_TYPE(Chest)

void Chest::Reflect(engine::TypeBuilder<Chest>& type) {
    type.Base<engine::Component>()
        .Implements<IAttacked>()
        .Implements<IUnitAttribCPN>()
        .Field("chestInfo", &Chest::chestInfo)
        .Field("openHitCount", &Chest::openHitCount);
}

void Chest::OnStarted() { IAttackedStatic::registerLivingTarget(this, Component::gameObject()->layer()); }

void Chest::OnDestroyed() {
    if (!opened) IAttackedStatic::unregisterLivingTarget(this);
    IAttackedStatic::notifyTargetLost(this);
}

bool Chest::isTargetType(IAttacker*, int32_t, SkillTargetEnum targetType) {
    return (static_cast<int32_t>(targetType) & static_cast<int32_t>(SkillTargetEnum::HOSTILE)) != 0;
}

bool Chest::inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                             float unitBodyRadius, float unitBodyHeight, const engine::Vector3& searchDimension,
                             const engine::Vector3& searchEAngles) {
    auto* box = Component::gameObject()->GetComponent<engine::BoxCollider>();
    if (!box) return false;
    engine::Transform* own = Component::transform();
    return IAttackedStatic::isBoxInUnitSearchArea(own, own->TransformPoint(box->center()), box->size(),
                                                  searcherTransform, localDelta, unitBodyRadius, unitBodyHeight,
                                                  searchDimension, searchEAngles);
}

engine::Vector3 Chest::ClosestPointOnBounds(const engine::Vector3& bulletPos) {
    if (auto* c = Component::gameObject()->GetComponent<engine::Collider>()) return c->ClosestPointOnBounds(bulletPos);
    return Component::transform()->position();
}

DamageResult Chest::sufferAttackDamage(IAttacker* sourceUnit, DamageType, const UnitBattleAttrib*, int32_t, int32_t,
                                       int32_t, int32_t, int32_t) {
    if (opened) return DamageResult{};
    DamageResult result(1);
    if (++hitsTaken >= (openHitCount < 1 ? 1 : openHitCount)) {
        open(sourceUnit);
        result = result.with(DamageResult::KILL);
    }
    return result;
}

void Chest::open(IAttacker* opener) {
    opened = true;
    IAttackedStatic::unregisterLivingTarget(this);
    IAttackedStatic::notifyTargetLost(this);
    engine::Transform* own = Component::transform();
    if (ChestInfo* info = chestInfo.Get()) {
        if (const ChestInfo::ChestItem* item = info->randomChestItem()) {
            if (ItemOnFloor* tmpl = item->itemOnFloorPrefab.Get()) {
                ItemOnFloor* prize = engine::Instantiate(tmpl, own->position(), own->rotation());
                prize->PrizeSkillInfo = item->skillInfo;
                prize->PrizeSkilllevel = item->skilllevel;
                m_DroppedPrize = prize;
            } else if (SkillInfo* skill = item->skillInfo.Get()) {
                if (auto* claimer = dynamic_cast<IPrizeClaimer*>(opener)) claimer->playPrizeSkill(skill, item->skilllevel);
            }
        }
    }
    engine::Object::Destroy(Component::gameObject());
}
