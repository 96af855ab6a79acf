#pragma once
// engine::NavMesh — queries on the navmeshes of the current Application's
// navigation module: nearest point, paths and rays.
//
// Rules the queries keep:
// - A query names its mesh by a filter: an agent type (its own mesh) and an
//   area mask. The overloads taking only an area mask use agent type 0, the
//   first of the module's agents.
// - Every built source's mesh for that agent is searched, in build order;
//   the nearest point wins, ties to the earlier source, and within one mesh
//   to the lower polygon id, so equal inputs give equal answers.
// - Points are snapped to the mesh within kSnapExtents (paths and rays) or
//   within the given radius (FindNearestPoint).
// - A NaN or infinite input answers false (and warns once per Application);
//   no mesh answers false.

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Area bits: the built meshes mark all walkable ground as area 0.
constexpr int32_t kNavAllAreas = -1;

struct NavQueryFilter {
    int32_t agentTypeID = 0;          // whose mesh to search: an index among the module's agents
    int32_t areaMask = kNavAllAreas;  // bit i lets the query cross area i
};

struct NavMeshHit {
    Vector3 position;     // the point found (or where a ray stopped)
    Vector3 normal;       // a ray's hit: the edge's normal on the walking plane
    float distance = 0;   // from the query point to `position`
    int32_t mask = 0;     // area bit of the polygon at `position`
    bool hit = false;     // whether a point (or an edge) was found
};

class NavMesh {
public:
    // How far above, below and beside the mesh a path or ray end may lie.
    static constexpr float kSnapHorizontal = 2.0f;
    static constexpr float kSnapVertical = 4.0f;

    // The mesh point nearest `position` within `maxDistance`; false when none.
    // Any radius, infinity included, costs at most a search of the whole
    // mesh; a NaN or negative one finds nothing.
    static bool FindNearestPoint(const Vector3& position, float maxDistance, int32_t areaMask, NavMeshHit& hit);
    static bool FindNearestPoint(const Vector3& position, float maxDistance, const NavQueryFilter& filter,
                                 NavMeshHit& hit);

    // A path from `from` to `to`. True (found) for complete and partial
    // paths; false, with status Invalid and no corners, otherwise.
    static bool FindPath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path);
    static bool FindPath(const Vector3& from, const Vector3& to, const NavQueryFilter& filter, NavMeshPath& path);

    // Walks the mesh surface from `from` straight towards `to`. True when
    // an edge of the mesh stops it first (hit.position is there, hit.normal
    // the edge's); false when it gets through (hit.position is the end) or
    // when `from` is off the mesh.
    static bool CastRay(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit);
    static bool CastRay(const Vector3& from, const Vector3& to, const NavQueryFilter& filter, NavMeshHit& hit);
};

}  // namespace engine
