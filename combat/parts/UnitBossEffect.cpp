/*
 * Waits frame by frame until the unit's model is ready, then hangs one copy of the effect on the
 * spine bone if the unit is a boss. The component disables itself after that single attempt,
 * whether or not an effect was made.
 */
#include "combat/parts/UnitBossEffect.h"

#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(UnitBossEffect)

void UnitBossEffect::Reflect(engine::TypeBuilder<UnitBossEffect>& type) {
    type.Base<engine::Component>().Field("m_EffectPrefab", &UnitBossEffect::m_EffectPrefab);
}

void UnitBossEffect::OnStarted() {
    m_TargetUnit = gameObject()->GetComponent<Unit>();
    if (!m_TargetUnit) SetEnabled(false);
}

void UnitBossEffect::OnFrame() {
    Unit* u = m_TargetUnit.Get();
    if (!u) {
        SetEnabled(false);
        return;
    }
    // Returning while still enabled makes the next frame try again; the model array is read only
    // past this point.
    if (!u->PrepareModelDone()) return;
    engine::Animation* model = u->displayModelAnimationComponents[0].Get();
    CharInfo* ci = u->charInfo();
    if (model && ci && ci->isBossType() && m_EffectPrefab) {
        engine::Transform* root = u->findRootBone(UnitDisplayModelType::Normal);
        engine::Transform* bone = Unit::FindSpineBone(root);
        if (!bone) bone = Unit::FindTransformRecursive(root, "Spine_Ref");
        if (bone) {
            engine::Transform* tmpl = m_EffectPrefab.Get();
            engine::GameObject* fx = engine::Instantiate(tmpl->gameObject(), bone->position(),
                                                         u->transform()->rotation() * tmpl->localRotation());
            // The copy takes the template's scale times the model's, axis by axis: 2 and 1.5 give
            // 3.
            const engine::Vector3 ms = model->transform()->localScale();
            const engine::Vector3 ts = tmpl->localScale();
            fx->transform()->SetLocalScale(engine::Vector3(ms.x * ts.x, ms.y * ts.y, ms.z * ts.z));
            fx->transform()->SetParent(bone, true);
            // Puts the effect exactly on the bone, whatever offset parenting left.
            fx->transform()->SetLocalPosition(engine::Vector3::zero);
        }
    }
    SetEnabled(false);
}
