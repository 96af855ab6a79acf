#pragma once
// engine::SkinnedMeshRenderer — a mesh bent by bones. Nothing is skinned
// headless; it keeps the bones, the root bone and the mesh for game code
// (a unit swapping its body, an effect finding a hand bone).
//
// BakeMesh writes into `into` the shared mesh as the bones hold it now: each
// vertex is taken from the frame of the bone it follows (the mesh's bone
// list by index into bones; the root bone for a vertex without one, for a
// missing or destroyed bone, or for a mesh without a list; the renderer's
// own object when there is no root bone either) into the renderer's
// object's frame. Coordinates, colours and triangles are copied as they
// are, and the bounds recomputed. Without a shared mesh the target is
// emptied; a null target is ignored.

#include <vector>

#include "engine/core/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    BD_REFLECT_OBJECT(SkinnedMeshRenderer)
public:
    Mesh* sharedMesh() const { return m_SharedMesh.Get(); }
    void SetSharedMesh(Mesh* m) { m_SharedMesh = m; }
    Transform* rootBone() const { return m_RootBone.Get(); }
    void SetRootBone(Transform* t) { m_RootBone = t; }
    // The bones; a destroyed bone reads as null.
    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    void BakeMesh(Mesh* into) const;
    // The box the skinned mesh covers in the renderer's frame (the renderer's m_LocalBounds).
    const Bounds& localBounds() const { return m_LocalBounds; }
    void SetLocalBounds(const Bounds& b) { m_LocalBounds = b; }

    Ref<Mesh> m_SharedMesh;             // the skinned mesh
    Ref<Transform> m_RootBone;          // the skeleton's root
    std::vector<Ref<Transform>> m_Bones;  // in the mesh's bone order
};

}  // namespace engine
