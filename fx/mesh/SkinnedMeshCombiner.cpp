/*
 * Joins skinned meshes by appending index lists, bone lists and per-vertex arrays to copies of the
 * primary part's, then hands the result to one target renderer. AutoInit takes a snapshot of the
 * primary part once, and RebuildMesh starts each merge from that snapshot, so later changes to the
 * primary part count only after Reinit. SetPartState clears m_CombinedMeshUpdated, and the
 * end-of-frame routine reads that flag to decide whether to merge.
 */
#include "fx/mesh/SkinnedMeshCombiner.h"

#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(Zestrun::SkinnedMeshCombiner)
BD_REGISTER_TYPE(Zestrun::SkinnedMeshCombiner::MeshPart)

namespace Zestrun {

namespace {

// A combiner copied into a target (its primary part's own object carries
// it) must not set up again: that copy would copy itself without end, and
// it is removed at once anyway.
bool g_MakingTarget = false;

// `count` copies of `element` appended to `out` (none when count < 1).
template <class T>
void Repeat(std::vector<T>& out, const T& element, int count) {
    // The test comes before the cast, because a count of -1 turned into size_t would ask for a
    // gigantic insert.
    if (count > 0) out.insert(out.end(), size_t(count), element);
}

// Null when i is past the end. The pointer leads into the list itself, so it must not be kept
// while the list grows.
template <class T>
const T* At(const std::vector<T>& list, size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void SkinnedMeshCombiner::MeshPart::Reflect(engine::TypeBuilder<MeshPart>& type) {
    type.Field("skin", &MeshPart::skin).Field("state", &MeshPart::state);
}

void SkinnedMeshCombiner::Reflect(engine::TypeBuilder<SkinnedMeshCombiner>& type) {
    type.Base<engine::Component>()
        .Field("primaryPart", &SkinnedMeshCombiner::primaryPart)
        .Field("createTargetRender", &SkinnedMeshCombiner::createTargetRender)
        .Field("parts", &SkinnedMeshCombiner::parts)
        .Method("RequestRebuildMesh", &SkinnedMeshCombiner::RequestRebuildMesh)
        .Method("RebuildMesh", &SkinnedMeshCombiner::RebuildMesh)
        .Method("Reinit", &SkinnedMeshCombiner::Reinit)
        .Method("SetPartOn", &SkinnedMeshCombiner::SetPartOn)
        .Method("SetPartOff", &SkinnedMeshCombiner::SetPartOff);
}

void SkinnedMeshCombiner::OnCreated() {
    if (!g_MakingTarget) AutoInit();
}

void SkinnedMeshCombiner::OnDestroyed() { DropCombinedMesh(); }

// Clearing the reference as well makes the next RebuildMesh create a new mesh instead of refilling
// the destroyed one.
void SkinnedMeshCombiner::DropCombinedMesh() {
    if (engine::Mesh* mesh = cachedCombinedMesh.Get()) engine::Object::Destroy(mesh);
    cachedCombinedMesh = nullptr;
}

// The flag is cleared first because AutoInit returns at once while it is set.
void SkinnedMeshCombiner::Reinit() {
    inited = false;
    DropCombinedMesh();
    AutoInit();
}

// Runs once until Reinit clears the flag. The flag is set even without a primary part, so one
// assigned afterwards is picked up only by Reinit.
void SkinnedMeshCombiner::AutoInit() {
    if (inited) return;
    m_targetSkin = nullptr;
    // The copy an earlier set-up made draws nothing any more: it goes.
    if (engine::GameObject* old = m_TargetCopy.Get()) engine::Object::DestroyImmediate(old);
    m_TargetCopy = nullptr;
    if (engine::SkinnedMeshRenderer* primary = primaryPart.Get()) {
        // Copied now because the target, which may be this same renderer, later receives the
        // combined mesh, materials and bones.
        sourceMesh = primary->sharedMesh();
        sourceSharedMaterials.clear();
        for (engine::Material* m : primary->sharedMaterials()) sourceSharedMaterials.emplace_back(m);
        sourceBones = primary->m_Bones;
        sourceLocalBounds = primary->localBounds();
        WarnOfBrokenLimits();
        if (createTargetRender) {
            engine::Transform* from = primary->transform();
            engine::Transform* parent = from->parent();
            // The flag covers just the copying, since a combiner whose OnCreated runs while it is
            // up skips its set-up.
            g_MakingTarget = true;
            engine::GameObject* copy = engine::Instantiate(primary->gameObject(), parent);
            g_MakingTarget = false;
            if (copy) {
                copy->SetName("SkinnedMeshCombinerTarget");
                copy->transform()->SetParent(parent, false);
                // Copied after the parent is set, so the local values are read in the same parent
                // space as the original's.
                copy->transform()->SetLocalPosition(from->localPosition());
                copy->transform()->SetLocalRotation(from->localRotation());
                copy->transform()->SetLocalScale(from->localScale());
                engine::SkinnedMeshRenderer* skin = copy->GetComponent<engine::SkinnedMeshRenderer>();
                // Walking down from the end keeps the indices still to visit valid as entries are
                // removed. With 4 components, i takes 3, 2, 1 and 0, and the test before the
                // decrement stops the unsigned counter from wrapping.
                for (size_t i = copy->ComponentCount(); i-- > 0;) {
                    engine::Component* c = copy->GetComponentAt(i);
                    if (c && c != copy->transform() && c != skin) engine::Object::DestroyImmediate(c);
                }
                // Copied children are not needed as bones: RebuildMesh gives the target the
                // original ones from sourceBones.
                for (size_t i = copy->transform()->childCount(); i-- > 0;)
                    if (engine::Transform* child = copy->transform()->GetChild(i))
                        engine::Object::DestroyImmediate(child->gameObject());
                // Hidden until a merge enables it, so the body is not drawn twice meanwhile.
                if (skin) skin->SetEnabled(false);
                m_targetSkin = skin;
                m_TargetCopy = copy;
            }
        } else {
            m_targetSkin = primary;
        }
    }
    // The live renderers decide here, so states stored earlier by SetPartState are overwritten.
    for (MeshPart& part : parts)
        if (engine::SkinnedMeshRenderer* skin = part.skin.Get())
            part.state = skin->gameObject()->activeInHierarchy() && skin->enabled();
    inited = true;
}

// Reports just the first broken limit it finds: a non-empty text ends the outer loops. Each entry
// is compared with the later ones, so materials A, B, A match at a = 0, b = 2. After one warning
// the flag silences it for good, across Reinit too.
void SkinnedMeshCombiner::WarnOfBrokenLimits() {
    if (m_WarnedLimits) return;
    const engine::Mesh* mesh = sourceMesh.Get();
    std::string broken;
    if (mesh) {
        const size_t subs = size_t(mesh->subMeshCount());
        if (sourceSharedMaterials.size() < subs) broken = "fewer materials than sub-meshes";
        for (size_t a = 0; a < subs && a < sourceSharedMaterials.size() && broken.empty(); ++a)
            for (size_t b = a + 1; b < subs && b < sourceSharedMaterials.size(); ++b)
                if (sourceSharedMaterials[a].Get() == sourceSharedMaterials[b].Get()) {
                    broken = "one material on two sub-meshes";
                    break;
                }
    }
    // Two empty bone slots compare equal as well and count as a repeated bone.
    for (size_t a = 0; a < sourceBones.size() && broken.empty(); ++a)
        for (size_t b = a + 1; b < sourceBones.size(); ++b)
            if (sourceBones[a].Get() == sourceBones[b].Get()) {
                broken = "a bone listed twice";
                break;
            }
    if (broken.empty()) return;
    m_WarnedLimits = true;
    engine::Log::Warning("SkinnedMeshCombiner " + DescribeForLog() + ": the primary part has " + broken +
                         "; it is merged as it is");
}

// Switches every entry that has this renderer and marks the merge stale even when the state was
// already the same. Null or an unknown renderer changes nothing; without the null test, it would
// match parts that have no skin.
void SkinnedMeshCombiner::SetPartState(engine::SkinnedMeshRenderer* skin, bool newState) {
    for (MeshPart& part : parts)
        if (part.skin.Get() == skin && skin) {
            part.state = newState;
            m_CombinedMeshUpdated = false;
        }
}

// False means either switched off or not a part; TryGetPartState tells the two apart.
bool SkinnedMeshCombiner::GetPartState(engine::SkinnedMeshRenderer* skin) const {
    bool state = false;
    TryGetPartState(skin, state);
    return state;
}

// The first matching entry answers. The output is written in both cases, so a caller never reads a
// leftover value.
bool SkinnedMeshCombiner::TryGetPartState(engine::SkinnedMeshRenderer* skin, bool& state) const {
    for (const MeshPart& part : parts)
        if (skin && part.skin.Get() == skin) {
            state = part.state;
            return true;
        }
    state = false;
    return false;
}

bool SkinnedMeshCombiner::Contains(engine::SkinnedMeshRenderer* skin) const {
    bool state = false;
    return TryGetPartState(skin, state);
}

// On an inactive object the request is dropped, not queued, so the caller has to ask again once
// the object is active.
void SkinnedMeshCombiner::RequestRebuildMesh() {
    if (gameObject() && gameObject()->activeInHierarchy()) StartRoutine(EndFrameBuildMesh());
}

engine::Routine SkinnedMeshCombiner::EndFrameBuildMesh() {
    m_CombinedMeshRequested = true;
    co_yield engine::WaitForEndOfFrame{};
    // Tested after the wait, so part switches made later in the frame than the request still enter
    // the merge.
    if (m_CombinedMeshUpdated)
        m_CombinedMeshRequested = false;
    else
        RebuildMesh();
}

// Keeps the vertex list and its channels in step: each part adds its vertex count to every channel
// in use, with defaults where it has no data. Bones and bind poses likewise grow together, so one
// index serves both.
void SkinnedMeshCombiner::RebuildMesh() {
    AutoInit();
    engine::SkinnedMeshRenderer* primary = primaryPart.Get();
    engine::SkinnedMeshRenderer* target = m_targetSkin.Get();
    const engine::Mesh* source = sourceMesh.Get();
    if (!primary || !target || !source) return;

    // Back to the snapshot first, so the target does not hold the combined mesh while that is
    // cleared and refilled below.
    target->SetSharedMesh(const_cast<engine::Mesh*>(source));
    target->m_Bones = sourceBones;
    target->SetLocalBounds(sourceLocalBounds);

    // The working lists, started from the primary part.
    std::vector<SubMeshInfo> infos;
    std::unordered_map<const engine::Material*, size_t> materialMap;
    for (int s = 0; s < source->subMeshCount(); ++s) {
        const engine::Ref<engine::Material>* mat = At(sourceSharedMaterials, size_t(s));
        engine::Material* m = mat ? mat->Get() : nullptr;
        infos.push_back({m, source->GetTopology(s), source->GetIndices(s)});
        // A repeated material keeps its last sub-mesh: with A, B, A, part triangles using A join
        // sub-mesh 2. A missing material is the null key, shared by part sub-meshes without one.
        materialMap[m] = size_t(s);
    }
    std::vector<engine::Transform*> bones;
    std::unordered_map<const engine::Transform*, int32_t> boneMap;
    for (size_t i = 0; i < sourceBones.size(); ++i) {
        bones.push_back(sourceBones[i].Get());
        // Every slot goes into the list, so the primary's own weight indices stay valid, while the
        // map keeps a repeated bone's first position.
        boneMap.emplace(bones.back(), int32_t(i));
    }
    std::vector<engine::Matrix4x4> bindPoses = source->bindposes();
    std::vector<engine::Vector3> vertices = source->vertices();
    std::vector<engine::BoneWeight> weights = source->boneWeights();
    bool anyWeights = !weights.empty();
    // Pads a primary mesh without weights, so weights appended for a part line up with that part's
    // vertices.
    weights.resize(vertices.size());
    const bool hasNormals = !source->normals().empty();
    const bool hasTangents = !source->tangents().empty();
    const bool hasColors = !source->colors().empty();
    const bool hasUV = source->UVCount(0) > 0;
    const bool hasUV2 = source->UVCount(1) > 0;
    std::vector<engine::Vector3> normals = source->normals();
    std::vector<engine::Vector4> tangents = source->tangents();
    std::vector<engine::Color> colors = source->colors();
    std::vector<engine::Vector2> uv, uv2;
    if (hasUV) source->GetUVs(0, uv);
    if (hasUV2) source->GetUVs(1, uv2);

    // When the primary is also the target, the end of a merge enables it again.
    primary->SetEnabled(false);
    bool merged = false;
    for (const MeshPart& part : parts) {
        engine::SkinnedMeshRenderer* skin = part.skin.Get();
        if (!skin) continue;
        // Comes before the state test so that switched-off parts are hidden too.
        skin->SetEnabled(false);
        const engine::Mesh* mesh = skin->sharedMesh();
        if (!part.state || !mesh) continue;
        merged = true;
        const std::vector<engine::Material*> mats = skin->sharedMaterials();
        // Must be read before this part's vertices are appended. With 100 vertices already
        // combined, the part's index 5 becomes 105.
        const int32_t offset = int32_t(vertices.size());

        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            engine::Material* m = s < int(mats.size()) ? mats[size_t(s)] : nullptr;
            auto found = materialMap.find(m);
            if (found == materialMap.end()) {
                infos.push_back({m, mesh->GetTopology(s), {}});
                // The new sub-mesh is already in the list, so its position is the size less one: a
                // third entry is mapped to 2.
                found = materialMap.emplace(m, infos.size() - 1).first;
            }
            SubMeshInfo& info = infos[found->second];
            // One index list is read with one topology, so lines cannot be added to a list of
            // triangles.
            if (info.topology != mesh->GetTopology(s)) continue;
            for (int32_t index : mesh->GetIndices(s)) info.indices.push_back(index + offset);
        }

        const std::vector<engine::Transform*> partBones = skin->bones();
        const size_t B = mesh->bindposes().size();
        if (m_BoneRemap.size() < B) m_BoneRemap.resize(B + 8);
        // The table is reused between parts and never shrinks, so entries left by the previous
        // part are wiped.
        std::fill(m_BoneRemap.begin(), m_BoneRemap.end(), 0);
        for (size_t i = 0; i < B; ++i) {
            engine::Transform* bone = i < partBones.size() ? partBones[i] : nullptr;
            // The size is the position a new bone will get. With 20 combined bones, a part listing
            // the one at 5 and then a new one gets the table 5, 20. A known bone keeps its earlier
            // bind pose and the part's is not used.
            auto [at, added] = boneMap.emplace(bone, int32_t(bones.size()));
            if (added) {
                bones.push_back(bone);
                bindPoses.push_back(mesh->bindposes()[i]);
            }
            m_BoneRemap[i] = at->second;
        }

        const int n = mesh->vertexCount();
        vertices.insert(vertices.end(), mesh->vertices().begin(), mesh->vertices().end());
        weights.reserve(weights.size() + size_t(n));
        const auto remap = [&](int32_t b, float w) {
            // Indices outside the part's bind poses pass through unchanged, which also keeps the
            // table lookup in range. With a table of 7, 20, bone 1 becomes 20, while an unused
            // influence (bone 0, weight 0) stays 0 instead of turning into 7.
            if (b < 0 || size_t(b) >= B || (b == 0 && w == 0)) return b;
            return m_BoneRemap[size_t(b)];
        };
        if (mesh->boneWeights().empty()) {
            Repeat(weights, engine::BoneWeight{}, n);
        } else {
            anyWeights = true;
            for (engine::BoneWeight w : mesh->boneWeights()) {
                w.boneIndex0 = remap(w.boneIndex0, w.weight0);
                w.boneIndex1 = remap(w.boneIndex1, w.weight1);
                w.boneIndex2 = remap(w.boneIndex2, w.weight2);
                w.boneIndex3 = remap(w.boneIndex3, w.weight3);
                weights.push_back(w);
            }
        }
        // An empty list means that the part lacks the channel; n defaults then keep later parts'
        // values on their own vertices.
        const auto append = [n](auto& out, const auto& values, const auto& fallback) {
            if (values.empty())
                Repeat(out, fallback, n);
            else
                out.insert(out.end(), values.begin(), values.end());
        };
        if (hasNormals) append(normals, mesh->normals(), engine::Vector3(0, 0, 0));
        if (hasTangents) append(tangents, mesh->tangents(), engine::Vector4(0, 0, 0, 0));
        if (hasColors) append(colors, mesh->colors(), engine::Color(1, 1, 1, 1));
        std::vector<engine::Vector2> partUV;
        if (hasUV) {
            mesh->GetUVs(0, partUV);
            append(uv, partUV, engine::Vector2(0, 0));
        }
        if (hasUV2) {
            mesh->GetUVs(1, partUV);
            append(uv2, partUV, engine::Vector2(0, 0));
        }
    }
    if (!merged) {
        // An empty merge counts as up to date, so further requests do nothing until a part is
        // switched.
        m_CombinedMeshUpdated = true;
        m_CombinedMeshRequested = false;
        return;
    }

    engine::Mesh* combined = cachedCombinedMesh.Get();
    if (combined) {
        combined->Clear(true);
    } else {
        combined = engine::Mesh::Create();
        combined->SetName(source->GetName() + "(Combined)");
        cachedCombinedMesh = combined;
    }
    // If no mesh had weights, the list holds just padding and is emptied.
    if (!anyWeights) weights.clear();
    combined->SetBindposes(std::move(bindPoses));
    // The vertices go in before the channels and indices that refer to them.
    combined->SetVertices(std::move(vertices));
    combined->SetBoneWeights(std::move(weights));
    if (hasNormals) combined->SetNormals(std::move(normals));
    if (hasTangents) combined->SetTangents(std::move(tangents));
    if (hasColors) combined->SetColors(std::move(colors));
    if (hasUV) combined->SetUVs(0, uv);
    if (hasUV2) combined->SetUVs(1, uv2);
    combined->SetSubMeshCount(int(infos.size()));
    std::vector<engine::Material*> materials;
    for (size_t k = 0; k < infos.size(); ++k) {
        // Material k is pushed alongside sub-mesh k, since a renderer pairs them by position.
        // Moving the indices out is fine because only the material is read afterwards.
        combined->SetIndices(std::move(infos[k].indices), infos[k].topology, int(k));
        materials.push_back(infos[k].sharedMaterial);
    }
    combined->RecalculateBounds();

    target->SetSharedMesh(combined);
    target->SetSharedMaterials(materials);
    // This order must match the bind poses and the remapped weight indices.
    target->SetBones(bones);
    target->SetEnabled(true);
    m_CombinedMeshUpdated = true;
    m_CombinedMeshRequested = false;
    KickAnimator();
}

// Evaluates the animation with a zero time step, so the pose is applied without advancing. Culling
// is lifted for that one update, which could otherwise be skipped for a character out of view, and
// the previous mode is then restored.
void SkinnedMeshCombiner::KickAnimator() {
    engine::Animator* animator = gameObject()->GetComponentInParent<engine::Animator>(true);
    if (!animator) return;
    const engine::AnimatorCullingMode was = animator->cullingMode();
    animator->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
    animator->Update(0);
    animator->SetCullingMode(was);
}

}  // namespace Zestrun
