/*
 * Keeps the list of live renderers, their material slots and the answers about visibility and
 * world bounds. Construction and destruction maintain the list. Visibility is read by comparing
 * phase numbers stored on the renderer with RenderModule's current count, so nothing here has to
 * clear a flag between phases. The material methods share m_Materials, while m_OwnCopies records
 * which of those materials need no further cloning.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/app/Static.h"
#include "engine/core/object/Transform.h"
#include "engine/render/RenderModule.h"

BD_REGISTER_TYPE(engine::ShadowCastingMode)
BD_REGISTER_TYPE(engine::Renderer)

namespace engine {

void Reflect(EnumBuilder<ShadowCastingMode>& e) {
    e.Value("Off", ShadowCastingMode::Off)
        .Value("On", ShadowCastingMode::On)
        .Value("TwoSided", ShadowCastingMode::TwoSided)
        .Value("ShadowsOnly", ShadowCastingMode::ShadowsOnly);
}

void Renderer::Reflect(TypeBuilder<Renderer>& type) {
    type.Base<Component>()
        .Field("m_ShadowCastingMode", &Renderer::m_ShadowCastingMode)
        .Field("m_ReceiveShadows", &Renderer::m_ReceiveShadows)
        .Field("m_Materials", &Renderer::m_Materials)
        .Field("m_LocalBounds", &Renderer::m_LocalBounds);
}

namespace {
// Every renderer alive, in creation order.
Static<std::vector<Renderer*>> s_Renderers;
}  // namespace

Renderer::Renderer() { s_Renderers->push_back(this); }

Renderer::~Renderer() {
    auto& list = *s_Renderers;
    // Erasing shifts later entries down and keeps creation order. all() returns this same list by
    // reference, so creating or destroying a renderer invalidates a loop running over it.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Renderer*>& Renderer::all() { return *s_Renderers; }

bool Renderer::isVisible() const {
    const RenderModule* m = RenderModule::Find();
    // Zero means never drawn; without that test a new renderer would match a phase count still at
    // 0. A renderer stamped 7 reads invisible once the count is 8.
    return m && m_DrawnInPhase != 0 && m_DrawnInPhase == m->renderPhases && m_InViewPhase == m->renderPhases;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    const Vector3 c = m_LocalBounds.center, e = m_LocalBounds.extents;
    // Starts from the transformed centre, so the box grows only around points that belong to it.
    // Under a 45 degree turn about y, extents of 1 reach about 1.41 along x and z.
    Bounds out(t->TransformPoint(c), Vector3::zero);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) out.Encapsulate(t->TransformPoint(c + Vector3(sx * e.x, sy * e.y, sz * e.z)));
    return out;
}

void Renderer::SetSharedMaterial(Material* m) {
    // Only the first slot changes. m_OwnCopies is left alone, so a material not in it is cloned by
    // the next materials() call.
    if (m_Materials.empty()) m_Materials.emplace_back(m);
    else m_Materials.front() = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(m_Materials.size());
    for (const Ref<Material>& m : m_Materials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    m_Materials.assign(materials.begin(), materials.end());
}

bool Renderer::OwnsCopy(const Material* m) const {
    for (const Ref<Material>& own : m_OwnCopies)
        if (own.Get() == m) return true;
    return false;
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(m_Materials.size());
    for (Ref<Material>& slot : m_Materials) {
        Material* m = slot.Get();
        // m_OwnCopies is not updated until the loop ends, so slots {A, A, null} become two
        // separate clones and a null. A second call finds both clones listed and returns them
        // unchanged.
        if (m && !OwnsCopy(m)) {
            m = m->Clone();
            slot = m;
        }
        out.push_back(m);
    }
    // Every filled slot is now its own copy; copies no slot holds are forgotten.
    m_OwnCopies.assign(out.begin(), out.end());
    return out;
}

void Renderer::SetMaterials(const std::vector<Material*>& materials) {
    m_Materials.assign(materials.begin(), materials.end());
    m_OwnCopies.assign(materials.begin(), materials.end());
}

}  // namespace engine
