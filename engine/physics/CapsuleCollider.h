#pragma once
// engine::CapsuleCollider — a capsule of `height` (end to end) and `radius`
// along one of the object's axes. The radius takes the larger scale of the
// two other axes; a height below twice the radius gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    BD_REFLECT_OBJECT(CapsuleCollider)
public:
    float radius() const { return m_Radius; }
    void SetRadius(float value);
    float height() const { return m_Height; }
    void SetHeight(float value);
    // 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_Direction; }
    void SetDirection(int axis);

    ShapeDesc Describe() const override;
    std::string CheckContent(std::string& where) const override;

private:
    float m_Radius = 0.5f;  // before scale
    float m_Height = 2.0f;  // end to end, before scale
    int m_Direction = 1;    // axis of the capsule
};

}  // namespace engine
