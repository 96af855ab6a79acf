#pragma once
// engine::BoxCollider — a box of `size` around `center`, in the object's frame.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    BD_REFLECT_OBJECT(BoxCollider)
public:
    const Vector3& size() const { return m_Size; }
    void SetSize(const Vector3& value);

    ShapeDesc Describe() const override;
    std::string CheckContent(std::string& where) const override;

private:
    Vector3 m_Size{1, 1, 1};  // full size along the object's axes, before scale
};

}  // namespace engine
