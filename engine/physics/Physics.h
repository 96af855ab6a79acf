#pragma once
// engine::Physics — queries of the physics world, answered at once, and its
// settings.
//
// Rules they keep:
//  - A pose set by code is seen by the next query (changed colliders are
//    pushed first).
//  - Only colliders on layers in `layerMask` count; triggers count by the
//    trigger rule (UseGlobal: queriesHitTriggers(), from the project
//    settings, true by default).
//  - Casts skip colliders they overlap at their start (a ray from inside a
//    box, a sphere cast starting in a wall).
//  - Overlaps come in collider creation order; "all" results by distance,
//    then creation order; one hit is the nearest, ties to the earlier
//    collider.
//  - A NaN or infinite position, direction or radius gives no hit and warns
//    once per Application; a zero direction gives no hit.
//  - The layer ignore table applies to steps (pairs) and the controller's
//    moves, not to queries: callers choose layers with the mask.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction : int {
    UseGlobal = 0,  // as queriesHitTriggers() says
    Ignore = 1,     // never triggers
    Collide = 2,    // triggers too
};

class Physics {
public:
    static constexpr int32_t kAllLayers = -1;
    static constexpr int32_t kIgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity,
                                                 int32_t layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    // A NaN or infinite gravity is refused with a warning; gravity stays.
    static void SetGravity(const Vector3& value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // The ignore table: layers a and b never pair, and controllers pass through.
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // A hash of every body's and controller's pose and velocity, in creation
    // order: equal runs give equal hashes.
    static uint64_t StateHash();
};

}  // namespace engine
