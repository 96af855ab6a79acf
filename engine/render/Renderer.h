#pragma once
// engine::Renderer — draws its object. Nothing is drawn headless; it keeps
// what game code reads and sets: whether it is on (the component's enabled
// flag), its shadow settings and its materials, and whether a camera drew
// it in the last render phase (isVisible; Camera.h says which it draws).

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/Material.h"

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

    // Some camera drew it in the last render phase.
    bool isVisible() const;
    // Every renderer alive, in creation order (the render phase's list).
    static const std::vector<Renderer*>& all();

    Renderer();
    ~Renderer() override;

    ShadowCastingMode m_ShadowCastingMode = ShadowCastingMode::On;  // casts shadows
    bool m_ReceiveShadows = true;                                   // shows shadows cast on it
    std::vector<Ref<Material>> m_Materials;                         // one per sub-mesh

private:
    friend class RenderModule;
    uint64_t m_DrawnInPhase = 0;  // the render phase that last drew it (RenderModule::renderPhases); 0 none
};

}  // namespace engine
