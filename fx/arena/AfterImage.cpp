#include "fx/arena/AfterImage.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/MaterialPropertyBlock.h"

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
    for (const ColorProperty& p : materialColorEndProperty)
        m_Block.SetColor(p.propertyName, engine::Color::Lerp(p.startValue, p.endValue, t));
    r->SetPropertyBlock(m_Block);
}

void AfterImage::OnDestroyed() {
    if (engine::Mesh* mesh = m_Mesh.Get()) engine::Object::Destroy(mesh);
}
