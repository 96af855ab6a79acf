#include "fx/unit/UnitGemFXEffect.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UnitGemFXEffect)

void UnitGemFXEffect::Reflect(engine::TypeBuilder<UnitGemFXEffect>& type) {
    type.Base<engine::Component>()
        .Field("gemEffectPrefabs", &UnitGemFXEffect::gemEffectPrefabs)
        .Field("attachTarget", &UnitGemFXEffect::attachTarget);
}

int UnitGemFXEffect::BandOf(int gemLevel) {
    if (gemLevel < 5) return -1;
    if (gemLevel < 20) return 0;
    if (gemLevel < 40) return 1;
    if (gemLevel < 60) return 2;
    return 3;
}

void UnitGemFXEffect::AttachFXByLevel(int gemLevel) {
    const int band = BandOf(gemLevel);
    if (band == m_Band && (band < 0 || m_Effect)) return;
    if (engine::Transform* old = m_Effect.Get()) engine::Object::Destroy(old->gameObject());
    m_Effect = nullptr;
    m_Band = band;
    if (band < 0) return;
    engine::Transform* prefab = gemEffectPrefabs[size_t(band)].Get();
    if (!prefab) return;
    engine::Transform* parent = attachTarget ? attachTarget.Get() : transform();
    if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), parent)) m_Effect = copy->transform();
}

void UnitGemFXEffect::AttachFXByIndex(int index) {
    if (engine::Transform* old = m_Effect.Get()) engine::Object::Destroy(old->gameObject());
    m_Effect = nullptr;
    m_Band = -1;
    if (index < 0 || static_cast<size_t>(index) >= gemEffectPrefabs.size()) return;
    engine::Transform* prefab = gemEffectPrefabs[static_cast<size_t>(index)].Get();
    if (!prefab) return;
    m_Band = index;
    engine::Transform* parent = attachTarget ? attachTarget.Get() : transform();
    if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), parent)) m_Effect = copy->transform();
}
