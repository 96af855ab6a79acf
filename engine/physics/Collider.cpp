/*
 * Keeps a collider's entry in the physics world in step with its enabled state and shape values.
 * Enabling adds it and disabling removes it; the setters mark the shape dirty and stamp the
 * transform, and the world picks the change up from there. Bounds and the content checks built on
 * them come from the derived class's Describe(), so they do not depend on being in the world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletWorld.h"

BD_REGISTER_TYPE(engine::Collider)

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Base<Component>()
        .Field("m_IsTrigger", &Collider::m_IsTrigger, Private | SerializeField)
        .Field("m_Center", &Collider::m_Center, Private | SerializeField);
}

void Collider::SetIsTrigger(bool value) {
    if (m_IsTrigger == value) return;
    m_IsTrigger = value;
    ShapeChanged();
    // Being a trigger decides whether a body carries it in its compound.
    if (m_Entry)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().StructureChanged();
}

void Collider::SetCenter(const Vector3& value) {
    m_Center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    m_ShapeDirty = true;
    // The stamp is what makes the world look at this collider; the dirty flag alone would not get
    // it pushed.
    if (gameObject()) transform()->MarkChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>(true) : nullptr;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    const Bounds b = bounds();
    const Vector3 lo = b.min(), hi = b.max();
    return {std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y), std::clamp(position.z, lo.z, hi.z)};
}

void Collider::FramePose(Vector3& center, Quaternion& rotation) const {
    const Transform* t = transform();
    rotation = t->rotation();
    // The offset is scaled, then rotated, then added: centre (1, 0, 0) under a uniform scale of 2
    // lies 2 units from the position along the object's turned x axis.
    center = t->position() + rotation * Vector3::Scale(m_Center, t->lossyScale());
}

void Collider::OnEnabled() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().Add(this);
}

void Collider::OnDisabled() {
    if (!m_Entry) return;
    // Find() rather than Get(), so that leaving never creates a world during teardown.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().Remove(this);
}

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Returns an empty string when the bounds pass; `where` is written only on a refusal.
std::string Collider::CheckWorldBounds(std::string& where, const char* field) const {
    const Bounds b = bounds();
    const Vector3 lo = b.min(), hi = b.max();
    for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z})
        if (!(std::fabs(v) <= kShapeWorldExtent)) {  // NaN fails too
            where = field;
            return "the shape at its object's pose and scale reaches beyond " +
                   std::to_string(static_cast<int>(kShapeWorldExtent)) + " m from the origin (or is not finite)";
        }
    return {};
}

std::string Collider::CheckContent(std::string& where) const {
    if (!Finite(m_Center)) {
        where = "m_Center";
        return "a collider's centre must be finite";
    }
    return {};
}

}  // namespace engine
