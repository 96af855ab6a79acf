#include "fx/unit/TrailMeshSample.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/MaterialPropertyBlock.h"

BD_REGISTER_TYPE(TrailMeshSample::ColorProperty)
BD_REGISTER_TYPE(TrailMeshSample)

void TrailMeshSample::ColorProperty::Reflect(engine::TypeBuilder<ColorProperty>& type) {
    type.Field("propertyName", &ColorProperty::propertyName)
        .Field("startValue", &ColorProperty::startValue)
        .Field("endValue", &ColorProperty::endValue);
}

void TrailMeshSample::Reflect(engine::TypeBuilder<TrailMeshSample>& type) {
    type.Base<engine::Component>()
        .Field("meshFilter", &TrailMeshSample::meshFilter)
        .Field("targetRenderer", &TrailMeshSample::targetRenderer)
        .Field("fadeOutTime", &TrailMeshSample::fadeOutTime)
        .Field("materialColorEndProperty", &TrailMeshSample::materialColorEndProperty);
}

engine::Material* TrailMeshSample::MaterialTemplate() const {
    const engine::MeshRenderer* r = targetRenderer.Get();
    return r ? r->sharedMaterial() : nullptr;
}

engine::Mesh* TrailMeshSample::OwnMesh() {
    if (!m_Mesh) m_Mesh = engine::Mesh::Create();
    return m_Mesh.Get();
}

void TrailMeshSample::onEnterCache() {
    gameObject()->SetActive(false);
    gameObject()->hideFlags |= engine::HideFlags::HideInHierarchy;
}

void TrailMeshSample::onLeaveCache() {
    m_Age = 0;
    gameObject()->SetActive(true);
    gameObject()->hideFlags &= ~engine::HideFlags::HideInHierarchy;
}

void TrailMeshSample::OnFrame() {
    const float dt = engine::Time::deltaTime();
    if (dt == 0) return;
    m_Age += dt;
    if (materialColorEndProperty.empty()) return;
    // Tested before dividing: a fadeOutTime of 0 is at its end at once.
    const float t = m_Age < fadeOutTime ? m_Age / fadeOutTime : 1.0f;
    engine::MeshRenderer* r = targetRenderer.Get();
    if (!r) return;
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    for (const ColorProperty& p : materialColorEndProperty)
        block.SetColor(p.propertyName, engine::Color::Lerp(p.startValue, p.endValue, t));
    r->SetPropertyBlock(block);
}

void TrailMeshSample::OnDestroyed() {
    if (engine::Mesh* mesh = m_Mesh.Get()) engine::Object::Destroy(mesh);
}
