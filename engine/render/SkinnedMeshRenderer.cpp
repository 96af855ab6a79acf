/*
 * Stores a skinned mesh's bone references and bakes the current pose into a plain mesh. BakeMesh
 * copies the shared mesh first, then moves the copied vertices in place using their bone indices,
 * and finally recomputes the bounds.
 */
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

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh* into) const {
    if (!into) return;
    const Mesh* source = m_SharedMesh.Get();
    if (!source) {
        into->Clear();
        return;
    }
    // When the target is the shared mesh itself there is nothing to copy, and its own vertices are
    // moved.
    if (source != into) into->CopyDataFrom(*source);
    const Transform* self = transform();
    const Transform* root = m_RootBone.Get();
    std::vector<Vector3>& out = into->m_Vertices;
    // Without bones every vertex follows the root bone; with no root bone
    // (or the renderer itself as root) the copied positions stand.
    const bool posed = !m_Bones.empty() || (root && root != self);
    for (size_t i = 0; posed && i < out.size(); ++i) {
        // The root bone is the fallback; an index of -1, one past the bone list or an empty bone
        // reference leaves it in place.
        const Transform* bone = root;
        if (i < into->m_BoneIndices.size()) {
            const int32_t b = into->m_BoneIndices[i];
            if (b >= 0 && static_cast<size_t>(b) < m_Bones.size() && m_Bones[size_t(b)]) bone = m_Bones[size_t(b)].Get();
        }
        // Goes through world space. With unrotated, unscaled transforms, a bone at x = 5 and the
        // renderer at x = 2, a vertex at 1 goes to 6 and is stored as 4.
        if (bone && bone != self) out[i] = self->InverseTransformPoint(bone->TransformPoint(out[i]));
    }
    into->RecalculateBounds();
}

}  // namespace engine
