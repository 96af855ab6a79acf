#pragma once
// engine::Rigidbody — makes its object's subtree of colliders one simulated
// body (the colliders whose nearest Rigidbody it is).
//
// Rules it keeps:
//  - The body's frame is its object's: each step its pose goes back to the
//    transform. A pose set by code moves the body (a teleport) at the next
//    query or step; velocities stay.
//  - A velocity set before the world has built the body (just enabled, or
//    waiting on a rebuild) is read back at once and built in, awake, at the
//    next step or query: setting it brings nothing else up to date.
//  - Kinematic bodies follow their transform and are moved only by code.
//  - Forces and torques are given in four modes (ForceMode), in world space
//    (AddForce, AddTorque) or in the body's own frame (AddRelative...); they
//    act in the next step and wake the body.
//  - A Rigidbody on the object of a CharacterController does not simulate:
//    the controller owns the pose; the body keeps its values for code to
//    read and write, and carries its object's other colliders as a
//    kinematic body would.
//  - A body sleeps when its speed stays below its sleep thresholds; a sleeping
//    body keeps its pairs.
//  - The body's centre of mass is its object's origin.
//  - Setters, forces and torques refuse NaN or infinite values with a
//    warning and keep the value they had: one bad input cannot spread NaN
//    to the bodies touching it.
//
// Content rules (a load error at the field): mass above 0, drags and sleep
// thresholds not negative, none NaN.

#include <cstdint>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/IContentChecked.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct BodyEntry;
class BulletWorld;
}  // namespace detail

enum class ForceMode : int {
    Force = 0,           // a force (N), over the step, by the mass
    Acceleration = 5,    // an acceleration (m/s²), over the step, whatever the mass
    Impulse = 1,         // an impulse (N·s), at once, by the mass
    VelocityChange = 2,  // a change of velocity (m/s), at once, whatever the mass
};
void Reflect(EnumBuilder<ForceMode>& e);

class Rigidbody : public Component, public IContentChecked {
    BD_REFLECT_OBJECT(Rigidbody)
public:
    float mass() const { return m_Mass; }
    void SetMass(float value);
    float drag() const { return m_Drag; }
    void SetDrag(float value);
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool value);
    // Mass-normalised kinetic energy (J/kg) below which the body may sleep;
    // it sets the angular speed threshold, sqrt(2 × sleepThreshold) rad/s.
    float sleepThreshold() const { return m_SleepThreshold; }
    void SetSleepThreshold(float value);
    // Linear speed (m/s) below which the body may sleep.
    float sleepVelocity() const { return m_SleepVelocity; }
    void SetSleepVelocity(float value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& value);

    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // True while the body is stepped by the world (in it, and not on a
    // controller's object).
    bool isSimulated() const;

    std::string CheckContent(std::string& where) const override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class detail::BulletWorld;
    void SettingsChanged();
    // Gives a velocity just set to the Bullet body when it is simulated;
    // else the kept value is built in when the world next refreshes.
    void SetBulletVelocity(bool angular, const Vector3& value);
    // True, with a warning naming the setter and the object, when a value is
    // refused for not being finite.
    bool Refused(const char* what, bool finite) const;

    float m_Mass = 1.0f;             // kg
    float m_Drag = 0.0f;             // linear damping per second
    float m_AngularDrag = 0.05f;     // angular damping per second
    bool m_UseGravity = true;        // gravity acts on it
    bool m_IsKinematic = false;      // moved only by code
    float m_SleepThreshold = 0.005f; // energy per kg below which it may sleep
    float m_SleepVelocity = 0.14f;   // linear speed below which it may sleep
    Vector3 m_Velocity;              // kept while not simulated (and authored)
    Vector3 m_AngularVelocity;       // kept while not simulated (and authored)
    bool m_Sleeping = false;         // kept while not simulated
    detail::BodyEntry* m_Entry = nullptr;  // its record in the world, null while out of it
};

}  // namespace engine
