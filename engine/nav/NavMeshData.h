#pragma once
// engine::NavMeshData — one built navmesh (Detour) with its query object,
// for one agent type. Built from world triangles by Recast in one tile;
// owned by the navigation module for the source that built it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/content/ProjectSettings.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/ShapeDesc.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// Voxel sizes of every build: fine enough for a 0.5 m agent in a 1 m gap.
// Shapes reaching beyond `worldExtent` metres from the origin on any axis
// are left out of the build (Recast's one tile grows with the bounds).
struct NavBuildSettings {
    float cellSize = 0.3f;        // horizontal voxel size, metres
    float cellHeight = 0.2f;      // vertical voxel size, metres
    float worldExtent = kShapeWorldExtent;  // half the side of the buildable cube, metres
};

class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Builds from world triangles (x, y, z per vertex). Null, with `error`
    // saying why, when there is no walkable ground or Recast fails.
    static std::unique_ptr<NavMeshData> Build(const std::vector<float>& vertices, const std::vector<int>& triangles,
                                              const NavAgentSettings& agent, int32_t agentTypeID,
                                              const NavBuildSettings& build, std::string& error);

    const NavAgentSettings& agent() const { return m_Agent; }
    int32_t agentTypeID() const { return m_AgentTypeID; }
    dtNavMesh* mesh() const { return m_Mesh; }
    dtNavMeshQuery* query() const { return m_Query; }
    int polygonCount() const { return m_PolygonCount; }

    // Queries on this mesh alone (NavMesh combines meshes). Nearest's search
    // box (`extents` either side of `position`) is cut to the mesh's own box
    // first, so a huge box costs no more than one covering the mesh.
    bool Nearest(const Vector3& position, const Vector3& extents, int32_t areaMask, NavMeshHit& hit,
                 uint64_t& polyRef) const;
    bool Path(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) const;
    bool Ray(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) const;

private:
    NavMeshData() = default;
    NavAgentSettings m_Agent;         // whose mesh this is
    int32_t m_AgentTypeID = 0;        // its index among the module's agents
    float m_BoundsMin[3] = {};        // the mesh's box: a search box is cut to it
    float m_BoundsMax[3] = {};
    dtNavMesh* m_Mesh = nullptr;      // the Detour mesh (owns its tile data)
    dtNavMeshQuery* m_Query = nullptr;  // this mesh's query object
    int m_PolygonCount = 0;           // polygons in the tile, for tests and logs
};

}  // namespace engine
