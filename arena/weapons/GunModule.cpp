#include "arena/weapons/GunModule.h"

#include <string>

#include "arena/data/StaticResManager.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Outline.h"

BD_REGISTER_TYPE(Zestrun::GunModule)

namespace Zestrun {

void GunModule::Reflect(engine::TypeBuilder<GunModule>& type) {
    type.Base<engine::Component>().Field("m_GunAnchor", &GunModule::m_GunAnchor).Field("m_AimLine", &GunModule::m_AimLine);
}

void GunModule::OnCreated() {
    // A model authored without the references names its parts "GunAnchor" and "AimLine".
    if (!m_GunAnchor)
        if (engine::Transform* anchor = transform()->FindInDescendants("GunAnchor")) m_GunAnchor = anchor;
    if (!m_AimLine)
        if (engine::Transform* aim = transform()->FindInDescendants("AimLine"))
            m_AimLine = aim->gameObject()->GetComponent<engine::Renderer>();
}

float GunModule::GunSizeLevelToBulletScale(uint32_t sizeLevel) {
    switch (sizeLevel) {
        case 0: return 1.0f;
        case 1: return 1.2f;
        case 2: return 1.5f;
        default: return 1.8f;
    }
}

void GunModule::ShowGun(bool show) {
    if (m_GunAnchor) m_GunAnchor->gameObject()->SetActive(show);
    if (m_AimLine) m_AimLine->SetEnabled(show);
}

bool GunModule::CacheBulletInfo(uint32_t gunType) {
    if (m_CachedBulletInfo && static_cast<uint32_t>(m_CachedBulletInfo->m_BulletInfoId) == gunType) return true;
    std::shared_ptr<const BulletInfo> info = StaticResManager::GetInfoByID<BulletInfo>(static_cast<int32_t>(gunType));
    if (!info) return false;
    m_CachedBulletInfo = std::move(info);
    return true;
}

void GunModule::ChangeGunDetail(bool show, uint32_t gunType, uint32_t gunDamageLevel, float sizeScale,
                                int32_t teamIndex) {
    if (!CacheBulletInfo(gunType)) return;
    m_AimLineEnd = engine::Vector3(0, 0, static_cast<float>(m_CachedBulletInfo->m_BulletRange));
    if (m_AimLine) m_AimLine->gameObject()->SetActive(show);

    const BulletInfo::GunModelSetting* setting = m_CachedBulletInfo->GetGunModelSetting(gunDamageLevel);
    engine::GameObject* model = setting ? setting->m_GunModelTemplate.Get() : nullptr;
    if (model && m_GunAnchor && (!m_LastGunTemplate || m_LastGunTemplate->GetName() != model->GetName())) {
        if (m_LastGunTemplate) engine::Object::Destroy(m_LastGunTemplate.Get());
        engine::GameObject* copy = engine::Instantiate(model, m_GunAnchor.Get());
        copy->transform()->SetLocalPosition(model->transform()->localPosition());
        copy->transform()->SetLocalRotation(model->transform()->localRotation());
        copy->transform()->SetLocalScale(model->transform()->localScale());
        copy->SetName(model->GetName());
        m_LastGunTemplate = copy;
    }
    if (m_LastGunTemplate)
        for (engine::Outline* outline : m_LastGunTemplate->GetComponentsInChildren<engine::Outline>(true))
            outline->colorIndex = teamIndex;
    if (m_AimLine && sizeScale != 0)
        m_AimLine->transform()->SetLocalScale(engine::Vector3(1, 1, 1) / sizeScale);
}

}  // namespace Zestrun
