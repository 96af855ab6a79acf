/*
 * Swaps the wing shown on a unit's model for the one of a given tier. AttachFXByLevel maps the
 * level to an index, and AttachFXByIndex removes the old copy, then picks a parent in a fixed
 * order: attachTarget, the named bone, this object. m_CurrentEffect holds the copy so that the
 * next call can remove it.
 */
#include "fx/unit/UnitGemFXEffect.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"

BD_REGISTER_TYPE(UnitGemFXEffect)

void UnitGemFXEffect::Reflect(engine::TypeBuilder<UnitGemFXEffect>& type) {
    type.Base<engine::Component>()
        .Field("m_BoneName", &UnitGemFXEffect::m_BoneName)
        .Field("m_FXArray", &UnitGemFXEffect::m_FXArray)
        .Field("gemEffectPrefabs", &UnitGemFXEffect::m_FXArray)  // the name models authored earlier use
        .Field("attachTarget", &UnitGemFXEffect::attachTarget);
}

int UnitGemFXEffect::GetWingIndexByLevel(int level) {
    if (level < 5) return -1;
    if (level < 20) return 0;
    if (level < 40) return 1;
    if (level < 60) return 2;
    return 3;
}

void UnitGemFXEffect::OnCreated() { Unit(); }

IModelRootBone* UnitGemFXEffect::Unit() {
    // The interface is not a Component, so the unit is kept as a component reference and cast on
    // each call. An empty reference leads to a new search, so a unit added after creation is still
    // found.
    if (auto* unit = dynamic_cast<IModelRootBone*>(m_UnitComponent.Get())) return unit;
    for (engine::Component* c : gameObject()->GetComponents<engine::Component>())
        if (auto* unit = dynamic_cast<IModelRootBone*>(c)) {
            m_UnitComponent = c;
            return unit;
        }
    return nullptr;
}

void UnitGemFXEffect::AttachFXByIndex(int wingIndex) {
    if (engine::Transform* old = m_CurrentEffect.Get()) engine::Object::Destroy(old->gameObject());
    m_CurrentEffect = nullptr;
    // Tested after the removal, so a level of 4, which maps to -1, takes the wing off and shows
    // nothing new.
    if (wingIndex < 0 || static_cast<size_t>(wingIndex) >= m_FXArray.size()) return;
    engine::Transform* prefab = m_FXArray[static_cast<size_t>(wingIndex)].Get();
    if (!prefab) return;
    IModelRootBone* unit = Unit();
    engine::Transform* root = unit ? unit->normalModelRootBone() : nullptr;
    // Comes before the root bone test, so a model with attachTarget set needs no unit or root
    // bone.
    if (engine::Transform* carrier = attachTarget.Get()) {
        if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), carrier)) {
            copy->SetActive(true);  // templates are kept inactive
            m_CurrentEffect = copy->transform();
        }
        return;
    }
    if (!root) {
        if (engine::GameObject* copy =
                engine::Instantiate(prefab->gameObject(), transform()->position(), engine::Quaternion::identity)) {
            copy->SetActive(true);  // templates are kept inactive
            m_CurrentEffect = copy->transform();
        }
        return;
    }
    // The root's own name is compared first, so the root itself can be the carrying bone.
    engine::Transform* bone = root->GetName() == m_BoneName ? root : root->FindInDescendants(m_BoneName);
    if (!bone) bone = transform();
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), bone);
    if (!copy) return;
    copy->SetActive(true);                     // templates are kept inactive
    engine::Transform* t = copy->transform();  // under a parent: the template's local pose
    m_CurrentEffect = t;
}
