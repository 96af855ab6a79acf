/*
 * Keeps a body's settings and velocities on the component and passes them to its record in the
 * physics world, m_Entry. While the body is simulated, Bullet holds the current velocities and the
 * getters read them there; otherwise m_Velocity and m_AngularVelocity answer. A changed setting
 * only marks the record, and the next refresh rebuilds the Bullet body from the fields. Velocities
 * reach a simulated body at once, while forces, torques, Sleep and WakeUp refresh first so that
 * they act on an up-to-date body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ContentChecks.h"

BD_REGISTER_TYPE(engine::Rigidbody)

namespace engine {

void Reflect(EnumBuilder<ForceMode>& e) {
    e.Value("Force", ForceMode::Force)
        .Value("Acceleration", ForceMode::Acceleration)
        .Value("Impulse", ForceMode::Impulse)
        .Value("VelocityChange", ForceMode::VelocityChange);
}

// m_Sleeping and m_Entry are left out because they are run-time state. CheckContent reports these
// same name strings, so renaming a field means changing both places.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Base<Component>()
        .Field("m_Mass", &Rigidbody::m_Mass, Private | SerializeField)
        .Field("m_Drag", &Rigidbody::m_Drag, Private | SerializeField)
        .Field("m_AngularDrag", &Rigidbody::m_AngularDrag, Private | SerializeField)
        .Field("m_UseGravity", &Rigidbody::m_UseGravity, Private | SerializeField)
        .Field("m_IsKinematic", &Rigidbody::m_IsKinematic, Private | SerializeField)
        .Field("m_SleepThreshold", &Rigidbody::m_SleepThreshold, Private | SerializeField)
        .Field("m_SleepVelocity", &Rigidbody::m_SleepVelocity, Private | SerializeField)
        .Field("m_Velocity", &Rigidbody::m_Velocity, Private | SerializeField)
        .Field("m_AngularVelocity", &Rigidbody::m_AngularVelocity, Private | SerializeField);
}

namespace {

// Null when there is no world or the body is not placed in it. With `refresh`, waiting entries and
// marked rebuilds are carried out first, so the answer reflects settings changed just before the
// call.
detail::BulletWorld* WorldOf(const Rigidbody* rb, bool refresh) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return nullptr;
    if (refresh) w->impl().Refresh();
    return w->impl().BulletBody(rb) ? &w->impl() : nullptr;
}

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

}  // namespace

void Rigidbody::OnEnabled() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().Add(this);
}

// Remove copies a simulated body's velocities back to the fields and clears m_Entry, so they stay
// readable and are built in again on re-enabling.
void Rigidbody::OnDisabled() {
    if (!m_Entry) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().Remove(this);
}

// Nothing is rebuilt here: the record is only marked, so SetMass followed by SetDrag costs one
// rebuild at the next refresh.
void Rigidbody::SettingsChanged() {
    if (!m_Entry) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().BodySettingsChanged(this);
}

bool Rigidbody::Refused(const char* what, bool finite) const {
    if (finite) return false;
    Log::Warning(std::string("Rigidbody.") + what + " was given a NaN or infinite value; the body keeps its own (" +
                 (gameObject() ? gameObject()->GetPath() : std::string("?")) + ")");
    return true;
}

void Rigidbody::SetMass(float value) {
    if (Refused("SetMass", std::isfinite(value))) return;
    m_Mass = value;
    SettingsChanged();
}
void Rigidbody::SetDrag(float value) {
    if (Refused("SetDrag", std::isfinite(value))) return;
    m_Drag = value;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float value) {
    if (Refused("SetAngularDrag", std::isfinite(value))) return;
    m_AngularDrag = value;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool value) {
    m_UseGravity = value;
    SettingsChanged();
}
// The velocities must be copied before the flag changes, because the rebuild that makes the body
// kinematic zeroes them in Bullet. A body moving at 3 m/s therefore still reads 3 once kinematic,
// and starts at 3 again when made dynamic, unless SetVelocity is called in between.
void Rigidbody::SetIsKinematic(bool value) {
    if (m_IsKinematic == value) return;
    // Leaving the simulation keeps the body's last velocities readable.
    if (detail::BulletWorld* w = WorldOf(this, true); w && isSimulated()) {
        m_Velocity = FromBt(w->BulletBody(this)->getLinearVelocity());
        m_AngularVelocity = FromBt(w->BulletBody(this)->getAngularVelocity());
    }
    m_IsKinematic = value;
    SettingsChanged();
}
void Rigidbody::SetSleepThreshold(float value) {
    if (Refused("SetSleepThreshold", std::isfinite(value))) return;
    m_SleepThreshold = value;
    SettingsChanged();
}
void Rigidbody::SetSleepVelocity(float value) {
    if (Refused("SetSleepVelocity", std::isfinite(value))) return;
    m_SleepVelocity = value;
    SettingsChanged();
}

// `simulated` is decided when the body is built, so after SetIsKinematic(true) this stays true
// until the next refresh.
bool Rigidbody::isSimulated() const { return m_Entry && m_Entry->inWorld && m_Entry->simulated; }

Vector3 Rigidbody::velocity() const {
    if (isSimulated()) return FromBt(m_Entry->body->getLinearVelocity());
    return m_Velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (Refused("SetVelocity", Finite(value))) return;
    m_Velocity = value;
    SetBulletVelocity(false, value);
}

void Rigidbody::SetBulletVelocity(bool angular, const Vector3& value) {
    // No refresh: a body in the world takes the value at once (a rebuild
    // keeps it); one that waits to go in, or to become simulated, is built
    // from the kept value, awake.
    if (isSimulated()) {
        if (angular) m_Entry->body->setAngularVelocity(ToBt(value));
        else m_Entry->body->setLinearVelocity(ToBt(value));
        m_Entry->body->activate(true);
    } else if (m_Entry && (!m_Entry->inWorld || m_Entry->rebuild)) {
        m_Entry->wake = true;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (isSimulated()) return FromBt(m_Entry->body->getAngularVelocity());
    return m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (Refused("SetAngularVelocity", Finite(value))) return;
    m_AngularVelocity = value;
    SetBulletVelocity(true, value);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refused("AddForce", Finite(force))) return;
    // The refresh must come before isSimulated, or a force given to a body enabled just before
    // would be lost. For an unsimulated body of mass 2, an impulse of 10 adds 5 to the kept
    // velocity; the mass test avoids a division by zero.
    if (!WorldOf(this, true) || !isSimulated()) {
        // Not stepped: only the instant modes change the kept velocity.
        if (mode == ForceMode::VelocityChange) m_Velocity += force;
        else if (mode == ForceMode::Impulse && m_Mass > 0) m_Velocity += force / m_Mass;
        return;
    }
    btRigidBody& b = *m_Entry->body;
    const btVector3 f = ToBt(force);
    // With mass 2, a 0.02 s step, no damping and a value of 10, the speed gained is 0.1 for Force,
    // 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides by the mass again, which cancels this factor. The floor matches the one
        // BuildBody puts on the mass.
        case ForceMode::Acceleration: b.applyCentralForce(f * std::max(m_Mass, 1e-6f)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refused("AddTorque", Finite(torque))) return;
    if (!WorldOf(this, true) || !isSimulated()) {
        // An impulse is not kept here, since turning it into angular velocity needs the inertia,
        // which only the Bullet body has.
        if (mode == ForceMode::VelocityChange) m_AngularVelocity += torque;
        return;
    }
    btRigidBody& b = *m_Entry->body;
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: the world inertia times the change.
    const btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
    // Bullet multiplies a torque by the inverse inertia, so `inertia * t` comes out as t: with an
    // inertia of 0.5 about the axis, 4 rad/s² is applied as a torque of 2.
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(inertia * t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::Sleep() {
    // Set before the refresh, because a build reads it to choose the starting state. The
    // velocities are zeroed below so that the body does not resume its old motion on waking.
    m_Sleeping = true;
    if (WorldOf(this, true) && isSimulated()) {
        m_Entry->body->setLinearVelocity(btVector3(0, 0, 0));
        m_Entry->body->setAngularVelocity(btVector3(0, 0, 0));
        m_Entry->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    m_Sleeping = false;
    if (WorldOf(this, true) && isSimulated()) m_Entry->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A velocity set while the body waited to be built wakes it when it is.
    if (m_Entry && m_Entry->wake) WorldOf(this, true);
    // Bullet puts bodies to sleep by itself without touching m_Sleeping, so its own state decides
    // while the body is simulated.
    if (isSimulated()) return !m_Entry->body->isActive();
    return m_Sleeping;
}

// Stops at the first bad field; `where` is set before each check so that it names that field.
std::string Rigidbody::CheckContent(std::string& where) const {
    where = "m_Mass";
    if (std::string p = detail::CheckNonNegative(m_Mass, "a body's mass"); !p.empty()) return p;
    // Zero needs its own test because Bullet treats a body of zero mass as immovable.
    if (m_Mass <= 0) return "a body's mass must be above 0";
    where = "m_Drag";
    if (std::string p = detail::CheckNonNegative(m_Drag, "a body's drag"); !p.empty()) return p;
    where = "m_AngularDrag";
    if (std::string p = detail::CheckNonNegative(m_AngularDrag, "a body's angular drag"); !p.empty()) return p;
    where = "m_SleepThreshold";
    if (std::string p = detail::CheckNonNegative(m_SleepThreshold, "a sleep threshold"); !p.empty()) return p;
    where = "m_SleepVelocity";
    if (std::string p = detail::CheckNonNegative(m_SleepVelocity, "a sleep velocity"); !p.empty()) return p;
    return {};
}

}  // namespace engine
