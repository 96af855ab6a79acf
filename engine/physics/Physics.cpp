/*
 * Answers static physics queries by checking their input and passing them to the current
 * Application's world. Each cast goes through the same gate: Usable refuses non-finite input, Unit
 * normalises the direction, and a length that is not positive is turned away. What passes reaches
 * the BulletWorld with the trigger rule already settled to a plain yes or no. Without an
 * Application, queries find nothing and the settings answer with defaults.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {
namespace {

Static<bool> g_WarnedNaN{false};  // the one warning of a run about non-finite query input

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// False (and a warning, once per Application) for input no query can answer.
bool Usable(const Vector3& a, const Vector3* b, float radius, float distance) {
    // Only NaN is refused for the distance, because infinity is the default length of a cast. `b`
    // is null for overlaps, which have no direction.
    if (Finite(a) && (!b || Finite(*b)) && std::isfinite(radius) && !std::isnan(distance)) return true;
    if (!*g_WarnedNaN) {
        *g_WarnedNaN = true;
        Log::Warning("A physics query was given a NaN or infinite position, direction or radius; it hits nothing");
    }
    return false;
}

// Get() adds the module when the Application has none, so even a query or a settings call can
// create the world. The result is null only without an Application.
detail::BulletWorld* World() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? &w->impl() : nullptr;
}

// Ignore matches neither side and gives false; the world's own setting is read for UseGlobal
// alone.
bool Triggers(detail::BulletWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers());
}

// The direction made unit; false for a zero one.
bool Unit(const Vector3& direction, Vector3& out) {
    const float len = direction.magnitude();
    // Written as a negation so that a NaN length fails along with zero. A direction of (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8), which lets distances be measured in world units
    // whatever length the caller passed.
    if (!(len > 0)) return false;
    out = direction / len;
    return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is filled and dropped; this form shares every check with the overload below.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir;
    // The order matters: Usable comes first so that bad input is warned of, while a zero direction
    // or a length of zero or less fails silently. `hit` is left untouched on these early returns.
    if (!Usable(origin, &direction, 0, maxDistance) || !Unit(direction, dir) || !(maxDistance > 0)) return false;
    detail::BulletWorld* w = World();
    // The last two arguments choose the form of the answer: a hit pointer asks for the nearest
    // one, a list pointer, as in RaycastAll, for all of them.
    return w && w->Raycast(origin, dir, maxDistance, layerMask, Triggers(*w, triggers), &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> all;
    Vector3 dir;
    if (!Usable(origin, &direction, 0, maxDistance) || !Unit(direction, dir) || !(maxDistance > 0)) return all;
    if (detail::BulletWorld* w = World())
        w->Raycast(origin, dir, maxDistance, layerMask, Triggers(*w, triggers), nullptr, &all);
    return all;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir;
    // A negative radius is finite and so passes Usable, which is why it is tested here. A radius
    // of 0 is let through.
    if (!Usable(origin, &direction, radius, maxDistance) || !Unit(direction, dir) || !(maxDistance > 0) || radius < 0)
        return false;
    detail::BulletWorld* w = World();
    return w && w->SphereCast(origin, radius, dir, maxDistance, layerMask, Triggers(*w, triggers), &hit, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> all;
    Vector3 dir;
    if (!Usable(origin, &direction, radius, maxDistance) || !Unit(direction, dir) || !(maxDistance > 0) || radius < 0)
        return all;
    if (detail::BulletWorld* w = World())
        w->SphereCast(origin, radius, dir, maxDistance, layerMask, Triggers(*w, triggers), nullptr, &all);
    return all;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // The 0 fills the distance parameter, which an overlap does not have.
    if (!Usable(position, nullptr, radius, 0) || radius < 0) return out;
    if (detail::BulletWorld* w = World()) w->OverlapSphere(position, radius, layerMask, Triggers(*w, triggers), &out, nullptr);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(position, nullptr, radius, 0) || radius < 0) return false;
    bool any = false;
    // The same search as OverlapSphere, but passing the flag in place of the list, so no vector is
    // built. Without a world the flag stays false.
    if (detail::BulletWorld* w = World()) w->OverlapSphere(position, radius, layerMask, Triggers(*w, triggers), nullptr, &any);
    return any;
}

Vector3 Physics::gravity() {
    detail::BulletWorld* w = World();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& value) {
    // Refused here because a non-finite gravity would spread into the velocity and pose of the
    // bodies it acts on.
    if (!Finite(value)) {
        Log::Warning("Physics.SetGravity was given a NaN or infinite value; gravity stays as it was");
        return;
    }
    if (detail::BulletWorld* w = World()) w->SetGravity(value);
}

bool Physics::queriesHitTriggers() {
    detail::BulletWorld* w = World();
    // True without a world, matching the setting's default.
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (detail::BulletWorld* w = World()) w->SetQueriesHitTriggers(value);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    detail::BulletWorld* w = World();
    // The range is tested before the table is read: layers 0 to 31 are looked up, and 32 or -1
    // answers false.
    return w && a >= 0 && a < 32 && b >= 0 && b < 32 && w->Ignores(a, b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (detail::BulletWorld* w = World()) w->SetIgnore(a, b, ignore);
}

uint64_t Physics::StateHash() {
    detail::BulletWorld* w = World();
    return w ? w->StateHash() : 0;
}

}  // namespace engine
