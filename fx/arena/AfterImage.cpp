/*
 * An after-image's fade and its parking between uses. OnFrame advances the age and writes the
 * blended colours to the renderer, while the trail reads that age to decide when to call
 * onEnterCache. onLeaveCache restarts the age for the next use, and the mesh from OwnMesh is kept
 * across uses.
 */
#include "fx/arena/AfterImage.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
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
    // Only this one flag bit is set here and cleared in onLeaveCache; other flags stay as they
    // are.
    gameObject()->hideFlags |= engine::HideFlags::HideInHierarchy;
}

void AfterImage::onLeaveCache() {
    // A stale age would make the trail retire the reused after-image in the same frame's trim.
    m_Age = 0;
    gameObject()->SetActive(true);
    gameObject()->hideFlags &= ~engine::HideFlags::HideInHierarchy;
}

void AfterImage::OnFrame() {
    const float dt = engine::Time::deltaTime();
    if (dt == 0) return;
    // Counted before the early returns below, because the trail needs the age even when no colour
    // fades.
    m_Age += dt;
    if (materialColorEndProperty.empty()) return;
    // Tested before dividing: a fadeOutTime of 0 is at its end at once.
    const float t = m_Age < fadeOutTime ? m_Age / fadeOutTime : 1.0f;
    // With fadeOutTime 0.5, an age of 0.1 gives t = 0.2, a fifth of the way to endValue.
    engine::MeshRenderer* r = targetRenderer.Get();
    if (!r) return;
    // Set in the renderer's block in place: its other entries stay.
    for (ColorProperty& p : materialColorEndProperty)
        r->SetPropertyBlockColor(p.PropertyId(), engine::Color::Lerp(p.startValue, p.endValue, t));
}

int AfterImage::ColorProperty::PropertyId() {
    // The name is compared each step (it may be edited at any time).
    if (m_Id == 0 || m_IdName != propertyName) {
        // Name and number change together, so m_Id always belongs to m_IdName.
        m_IdName = propertyName;
        m_Id = engine::Shader::PropertyToID(propertyName);
    }
    return m_Id;
}

void AfterImage::OnDestroyed() {
    // None if no sample ever needed a mesh.
    if (engine::Mesh* mesh = m_Mesh.Get()) engine::Object::Destroy(mesh);
}
