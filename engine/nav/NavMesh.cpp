/*
 * Answers point, path and ray queries by choosing among the navmeshes of one agent type and
 * handing the work to NavMeshData. The area-mask overloads wrap the mask in a filter and call the
 * filter overloads. Those reset their output first, then get the module through ModuleFor(), which
 * also turns away non-finite points, so an early false never leaves an older answer behind.
 * FindNearestPoint() compares the results of the agent's meshes, while paths and rays run on the
 * single mesh that MeshAt() picks for their start.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/nav/NavigationModule.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The module and the filter of an area-mask query (the default agent).
NavigationModule* ModuleFor(const char* query, std::initializer_list<Vector3> points) {
    NavigationModule* module = Application::GetModule<NavigationModule>();
    // Without a module the query fails quietly, since the warning is issued through the module
    // itself.
    if (!module) return nullptr;
    for (const Vector3& p : points)
        if (!Finite(p)) {
            module->WarnBadInput(query);
            return nullptr;
        }
    return module;
}

NavQueryFilter DefaultFilter(int32_t areaMask) {
    NavQueryFilter f;
    // The agent type keeps the filter's default of 0.
    f.areaMask = areaMask;
    return f;
}

// The mesh whose nearest polygon to `p` is nearest, earlier meshes on ties.
const NavMeshData* MeshAt(const std::vector<const NavMeshData*>& meshes, const Vector3& p, int32_t areaMask) {
    const Vector3 extents(NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, NavMesh::kSnapHorizontal);
    const NavMeshData* best = nullptr;
    float bestDistance = 0;
    for (const NavMeshData* m : meshes) {
        NavMeshHit hit;
        uint64_t ref = 0;
        // The strict comparison is what keeps the earlier mesh on a tie.
        if (m->Nearest(p, extents, areaMask, hit, ref) && (!best || hit.distance < bestDistance)) {
            best = m;
            bestDistance = hit.distance;
        }
    }
    return best;
}

}  // namespace

bool NavMesh::FindNearestPoint(const Vector3& position, float maxDistance, int32_t areaMask, NavMeshHit& hit) {
    return FindNearestPoint(position, maxDistance, DefaultFilter(areaMask), hit);
}

bool NavMesh::FindNearestPoint(const Vector3& position, float maxDistance, const NavQueryFilter& filter,
                               NavMeshHit& hit) {
    hit = NavMeshHit{};
    hit.position = Vector3::positiveInfinity;
    hit.distance = INFINITY;
    NavigationModule* module = ModuleFor("FindNearestPoint", {position});
    if (!module || !(maxDistance >= 0)) return false;  // NaN and negative radii find nothing
    const Vector3 extents(maxDistance, maxDistance, maxDistance);
    bool found = false;
    for (const NavMeshData* m : module->MeshesFor(filter.agentTypeID)) {
        NavMeshHit h;
        uint64_t ref = 0;
        // Nearest() searches a box, not a sphere, so its answer can lie beyond the radius: with a
        // radius of 1, a point offset by 0.9 on two axes is about 1.27 away and is dropped here.
        if (!m->Nearest(position, extents, filter.areaMask, h, ref) || h.distance > maxDistance) continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool NavMesh::FindPath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) {
    return FindPath(from, to, DefaultFilter(areaMask), path);
}

bool NavMesh::FindPath(const Vector3& from, const Vector3& to, const NavQueryFilter& filter, NavMeshPath& path) {
    path.ClearCorners();
    NavigationModule* module = ModuleFor("FindPath", {from, to});
    if (!module) return false;
    // Only `from` chooses the mesh. The goal is then snapped to that same mesh, so a path never
    // crosses from one mesh to another.
    const NavMeshData* mesh = MeshAt(module->MeshesFor(filter.agentTypeID), from, filter.areaMask);
    return mesh && mesh->Path(from, to, filter.areaMask, path);
}

bool NavMesh::CastRay(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) {
    return CastRay(from, to, DefaultFilter(areaMask), hit);
}

bool NavMesh::CastRay(const Vector3& from, const Vector3& to, const NavQueryFilter& filter, NavMeshHit& hit) {
    hit = NavMeshHit{};
    NavigationModule* module = ModuleFor("CastRay", {from, to});
    if (!module) return false;
    // A start too far from each of the meshes gives null here, and the ray reports false with a
    // cleared hit.
    const NavMeshData* mesh = MeshAt(module->MeshesFor(filter.agentTypeID), from, filter.areaMask);
    return mesh && mesh->Ray(from, to, filter.areaMask, hit);
}

}  // namespace engine
