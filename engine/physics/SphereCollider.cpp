/*
 * Turns a radius and the object's transform into a world-space sphere description, and checks the
 * authored radius and reach when content is validated.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/Transform.h"
#include "engine/physics/internal/ContentChecks.h"

BD_REGISTER_TYPE(engine::SphereCollider)

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("m_Radius", &SphereCollider::m_Radius, Private | SerializeField);
}

void SphereCollider::SetRadius(float value) {
    m_Radius = value;
    ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    FramePose(d.center, d.rotation);
    const Vector3 s = transform()->lossyScale();
    // A sphere cannot stretch, so the largest scale axis wins, and mirrored axes count by size:
    // radius 0.5 under scale (1,-3,2) becomes 1.5.
    d.radius = std::fabs(m_Radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return d;
}

std::string SphereCollider::CheckContent(std::string& where) const {
    if (std::string p = Collider::CheckContent(where); !p.empty()) return p;
    where = "m_Radius";
    if (std::string p = detail::CheckNonNegative(m_Radius, "a sphere's radius"); !p.empty()) return p;
    return CheckWorldBounds(where, "m_Radius");
}

}  // namespace engine
