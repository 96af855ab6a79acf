/*
 * Describes a capsule to the physics code as a radius and half the length of its inner segment,
 * both in world scale. The setters store unscaled values and call ShapeChanged; Describe combines
 * them with the transform's scale when asked.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/internal/ContentChecks.h"

BD_REGISTER_TYPE(engine::CapsuleCollider)

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("m_Radius", &CapsuleCollider::m_Radius, Private | SerializeField)
        .Field("m_Height", &CapsuleCollider::m_Height, Private | SerializeField)
        .Field("m_Direction", &CapsuleCollider::m_Direction, Private | SerializeField);
}

void CapsuleCollider::SetRadius(float value) {
    m_Radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    m_Height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A refused axis leaves the old direction in place and reports no shape change.
    if (axis < 0 || axis > 2) {
        Log::Error("A capsule's direction is 0, 1 or 2 (" + gameObject()->GetPath() + ")");
        return;
    }
    m_Direction = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    FramePose(d.center, d.rotation);
    const Vector3 s = transform()->lossyScale();
    const float sa[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // The serialized field can be filled without passing SetDirection, so the clamp keeps the
    // index into `sa` in range.
    d.axis = std::clamp(m_Direction, 0, 2);
    // The modulo picks the two other axes: for Y (1) these are Z (2) and X (0).
    const float across = std::max(sa[(d.axis + 1) % 3], sa[(d.axis + 2) % 3]);
    d.radius = std::fabs(m_Radius) * across;
    // The segment must not turn negative. Radius 0.5 and height 2 along Y at scale (1, 1, 3) give
    // radius 1.5, height raised from 2 to 3, and a half segment of 0.
    const float height = std::max(std::fabs(m_Height) * sa[d.axis], 2 * d.radius);
    d.halfSegment = height * 0.5f - d.radius;
    return d;
}

std::string CapsuleCollider::CheckContent(std::string& where) const {
    if (std::string p = Collider::CheckContent(where); !p.empty()) return p;
    where = "m_Radius";
    if (std::string p = detail::CheckNonNegative(m_Radius, "a capsule's radius"); !p.empty()) return p;
    where = "m_Height";
    if (std::string p = detail::CheckNonNegative(m_Height, "a capsule's height"); !p.empty()) return p;
    where = "m_Direction";
    if (m_Direction < 0 || m_Direction > 2) return "a capsule's direction is 0 (X), 1 (Y) or 2 (Z)";
    return CheckWorldBounds(where, "m_Height");
}

}  // namespace engine
