#include "fx/arena/AfterImage.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

BD_REGISTER_TYPE(AfterImage::ColorProperty)
BD_REGISTER_TYPE(AfterImage)

void AfterImage::ColorProperty::Reflect(engine::TypeBuilder<ColorProperty>& type) {
    type.Field("propertyName", &ColorProperty::propertyName)
        .Field("startValue", &ColorProperty::startValue)
        .Field("endValue", &ColorProperty::endValue);
}

void AfterImage::Reflect(engine::TypeBuilder<AfterImage>& type) {
    type.Base<engine::Component>()
        .Field("meshFilter", &AfterImage::meshFilter)
        .Field("targetRenderer", &AfterImage::targetRenderer)
        .Field("fadeOutTime", &AfterImage::fadeOutTime)
        .Field("materialColorEndProperty", &AfterImage::materialColorEndProperty);
}

engine::Material* AfterImage::MaterialTemplate() const {
    const engine::MeshRenderer* r = targetRenderer.Get();
    return r ? r->sharedMaterial() : nullptr;
}

engine::Mesh* AfterImage::OwnMesh() {
    if (!m_Mesh) m_Mesh = engine::Mesh::Create();
    return m_Mesh.Get();
}

void AfterImage::onEnterCache() {
    gameObject()->SetActive(false);
    gameObject()->hideFlags |= engine::HideFlags::HideInHierarchy;
}

void AfterImage::onLeaveCache() {
    m_Age = 0;
    gameObject()->SetActive(true);
    gameObject()->hideFlags &= ~engine::HideFlags::HideInHierarchy;
}

void AfterImage::OnFrame() {
    const float dt = engine::Time::deltaTime();
    if (dt == 0) return;
    m_Age += dt;
    if (materialColorEndProperty.empty()) return;
    // Tested before dividing: a fadeOutTime of 0 is at its end at once.
    const float t = m_Age < fadeOutTime ? m_Age / fadeOutTime : 1.0f;
    engine::MeshRenderer* r = targetRenderer.Get();
    if (!r) return;
    // The block is kept between frames so that reading the renderer's into
    // it reuses its storage.
    r->GetPropertyBlock(m_Block);
    const std::vector<int>& ids = PropertyIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        const ColorProperty& p = materialColorEndProperty[i];
        m_Block.SetColor(ids[i], engine::Color::Lerp(p.startValue, p.endValue, t));
    }
    r->SetPropertyBlock(m_Block);
}

const std::vector<int>& AfterImage::PropertyIds() {
    // The names are compared each step (they may be edited at any time);
    // only a changed list is resolved again.
    bool same = m_IdNames.size() == materialColorEndProperty.size();
    for (size_t i = 0; same && i < m_IdNames.size(); ++i) same = m_IdNames[i] == materialColorEndProperty[i].propertyName;
    if (!same) {
        m_IdNames.clear();
        m_Ids.clear();
        for (const ColorProperty& p : materialColorEndProperty) {
            m_IdNames.push_back(p.propertyName);
            m_Ids.push_back(engine::Shader::PropertyToID(p.propertyName));
        }
    }
    return m_Ids;
}

void AfterImage::OnDestroyed() {
    if (engine::Mesh* mesh = m_Mesh.Get()) engine::Object::Destroy(mesh);
}
