#pragma once
// engine::Projector — projects a material onto what lies below it (a
// targeting ring or a blob shadow); nothing is drawn, it keeps its view
// (orthographic size or field of view, clip planes) and material.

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
    bool orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool on) { m_Orthographic = on; }
    float fieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float nearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float d) { m_NearClipPlane = d; }
    float farClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float d) { m_FarClipPlane = d; }

    float m_OrthographicSize = 2;  // half the projected square's side, metres
    bool m_Orthographic = true;    // a square, not a cone
    float m_FieldOfView = 30;      // the cone's full angle, degrees, when not orthographic
    float m_NearClipPlane = 0.1f;  // distance along its forward axis where projection starts
    float m_FarClipPlane = 100;    // distance where it ends
    Ref<Material> m_Material;      // what is projected
};

}  // namespace engine
