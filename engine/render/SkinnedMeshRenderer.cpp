#include "engine/render/SkinnedMeshRenderer.h"

BD_REGISTER_TYPE(engine::SkinnedMeshRenderer)

namespace engine {

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Base<Renderer>()
        .Field("m_SharedMesh", &SkinnedMeshRenderer::m_SharedMesh)
        .Field("m_RootBone", &SkinnedMeshRenderer::m_RootBone)
        .Field("m_Bones", &SkinnedMeshRenderer::m_Bones);
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(m_Bones.size());
    for (const Ref<Transform>& b : m_Bones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    m_Bones.clear();
    for (Transform* t : bones) m_Bones.emplace_back(t);
}

}  // namespace engine
