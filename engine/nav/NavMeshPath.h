#pragma once
// engine::NavMeshPath — the answer of NavMesh::FindPath: the corners to walk
// through, from the start's point on the mesh to the goal's (or, for a
// partial path, to the reachable point nearest the goal), and a status.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus : int32_t {
    Complete = 0,  // the corners reach the goal
    Partial = 1,   // the goal is cut off; the corners end as near it as the mesh allows
    Invalid = 2,   // no path: start or goal off the mesh, or no mesh
};

class NavMeshPath {
public:
    std::vector<Vector3> corners;                       // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;  // how far the corners go

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
