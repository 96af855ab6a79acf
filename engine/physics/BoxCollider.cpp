/*
 * Describes a box to the physics code from its stored size and the object's current transform.
 * Describe works everything out anew on each call, so the setter only stores the value and reports
 * the change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/object/Transform.h"
#include "engine/physics/internal/ContentChecks.h"

BD_REGISTER_TYPE(engine::BoxCollider)

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("m_Size", &BoxCollider::m_Size, Private | SerializeField);
}

void BoxCollider::SetSize(const Vector3& value) {
    m_Size = value;
    ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    FramePose(d.center, d.rotation);
    const Vector3 s = transform()->lossyScale();
    // The absolute value keeps extents positive under a mirrored scale: size 2 with scale -3 gives
    // a half extent of 3.
    d.halfExtents = {std::fabs(m_Size.x * s.x) * 0.5f, std::fabs(m_Size.y * s.y) * 0.5f, std::fabs(m_Size.z * s.z) * 0.5f};
    return d;
}

std::string BoxCollider::CheckContent(std::string& where) const {
    if (std::string p = Collider::CheckContent(where); !p.empty()) return p;
    where = "m_Size";
    if (std::string p = detail::CheckNonNegative(m_Size, "a box's size"); !p.empty()) return p;
    return CheckWorldBounds(where, "m_Size");
}

}  // namespace engine
