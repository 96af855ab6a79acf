#pragma once
// AfterImage — the shared core of TrailMeshSample and
// Zestrun::TrailMeshSample, one after-image of a trail: a mesh filter and mesh
// renderer showing the copied look of the source, fading the colours named
// in materialColorEndProperty from start to end over fadeOutTime through
// its renderer's property block (its material copies are not changed).
// It ages by itself each frame whose delta time is not 0; its trail
// decides when it is retired (onEnterCache: inactive, hidden from the
// scene listing) and reused (onLeaveCache: age 0, active, listed).
// The mesh it shows is its own, refilled at each sample and destroyed with
// it.

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

class AfterImage : public engine::Component {
    BD_REFLECT_OBJECT(AfterImage)
public:
    // A material colour faded from startValue (age 0) to endValue (age fadeOutTime).
    struct ColorProperty {
        BD_REFLECT_RECORD(ColorProperty)
        std::string propertyName;  // the material's colour property
        engine::Color startValue;  // at age 0
        engine::Color endValue;    // at fadeOutTime and later

        // propertyName's number (Shader::PropertyToID), looked up again
        // only when the name differs from the one it was taken for. Numbers
        // are the same for the whole process, so a copy may keep them.
        int PropertyId();
        std::string m_IdName = {};  // the name m_Id was taken for (kept by PropertyId)
        int m_Id = 0;               // 0: none taken yet
    };

    engine::Ref<engine::MeshFilter> meshFilter;        // receives the copied mesh
    engine::Ref<engine::MeshRenderer> targetRenderer;  // draws the after-image
    float fadeOutTime = 0.5f;                          // copied from the trail at each sample
    std::vector<ColorProperty> materialColorEndProperty;  // colours to fade

    float age() const { return m_Age; }
    void onEnterCache();
    void onLeaveCache();
    // The first shared material of targetRenderer, or none without a renderer.
    engine::Material* MaterialTemplate() const;
    // The mesh made for this after-image (made on first use).
    engine::Mesh* OwnMesh();

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    float m_Age = 0;                // seconds since the sample was taken
    engine::Ref<engine::Mesh> m_Mesh;  // the mesh it shows
};
