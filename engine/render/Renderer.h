#pragma once
// engine::Renderer — draws its object. Nothing is drawn headless; it keeps
// what game code reads and sets: whether it is on (the component's enabled
// flag), its shadow settings and its materials, and whether a camera drew
// it in the last render phase (isVisible; Camera.h says which it draws).
//
// Visibility notices: after the cameras of a render phase, a renderer is in
// view when it is enabled on an active object and its bounds (m_LocalBounds
// taken through its transform) meet the view of some camera that drew it
// this phase. When that differs from the last phase's answer, or in the
// renderer's first phase, its object's IVisibilityHandler components hear
// OnBecameVisible or OnBecameInvisible (disabled ones too; an inactive
// object hears nothing, but its answer is kept). The notices go out after
// every renderer's answer is taken, each renderer's by Ref: a handler may
// destroy or disable renderers, cameras or objects, or load a scene, and
// what it destroyed hears nothing more that phase.
//
// isVisible: in the last render phase an enabled camera drew it and its
// bounds met that camera's view.
//
// materials() gives the renderer's private copies: each slot holding a
// material the renderer did not copy itself is replaced by a copy of it
// (Material::Clone), made once; an empty slot stays empty. SetMaterials
// takes its list as the renderer's own (no copies made). The property
// block holds per-renderer colour overrides (MaterialPropertyBlock.h); it
// changes no material.
//
// The view test is remembered per renderer: it is worked out again only
// when the camera's matrices, the transform or one of its ancestors
// (Transform::worldChangeStamp) or m_LocalBounds changed since the last.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

enum class ShadowCastingMode : int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
void Reflect(EnumBuilder<ShadowCastingMode>& e);

class Renderer : public Component {
    BD_REFLECT_OBJECT(Renderer)
public:
    ShadowCastingMode shadowCastingMode() const { return m_ShadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode m) { m_ShadowCastingMode = m; }
    bool receiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool v) { m_ReceiveShadows = v; }

    // The first material, or null.
    Material* sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front().Get(); }
    void SetSharedMaterial(Material* m);
    // Every material slot in order; a slot whose material is none or
    // unloaded reads null.
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);

    // The renderer's own copies of its materials, one per slot (see above).
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& materials);

    void GetPropertyBlock(MaterialPropertyBlock& into) const { into = m_PropertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = block; }
    // One colour of the renderer's block set in place, the others kept (the
    // same as reading the block out, setting it and writing it back).
    void SetPropertyBlockColor(int propertyId, const Color& value) { m_PropertyBlock.SetColor(propertyId, value); }

    // A camera drew it in the last render phase with its bounds in view.
    bool isVisible() const;
    // m_LocalBounds in world space: the axis-aligned box around its eight
    // corners taken through the transform.
    Bounds bounds() const;
    // Every renderer alive, in creation order (the render phase's list).
    static const std::vector<Renderer*>& all();

    Renderer();
    ~Renderer() override;

    ShadowCastingMode m_ShadowCastingMode = ShadowCastingMode::On;  // casts shadows
    bool m_ReceiveShadows = true;                                   // shows shadows cast on it
    std::vector<Ref<Material>> m_Materials;                         // one per sub-mesh
    Bounds m_LocalBounds{Vector3::zero, Vector3::one};              // box it covers, in its object's frame

private:
    friend class RenderModule;
    bool OwnsCopy(const Material* m) const;
    std::vector<Ref<Material>> m_OwnCopies;  // materials it holds as its own copies
    MaterialPropertyBlock m_PropertyBlock;   // per-renderer colour overrides
    uint64_t m_DrawnInPhase = 0;  // the render phase that last drew it (RenderModule::renderPhases); 0 none
    uint64_t m_InViewPhase = 0;   // the render phase that last had it in a camera's view; 0 none
    bool m_ViewKnown = false;     // a phase has answered whether it is in view
    bool m_InView = false;        // that answer
    // The last view test's inputs and answer: a test whose camera map,
    // transform stamp (Transform::worldChangeStamp) and box are all the
    // same bytes again gives the same answer without being worked out.
    struct ViewMemo {
        Matrix4x4 toClip;       // the camera's projection times its world-to-camera map
        uint64_t worldStamp = 0;
        Bounds box;             // m_LocalBounds as tested
        bool inView = false;
        bool valid = false;     // a test was made
    };
    ViewMemo m_ViewMemo;
};

}  // namespace engine
