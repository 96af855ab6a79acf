#pragma once
// engine::Projector — projects a material onto what lies below it (a
// targeting ring); nothing is drawn, it keeps its size and material.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class Projector : public Component {
    BD_REFLECT_OBJECT(Projector)
public:
    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    Material* material() const { return m_Material.Get(); }
    void SetMaterial(Material* m) { m_Material = m; }

    float m_OrthographicSize = 2;  // half the projected square's side, metres
    bool m_Orthographic = true;    // a square, not a cone
    Ref<Material> m_Material;      // what is projected
};

}  // namespace engine
