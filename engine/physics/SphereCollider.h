#pragma once
// engine::SphereCollider — a sphere around `center`; a non-uniform scale
// takes its largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    BD_REFLECT_OBJECT(SphereCollider)
public:
    float radius() const { return m_Radius; }
    void SetRadius(float value);

    ShapeDesc Describe() const override;
    std::string CheckContent(std::string& where) const override;

private:
    float m_Radius = 0.5f;  // before scale
};

}  // namespace engine
