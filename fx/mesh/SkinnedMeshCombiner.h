#pragma once
// Zestrun::SkinnedMeshCombiner — merges an arena character's skinned body
// (the primary part) and its switched-on parts into one skinned mesh drawn
// by one renderer with one bone list.
//
// Rules it keeps:
// - Set-up (at creation, and by Reinit) takes the primary part's mesh,
//   materials, bones and local bounds; with createTargetRender it makes the
//   target, a disabled copy "SkinnedMeshCombinerTarget" of the primary
//   part's object beside it, stripped to its transform and skinned renderer.
//   Reinit destroys the copy it made before (it is the combiner's own), so
//   one target stands. Each part with a skin starts on when that renderer is
//   enabled on an active object.
// - Part switches only mark the merge stale; RequestRebuildMesh (on an
//   active object) merges at the end of the frame, at most once: every
//   request of a frame starts a routine, the first to resume merges and the
//   rest find the mesh up to date. The first request always merges.
// - The merge: the primary part's sub-meshes first (a part's sub-mesh joins
//   the one of its material when the topology matches, else adds only its
//   vertices), then one sub-mesh per new material in the order met; the
//   primary's bones first, then new bones with their bind poses; weights
//   remapped onto the combined bones (bone 0 at weight 0 stays 0); normals,
//   tangents, colours and the two texture sets only when the primary mesh
//   has them, parts lacking them filled with defaults (white colours). A
//   part mesh without bone weights gets zero weights, so the weights stay
//   one per vertex. The combined mesh "<source>(Combined)" is made once
//   and reused; the renderers of the primary and every part are disabled
//   and the target shows the result, then the animator is kicked.
// - A merge with no part on stops after disabling the renderers.
// - A primary part that breaks the limits (a material on two sub-meshes,
//   fewer materials than sub-meshes, a bone listed twice) is merged as it
//   is, with one warning naming the combiner's object.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Zestrun {

class SkinnedMeshCombiner : public engine::Component {
    BD_REFLECT_OBJECT(SkinnedMeshCombiner)
public:
    // A switchable part, identified by its renderer.
    struct MeshPart {
        BD_REFLECT_RECORD(MeshPart)
        engine::Ref<engine::SkinnedMeshRenderer> skin;  // the part's renderer
        bool state = false;                             // on
    };
    // One sub-mesh of the result, built during a merge.
    struct SubMeshInfo {
        engine::Material* sharedMaterial = nullptr;  // no two infos share one
        engine::MeshTopology topology = engine::MeshTopology::Triangles;
        std::vector<int32_t> indices;  // into the combined vertex list
    };

    engine::Ref<engine::SkinnedMeshRenderer> primaryPart;  // the base body
    bool createTargetRender = false;                       // draw on a new copy of the primary part
    std::vector<MeshPart> parts;                           // the switchable parts

    void Reinit();
    void SetPartOn(engine::SkinnedMeshRenderer* skin) { SetPartState(skin, true); }
    void SetPartOff(engine::SkinnedMeshRenderer* skin) { SetPartState(skin, false); }
    void SetPartState(engine::SkinnedMeshRenderer* skin, bool newState);
    bool GetPartState(engine::SkinnedMeshRenderer* skin) const;
    bool TryGetPartState(engine::SkinnedMeshRenderer* skin, bool& state) const;
    bool Contains(engine::SkinnedMeshRenderer* skin) const;
    void RequestRebuildMesh();
    engine::Routine EndFrameBuildMesh();
    void RebuildMesh();
    void KickAnimator();
    engine::SkinnedMeshRenderer* targetSkin() const { return m_targetSkin.Get(); }

    // Read by tests and tools: the merge state and the combined mesh.
    bool combinedMeshUpdated() const { return m_CombinedMeshUpdated; }
    bool combinedMeshRequested() const { return m_CombinedMeshRequested; }
    engine::Mesh* combinedMesh() const { return cachedCombinedMesh.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void AutoInit();
    void WarnOfBrokenLimits();
    void DropCombinedMesh();

    bool inited = false;                                   // set-up has run
    engine::Ref<engine::SkinnedMeshRenderer> m_targetSkin;  // draws the combined mesh
    engine::Ref<engine::GameObject> m_TargetCopy;           // the copy the set-up made, or none
    engine::Ref<engine::Mesh> sourceMesh;                   // the primary part's mesh at set-up
    std::vector<engine::Ref<engine::Material>> sourceSharedMaterials;  // its materials at set-up
    std::vector<engine::Ref<engine::Transform>> sourceBones;           // its bones at set-up
    engine::Bounds sourceLocalBounds;                       // its local bounds at set-up
    engine::Ref<engine::Mesh> cachedCombinedMesh;           // made by the first merge, reused
    std::vector<int32_t> m_BoneRemap;                       // per part bone -> combined position, reused
    bool m_CombinedMeshUpdated = false;                     // the combined mesh matches the part states
    bool m_CombinedMeshRequested = false;                   // a merge at the end of this frame is pending
    bool m_WarnedLimits = false;                            // the limits warning was logged
};

}  // namespace Zestrun
